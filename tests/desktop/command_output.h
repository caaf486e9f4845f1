// What an X tool (xprop, xdotool) prints, for the tests that ask the window manager.
#pragma once

#include <string>

namespace testing_support {

// What `command` prints on standard output, or nothing when it cannot run.
std::string CommandOutput(const std::string& command);

}  // namespace testing_support

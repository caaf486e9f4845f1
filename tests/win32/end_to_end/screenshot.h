// Screenshots of the program's windows as the screen shows them, frame and caption included,
// for a person to look at.
#pragma once

#include <windows.h>

#include <string>

namespace end_to_end {

// Writes what the screen shows of `window` as NAME.png into the screenshot folder of the build.
// False when nothing could be taken or written.
bool SaveScreenshot(HWND window, const std::string& name);

}  // namespace end_to_end

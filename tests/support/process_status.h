// What the system tells of this process's memory.
#pragma once

#include <string_view>

namespace testing_support {

// A size field of /proc/self/status ("VmSize", "VmPeak", "VmRSS", ...) in KiB; -1 when absent.
long ProcessStatusKib(std::string_view field);

}  // namespace testing_support

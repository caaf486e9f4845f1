/*
 * Reads a memory figure of this process from the Linux status file.
 */
#include "support/process_status.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace testing_support {

long ProcessStatusKib(std::string_view field) {
  std::ifstream status("/proc/self/status");
  const std::string label = std::string(field) + ":";
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(label)) {
      // strtol skips the tab and spaces and stops at " kB"; the colon in label keeps a longer
      // field name from matching.
      return std::strtol(line.c_str() + label.size(), nullptr, 10);
    }
  }
  return -1;
}

}  // namespace testing_support

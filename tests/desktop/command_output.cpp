/*
 * Runs `command` through the shell with popen and returns everything it writes to standard output,
 * read line by line through a 512-byte buffer; the result is empty when popen fails.
 */
#include "desktop/command_output.h"

#include <array>
#include <cstdio>
#include <memory>

namespace testing_support {

std::string CommandOutput(const std::string& command) {
  std::string text;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  if (!pipe) {
    return text;
  }
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe.get()) != nullptr) {
    text += buffer.data();
  }
  return text;
}

}  // namespace testing_support

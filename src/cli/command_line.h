// The command line of picbatch-cli: what to convert, into what and where, and how to report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
  std::vector<std::string> inputs;
  std::optional<std::int32_t> formatCode;  // from --format; else the stored setting
  std::optional<std::string> saveFolder;   // from --output; else the stored setting
  std::int64_t firstNumber = 1;
  std::optional<int> jobs;  // else every core the process may use
  bool recursive = false;
  bool quiet = false;
  bool json = false;
  bool help = false;
  bool version = false;
};

// Reads the arguments (the program's own name left out). False with a one-line reason in
// `problem` for arguments that make no sense; `commandLine` is untouched then.
bool ParseCommandLine(const std::vector<std::string>& arguments, CommandLine& commandLine,
                      std::string& problem);

// The text of --help.
std::string UsageText();

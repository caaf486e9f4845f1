// The command-line program from its arguments to its exit status.
#pragma once

#include <string>
#include <vector>

// Exit statuses, as scripts test them.
inline constexpr int kExitAllConverted = 0;
inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitUsageError = 2;
inline constexpr int kExitInterrupted = 130;

// Runs picbatch-cli with `arguments` (its own name left out) and gives its exit status.
int RunCommandLine(const std::vector<std::string>& arguments);

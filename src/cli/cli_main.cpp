// picbatch-cli: the batch conversion for shells, scripts and job runners.
#include <string>
#include <vector>

#include "cli/cli_program.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int at = 1; at < argc; ++at) {
    arguments.emplace_back(argv[at]);
  }
  return RunCommandLine(arguments);
}

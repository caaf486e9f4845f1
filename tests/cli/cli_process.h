// The real picbatch-cli in a child process, as a shell runs it.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

struct CliResult {
  int exitCode = -1;  // -1 when it did not end by itself
  std::string out;
  std::string err;
};

class CliProcess {
 public:
  // Starts `program` with `arguments`; its standard output and error go into files of `scratch`.
  CliProcess(const std::string& program, const std::vector<std::string>& arguments,
             const std::string& scratch);
  ~CliProcess();
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;

  void Signal(int signal) const;
  // Waits for the end and gives what the program said.
  CliResult Wait();

 private:
  pid_t pid_ = -1;
  std::string outPath_;
  std::string errPath_;
};

// Runs picbatch-cli to its end.
CliResult RunCli(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& scratch);

}  // namespace testing_support

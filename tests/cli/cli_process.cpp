/*
 * Starts a command-line program as a child process whose standard output and error go to files in
 * a scratch folder, then waits for it and reads both files back into a result. RunCli does both
 * steps at once; a CliProcess that was never waited for kills and reaps its child when destroyed.
 */
#include "cli/cli_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>

#include "support/temp_folder.h"

namespace testing_support {

CliProcess::CliProcess(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& scratch) {
  // The counter gives each process its own pair of output files, even when processes are started
  // from several threads.
  static std::atomic<int> started{0};
  const std::string tag = std::to_string(++started);
  outPath_ = PathIn(scratch, "out-" + tag + ".txt");
  errPath_ = PathIn(scratch, "err-" + tag + ".txt");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  const int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    throw std::runtime_error("cannot start " + program);
  }
}

CliProcess::~CliProcess() {
  // Wait sets the id to -1, so a child already reaped is never killed or waited for again.
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
}

void CliProcess::Signal(int signal) const {
  ::kill(pid_, signal);
}

CliResult CliProcess::Wait() {
  CliResult result;
  int status = 0;
  // A child ended by a signal, as Signal may cause, leaves exitCode as the result holds it by
  // default.
  if (::waitpid(pid_, &status, 0) == pid_ && WIFEXITED(status)) {
    result.exitCode = WEXITSTATUS(status);
  }
  pid_ = -1;
  result.out = ReadWholeFile(outPath_);
  result.err = ReadWholeFile(errPath_);
  return result;
}

CliResult RunCli(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& scratch) {
  CliProcess process(program, arguments, scratch);
  return process.Wait();
}

}  // namespace testing_support

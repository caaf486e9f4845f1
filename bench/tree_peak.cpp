// process_tree_peak: runs a command and reports its wall time, its processor time and the peak
// memory of its whole process tree, for tools that convert in several processes at once (xargs -P).
// GNU time's %M is the peak of the largest single process; here the resident sizes of the command
// and of all its descendants are summed every 10 ms, and the larger of that sampled sum and the
// largest single peak the kernel kept (exact, but per process) is reported. Sampling can miss a
// peak shorter than 10 ms; the conversions measured take far longer.
//
//   process_tree_peak REPORT COMMAND [ARGUMENT...]
//
// Writes "SECONDS PEAK_KIB CPU_SECONDS" to REPORT (CPU: user and system time of the command and
// of the descendants it waited for) and exits with the command's status.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ProcessEntry {
  pid_t parent = 0;
  long residentKib = 0;
};

// Parent and resident size of every process, from /proc/PID/stat (the name field may hold blanks
// and parentheses, so the fields are counted after its last ')').
std::map<pid_t, ProcessEntry> ReadProcesses() {
  static const long pageKib = sysconf(_SC_PAGESIZE) / 1024;
  std::map<pid_t, ProcessEntry> processes;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) {
      continue;
    }
    std::ifstream file(entry.path() / "stat");
    std::string line;
    if (!std::getline(file, line)) {
      continue;  // the process ended meanwhile
    }
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) {
      continue;
    }
    std::istringstream fields(line.substr(nameEnd + 1));
    std::string field;
    ProcessEntry process;
    // Fields 3 (state) to 24 (rss, in pages); the parent is field 4.
    for (int number = 3; number <= 24 && fields >> field; ++number) {
      if (number == 4) {
        process.parent = static_cast<pid_t>(std::stol(field));
      } else if (number == 24) {
        process.residentKib = std::stol(field) * pageKib;
      }
    }
    processes[static_cast<pid_t>(std::stol(name))] = process;
  }
  return processes;
}

long TreeResidentKib(pid_t root) {
  const std::map<pid_t, ProcessEntry> processes = ReadProcesses();
  std::vector<pid_t> tree{root};
  long sum = 0;
  // Parents are found before their children only by chance, so the tree grows until it stops.
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& [pid, process] : processes) {
      if (std::find(tree.begin(), tree.end(), pid) == tree.end() &&
          std::find(tree.begin(), tree.end(), process.parent) != tree.end()) {
        tree.push_back(pid);
        grew = true;
      }
    }
  }
  for (const pid_t pid : tree) {
    if (const auto found = processes.find(pid); found != processes.end()) {
      sum += found->second.residentKib;
    }
  }
  return sum;
}

}  // namespace

int main(int argumentCount, char* arguments[]) {
  if (argumentCount < 3) {
    std::fprintf(stderr, "usage: process_tree_peak REPORT COMMAND [ARGUMENT...]\n");
    return 2;
  }
  // SIGCHLD stays blocked, to be waited for between the samples: the end is seen at once.
  sigset_t childEnds;
  sigemptyset(&childEnds);
  sigaddset(&childEnds, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childEnds, nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child < 0) {
    std::perror("process_tree_peak: fork");
    return 2;
  }
  if (child == 0) {
    sigprocmask(SIG_UNBLOCK, &childEnds, nullptr);
    execvp(arguments[2], arguments + 2);
    std::perror("process_tree_peak: exec");
    _exit(127);
  }
  long sampledKib = 0;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t ended = wait4(child, &status, WNOHANG, &usage);
    if (ended == child) {
      break;
    }
    sampledKib = std::max(sampledKib, TreeResidentKib(child));
    const timespec interval{.tv_sec = 0, .tv_nsec = 10'000'000};
    sigtimedwait(&childEnds, nullptr, &interval);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // wait4's figure is the largest peak of the command and of the descendants it waited for.
  const long peakKib = std::max(sampledKib, usage.ru_maxrss);
  std::ofstream report(arguments[1], std::ios::trunc);
  const auto cpuSeconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  report << seconds << ' ' << peakKib << ' '
         << cpuSeconds(usage.ru_utime) + cpuSeconds(usage.ru_stime) << '\n';
  if (!report.flush()) {
    std::fprintf(stderr, "process_tree_peak: cannot write %s\n", arguments[1]);
    return 2;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

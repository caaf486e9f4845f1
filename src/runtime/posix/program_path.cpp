// The program's own path and folder on Linux, and the processors it may use.
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

#include "runtime/path.h"
#include "runtime/platform.h"

namespace rt {
namespace {

// The full path of the running executable. False when the system does not tell.
bool ReadOwnExecutablePath(std::string& path) {
  std::array<char, 4096> buffer{};
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) {
    return false;
  }
  path.assign(buffer.data(), static_cast<std::size_t>(length));
  return true;
}

// Everything before the last separator, so no trailing separator is added or removed; empty
// when the path has no separator (or is "/name").
std::string FolderOfProgramPath(std::string_view programPath) {
  const std::size_t separator = programPath.rfind(kPathSeparator);
  if (separator == std::string_view::npos) {
    return {};
  }
  return std::string(programPath.substr(0, separator));
}

// An empty folder stands for the root folder, the folder of a program that lies in "/".
bool SetWorkingFolder(const std::string& folder) {
  const char* const target = folder.empty() ? "/" : folder.c_str();
  return ::chdir(target) == 0;
}

}  // namespace

void EnterPlatform() {}

void LeavePlatform() {}

bool EnterProgramFolder(std::string programPath, std::string& programFolder) {
  if (programPath.empty() && !ReadOwnExecutablePath(programPath)) {
    return false;
  }
  programFolder = FolderOfProgramPath(programPath);
  SetWorkingFolder(programFolder);
  return true;
}

bool FindProgramFolder(std::string& programFolder) {
  std::string path;
  if (!ReadOwnExecutablePath(path)) {
    return false;
  }
  programFolder = FolderOfProgramPath(path);
  return true;
}

std::string SettingsFolder(const std::string& runFolder, bool forStore) {
  if (::access(runFolder.c_str(), W_OK) == 0) {
    return runFolder;
  }
  const char* const configHome = std::getenv("XDG_CONFIG_HOME");
  const char* const home = std::getenv("HOME");
  std::string base;
  if (configHome != nullptr && configHome[0] == kPathSeparator) {
    base = configHome;
  } else if (home != nullptr && home[0] == kPathSeparator) {
    base = std::string(home) + "/.config";
  } else {
    return runFolder;  // nowhere else to keep them: stores fail as in an unwritable folder
  }
  std::string folder = base + "/picbatch/";
  if (forStore) {
    // The base folder may be missing too on a new account; only the user may read the settings.
    ::mkdir(base.c_str(), 0700);
    ::mkdir(folder.c_str(), 0700);
  }
  return folder;
}

std::string AbsolutePath(std::string path) {
  if (path.empty() || path.front() == kPathSeparator) {
    return path;
  }
  std::array<char, 4096> working{};
  if (::getcwd(working.data(), working.size()) == nullptr) {
    return path;
  }
  std::string absolute = working.data();
  if (absolute.back() != kPathSeparator) {
    absolute.push_back(kPathSeparator);
  }
  return absolute + path;
}

void WriteFatalReport(std::string_view fault) {
  // Straight to the descriptor: no buffer, no formatting, nothing allocated.
  const std::string_view parts[] = {"picbatch: fatal error: ", fault, "\n"};
  for (std::string_view part : parts) {
    while (!part.empty()) {
      const ssize_t written = ::write(STDERR_FILENO, part.data(), part.size());
      if (written < 0 && errno == EINTR) {
        continue;
      }
      if (written <= 0) {
        return;
      }
      part.remove_prefix(static_cast<std::size_t>(written));
    }
  }
}

std::string ChosenFolderText(std::string folder) {
  while (folder.size() > 1 && folder.back() == kPathSeparator) {
    folder.pop_back();
  }
  return folder;
}

int UsableCores() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  if (::sched_getaffinity(0, sizeof(cores), &cores) == 0) {
    const int count = CPU_COUNT(&cores);
    if (count > 0) {
      return count;
    }
  }
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
}

}  // namespace rt

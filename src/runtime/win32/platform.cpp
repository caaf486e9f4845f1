// The program's own path and folder on Windows, the processors it may use, OLE for the
// user-interface thread, the bound libraries, and the fatal report's trace.
#include "runtime/platform.h"

#include <windows.h>

#include <bitset>
#include <string>

#include "runtime/win32/dynamic_calls.h"

namespace rt {
namespace {

// The full path of the running executable, read into 260 bytes as the program always did;
// a longer path is read again into room enough for any path.
bool ReadOwnExecutablePath(std::string& path) {
  for (const DWORD room : {DWORD{MAX_PATH}, DWORD{32768}}) {
    std::string buffer(room, '\0');
    const DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), room);
    if (length == 0) {
      return false;
    }
    if (length < room) {
      buffer.resize(length);
      path = std::move(buffer);
      return true;
    }
  }
  return false;
}

// The place of the last separator, npos for none; a 0x5C byte that is the second byte of a
// double-byte character of the system's code page is no separator.
std::size_t LastSeparator(const std::string& path) {
  std::size_t separator = std::string::npos;
  for (std::size_t at = 0; at < path.size(); ++at) {
    const auto byte = static_cast<BYTE>(path[at]);
    if (::IsDBCSLeadByte(byte) != FALSE && at + 1 < path.size()) {
      ++at;  // the trail byte
    } else if (byte == '\\' || byte == '/') {
      separator = at;
    }
  }
  return separator;
}

// Everything before the last separator.
std::string FolderOfProgramPath(const std::string& programPath) {
  const std::size_t separator = LastSeparator(programPath);
  return separator == std::string::npos ? std::string() : programPath.substr(0, separator);
}

bool EndsInSeparator(const std::string& path) {
  return !path.empty() && LastSeparator(path) == path.size() - 1;
}

}  // namespace

void EnterPlatform() {
  win32::dll::OleInitialize(nullptr);
}

void LeavePlatform() {
  win32::dll::OleUninitialize();
  win32::dll::ReleaseLibraries();
}

bool EnterProgramFolder(std::string programPath, std::string& programFolder) {
  if (programPath.empty() && !ReadOwnExecutablePath(programPath)) {
    return false;
  }
  programFolder = FolderOfProgramPath(programPath);
  // A bare drive such as "D:" makes that drive the current one.
  if (!programFolder.empty()) {
    ::SetCurrentDirectoryA(programFolder.c_str());
  }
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

std::string SettingsFolder(const std::string& runFolder, bool /*forStore*/) {
  return runFolder;
}

std::string AbsolutePath(std::string path) {
  const DWORD room = path.empty() ? 0 : ::GetFullPathNameA(path.c_str(), 0, nullptr, nullptr);
  if (room == 0) {
    return path;
  }
  std::string absolute(room, '\0');
  const DWORD length = ::GetFullPathNameA(path.c_str(), room, absolute.data(), nullptr);
  if (length == 0 || length >= room) {
    return path;
  }
  absolute.resize(length);
  return absolute;
}

void WriteFatalReport(std::string_view fault) {
  // The message box is the report; a console or a log that started the program reads it too.
  // Straight to the handle: nothing is allocated, so it is written when memory is gone.
  const HANDLE errors = ::GetStdHandle(STD_ERROR_HANDLE);
  if (errors == nullptr || errors == INVALID_HANDLE_VALUE) {
    return;
  }
  for (const std::string_view part :
       {std::string_view("picbatch: fatal error: "), fault, std::string_view("\n")}) {
    DWORD written = 0;
    ::WriteFile(errors, part.data(), static_cast<DWORD>(part.size()), &written, nullptr);
  }
}

std::string ChosenFolderText(std::string folder) {
  // The shell hands out a drive's root as "E:\" and any other folder without a separator at
  // its end; a folder named elsewhere (the command line, a drop) is written the same way.
  while (folder.size() > 1 && EndsInSeparator(folder) &&
         !(folder.size() == 3 && folder[1] == ':')) {
    folder.pop_back();
  }
  return folder;
}

int UsableCores() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) != FALSE) {
    const auto count = static_cast<int>(std::bitset<sizeof(DWORD_PTR) * 8>(process).count());
    if (count > 0) {
      return count;
    }
  }
  SYSTEM_INFO info{};
  ::GetSystemInfo(&info);
  return info.dwNumberOfProcessors > 0 ? static_cast<int>(info.dwNumberOfProcessors) : 1;
}

}  // namespace rt

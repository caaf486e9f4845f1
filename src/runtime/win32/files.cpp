// Whole-file reading and writing, the file-exists test and the file search, over the platform's
// own file functions.
#include "runtime/files.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/win32/unique_handle.h"

namespace rt {
namespace {

// Larger files are no picture this program can hold in its 32-bit address space; they read as
// unreadable instead of exhausting the memory.
constexpr std::uint64_t kLargestFileRead = std::numeric_limits<std::int32_t>::max();

// Reads and writes go in pieces that every file system takes in one call.
constexpr DWORD kPiece = 1U << 24U;

bool WriteAll(HANDLE file, const Bytes& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, kPiece));
    DWORD done = 0;
    if (::WriteFile(file, bytes.data() + written, piece, &done, nullptr) == FALSE || done == 0) {
      return false;
    }
    written += done;
  }
  return true;
}

bool IsFolder(const WIN32_FIND_DATAA& found) {
  return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

HANDLE Native(FileSearch search) {
  return reinterpret_cast<HANDLE>(search);
}

// The name of the next entry that is not a folder, starting with `found`; an empty name, with
// the search closed, when none is left.
std::string NextFileName(FileSearch& search, WIN32_FIND_DATAA& found) {
  while (IsFolder(found)) {
    if (::FindNextFileA(Native(search), &found) == FALSE) {
      FileSearchClose(search);
      return {};
    }
  }
  return found.cFileName;
}

std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32U) |
                                   time.dwLowDateTime);
}

bool IdentityOfOpenFile(HANDLE file, FileIdentity& identity) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (::GetFileInformationByHandle(file, &info) == FALSE ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return false;
  }
  identity.volume = info.dwVolumeSerialNumber;
  identity.file = (std::uint64_t{info.nFileIndexHigh} << 32U) | info.nFileIndexLow;
  identity.size = (std::uint64_t{info.nFileSizeHigh} << 32U) | info.nFileSizeLow;
  identity.written = Ticks(info.ftLastWriteTime);
  identity.changed = Ticks(info.ftCreationTime);
  return true;
}

}  // namespace

Bytes ReadWholeFile(const std::string& path) {
  Bytes bytes;
  ReadWholeFileUpTo(path, kLargestFileRead, bytes);
  return bytes;
}

FileReadResult ReadWholeFileUpTo(const std::string& path, std::uint64_t largestBytes, Bytes& bytes,
                                 FileIdentity& identity) {
  if (path.empty()) {
    return FileReadResult::Unreadable;
  }
  // While it is open others may only read it; a file held open for writing does not open.
  win32::UniqueFileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  FileIdentity opened;
  if (!file.IsOpen() || !IdentityOfOpenFile(file.Get(), opened)) {
    return FileReadResult::Unreadable;
  }
  identity = opened;
  const std::uint64_t size = opened.size;
  if (size > largestBytes || size > kLargestFileRead) {
    return FileReadResult::TooLarge;  // decided by the size alone: not one byte is read
  }
  Bytes read;
  try {
    read.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return FileReadResult::TooLarge;  // more than the address space can hold now
  }
  std::size_t filled = 0;
  while (filled < read.size()) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(read.size() - filled, kPiece));
    DWORD done = 0;
    if (::ReadFile(file.Get(), read.data() + filled, piece, &done, nullptr) == FALSE || done == 0) {
      break;  // an error or a file that shrank: keep what arrived
    }
    filled += done;
  }
  read.resize(filled);
  if (read.empty() && size > 0) {
    return FileReadResult::Unreadable;
  }
  bytes = std::move(read);
  return FileReadResult::Read;
}

bool FileExists(const std::string& path) {
  return !path.empty() && ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool FolderExists(const std::string& path) {
  const DWORD attributes =
      path.empty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IdentifyFile(const std::string& path, FileIdentity& identity) {
  if (path.empty()) {
    return false;
  }
  // Opened only to look at: any sharing, no access to the contents.
  const win32::UniqueFileHandle file(::CreateFileA(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  FileIdentity found;
  if (!file.IsOpen() || !IdentityOfOpenFile(file.Get(), found)) {
    return false;
  }
  identity = found;
  return true;
}

bool FolderWritable(const std::string& path) {
  if (!FolderExists(path)) {
    return false;
  }
  // The folder's attributes do not tell; a file that goes again on its closing does.
  const std::string probe = path + "\\.picbatch-probe-" + std::to_string(::GetCurrentProcessId()) +
                            "-" + std::to_string(::GetTickCount());
  const win32::UniqueFileHandle file(
      ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  return file.IsOpen();
}

NewFileResult WriteNewFile(const std::string& path, const Bytes& bytes) {
  if (path.empty()) {
    return NewFileResult::Failed;
  }
  // CREATE_NEW refuses any name that is taken, also one taken a moment ago by another program.
  win32::UniqueFileHandle file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsOpen()) {
    return FileExists(path) ? NewFileResult::NameTaken : NewFileResult::Failed;
  }
  const bool complete = WriteAll(file.Get(), bytes) && ::FlushFileBuffers(file.Get()) != FALSE;
  if (file.Close() && complete) {
    return NewFileResult::Written;
  }
  // No partial file stays behind under the name.
  ::DeleteFileA(path.c_str());
  return NewFileResult::Failed;
}

std::string FileSearchFirst(const std::string& pattern, FileSearch& search) {
  FileSearchClose(search);
  WIN32_FIND_DATAA found{};
  const HANDLE handle = ::FindFirstFileA(pattern.c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE) {
    return {};
  }
  search = reinterpret_cast<FileSearch>(handle);
  return NextFileName(search, found);
}

std::string FileSearchNext(FileSearch& search) {
  if (search == nullptr) {
    return {};
  }
  WIN32_FIND_DATAA found{};
  if (::FindNextFileA(Native(search), &found) == FALSE) {
    FileSearchClose(search);
    return {};
  }
  return NextFileName(search, found);
}

void FileSearchClose(FileSearch& search) {
  if (search != nullptr) {
    ::FindClose(Native(search));
    search = nullptr;
  }
}

bool ListSubfolders(const std::string& folder, std::vector<std::string>& names) {
  WIN32_FIND_DATAA found{};
  const HANDLE handle = ::FindFirstFileA((folder + "\\*").c_str(), &found);
  if (handle == INVALID_HANDLE_VALUE) {
    return false;
  }
  std::vector<std::string> listed;
  do {
    const std::string_view name = found.cFileName;
    // A junction or a link to a folder is not entered: a descent must not go round in a loop.
    if (IsFolder(found) && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
        name != "." && name != "..") {
      listed.emplace_back(name);
    }
  } while (::FindNextFileA(handle, &found) != FALSE);
  ::FindClose(handle);
  names = std::move(listed);
  return true;
}

}  // namespace rt

// Whole-file reading and writing, the file-exists test and the file search, over the platform's
// own file functions.
#include "runtime/files.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <utility>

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

}  // namespace

Bytes ReadWholeFile(const std::string& path) {
  Bytes bytes;
  ReadWholeFileUpTo(path, kLargestFileRead, bytes);
  return bytes;
}

FileReadResult ReadWholeFileUpTo(const std::string& path, std::uint64_t largestBytes,
                                 Bytes& bytes) {
  if (path.empty()) {
    return FileReadResult::Unreadable;
  }
  // While it is open others may only read it; a file held open for writing does not open.
  win32::UniqueFileHandle file(::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER length{};
  if (!file.IsOpen() || ::GetFileSizeEx(file.Get(), &length) == FALSE || length.QuadPart < 0) {
    return FileReadResult::Unreadable;
  }
  const auto size = static_cast<std::uint64_t>(length.QuadPart);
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

}  // namespace rt

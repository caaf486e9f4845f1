// Whole-file reading and the file-exists test on Linux.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "runtime/files.h"
#include "runtime/posix/unique_fd.h"

namespace rt {
namespace {

FileIdentity IdentityOf(const struct stat& info) {
  constexpr std::int64_t kNanoseconds = 1'000'000'000;
  FileIdentity identity;
  identity.volume = static_cast<std::uint64_t>(info.st_dev);
  identity.file = static_cast<std::uint64_t>(info.st_ino);
  identity.size = static_cast<std::uint64_t>(info.st_size);
  identity.written = info.st_mtim.tv_sec * kNanoseconds + info.st_mtim.tv_nsec;
  identity.changed = info.st_ctim.tv_sec * kNanoseconds + info.st_ctim.tv_nsec;
  return identity;
}

// Opens a regular file for reading: without waiting, so that a named pipe or a device cannot
// hold the program up, and then in blocking mode again. Its identity goes into `identity`.
posix::UniqueFd OpenRegularFile(const std::string& path, FileIdentity& identity) {
  posix::UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat info {};
  if (!file.IsOpen() || ::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return {};
  }
  const int flags = ::fcntl(file.Get(), F_GETFL);
  if (flags == -1 || ::fcntl(file.Get(), F_SETFL, flags & ~O_NONBLOCK) == -1) {
    return {};
  }
  identity = IdentityOf(info);
  return file;
}

// Reads up to `size` bytes; an error or a file that shrank keeps what arrived. Throws
// std::bad_alloc when the buffer cannot be had.
Bytes ReadOpenFile(int fd, std::uint64_t size) {
  Bytes bytes(static_cast<std::size_t>(size));
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t read = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (read < 0 && errno == EINTR) {
      continue;
    }
    if (read <= 0) {
      break;
    }
    filled += static_cast<std::size_t>(read);
  }
  bytes.resize(filled);
  return bytes;
}

}  // namespace

Bytes ReadWholeFile(const std::string& path) {
  FileIdentity identity;
  const posix::UniqueFd file = path.empty() ? posix::UniqueFd() : OpenRegularFile(path, identity);
  if (!file.IsOpen()) {
    return {};
  }
  try {
    return ReadOpenFile(file.Get(), identity.size);
  } catch (const std::bad_alloc&) {
    return {};  // a file too large to hold reads as one that cannot be read
  }
}

FileReadResult ReadWholeFileUpTo(const std::string& path, std::uint64_t largestBytes, Bytes& bytes,
                                 FileIdentity& identity) {
  FileIdentity opened;
  const posix::UniqueFd file = path.empty() ? posix::UniqueFd() : OpenRegularFile(path, opened);
  if (!file.IsOpen()) {
    return FileReadResult::Unreadable;
  }
  identity = opened;
  const std::uint64_t size = opened.size;
  if (size > largestBytes) {
    return FileReadResult::TooLarge;  // decided by the size alone: not one byte is read
  }
  try {
    Bytes read = ReadOpenFile(file.Get(), size);
    if (read.empty() && size > 0) {
      return FileReadResult::Unreadable;
    }
    bytes = std::move(read);
    return FileReadResult::Read;
  } catch (const std::bad_alloc&) {
    return FileReadResult::TooLarge;
  }
}

bool IdentifyFile(const std::string& path, FileIdentity& identity) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return false;
  }
  identity = IdentityOf(info);
  return true;
}

bool FolderExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool FolderWritable(const std::string& path) {
  return FolderExists(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return !path.empty() && ::lstat(path.c_str(), &info) == 0;
}

}  // namespace rt

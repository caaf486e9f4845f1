// Output files on Linux: written completely as a file without a name, then named without
// replacing anything; where the file system cannot hold a nameless file, written under a
// private name first.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "runtime/files.h"
#include "runtime/posix/file_writing.h"
#include "runtime/posix/temporary_file.h"
#include "runtime/posix/unique_fd.h"

namespace rt {
namespace {

constexpr mode_t kNewFileMode = 0666;  // filtered by the umask, as for any new file

// Writes the bytes into a file that has no name in the folder until it is complete, so that a
// run killed while writing leaves nothing behind. The name is given by linking the open file,
// which refuses a name that is taken: nothing is ever replaced. Nothing when the file system
// cannot make a nameless file, or the system cannot link one; the caller then writes otherwise.
std::optional<NewFileResult> WriteUnnamedThenLink(int folderFd, const std::string& name,
                                                  std::string_view content) {
  const posix::UniqueFd file(
      ::openat(folderFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode));
  if (!file.IsOpen()) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == ENOENT) {
      return std::nullopt;
    }
    return NewFileResult::Failed;
  }
  if (!posix::WriteAll(file.Get(), content) || ::fsync(file.Get()) != 0) {
    return NewFileResult::Failed;  // closing the nameless file frees it: nothing is left
  }
  // Linking by the descriptor's own path needs no privilege (AT_EMPTY_PATH would).
  char ownPath[64];
  std::snprintf(ownPath, sizeof ownPath, "/proc/self/fd/%d", file.Get());
  if (::linkat(AT_FDCWD, ownPath, folderFd, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
    return NewFileResult::Written;
  }
  if (errno == EEXIST) {
    return NewFileResult::NameTaken;
  }
  return std::nullopt;  // no /proc, or a file system that cannot link: write it again otherwise
}

}  // namespace

NewFileResult WriteNewFile(const std::string& path, const Bytes& bytes) {
  const std::optional<posix::FolderAndName> parts = posix::SplitFolderAndName(path);
  if (!parts) {
    return NewFileResult::Failed;
  }
  // Declared before the temporary file, which needs the folder open until it is gone.
  const posix::UniqueFd folder(::open(parts->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.IsOpen()) {
    return NewFileResult::Failed;
  }
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (const std::optional<NewFileResult> written =
          WriteUnnamedThenLink(folder.Get(), parts->name, content)) {
    if (*written == NewFileResult::Written) {
      ::fsync(folder.Get());
    }
    return *written;
  }
  posix::TemporaryFile file(folder.Get(), parts->name, kNewFileMode);
  if (!file.IsCreated() || !posix::WriteAll(file.Fd(), content) || ::fsync(file.Fd()) != 0 ||
      !file.Close()) {
    return NewFileResult::Failed;
  }
  switch (file.NameAsNew(parts->name)) {
    case posix::TemporaryFile::Naming::Named:
      ::fsync(folder.Get());
      return NewFileResult::Written;
    case posix::TemporaryFile::Naming::NameTaken:
      return NewFileResult::NameTaken;
    case posix::TemporaryFile::Naming::Failed:
      break;
  }
  return NewFileResult::Failed;
}

}  // namespace rt

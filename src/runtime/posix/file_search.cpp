// The file search on Linux: the folder is read once, its files sorted by name, so that a
// folder's pictures are listed, and numbered, in a predictable order.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/files.h"
#include "runtime/posix/wildcard.h"

namespace rt {

// The matching names are read and sorted once at the start; `next` indexes the name to hand out
// next.
struct FileSearchTag {
  std::vector<std::string> names;
  std::size_t next = 0;
};

namespace {

// Lets a unique_ptr close the listing on every return path.
struct DirCloser {
  void operator()(DIR* folder) const { ::closedir(folder); }
};

// Skips folders (and so "." and ".."); a link counts as what it leads to.
bool IsFolder(int folderFd, const char* name) {
  // Flag 0 follows links; a dangling link or an entry that cannot be stat'ed yields false, so it
  // is listed as a file.
  struct stat info {};
  return ::fstatat(folderFd, name, &info, 0) == 0 && S_ISDIR(info.st_mode);
}

std::vector<std::string> MatchingFileNames(const std::string& folder, std::string_view wildcard) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, DirCloser> listing(::opendir(folder.c_str()));
  if (!listing) {
    return names;
  }
  while (const dirent* const entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    // Only entries whose type is a link or unknown need fstatat, because some file systems report
    // DT_UNKNOWN.
    if (entry->d_type == DT_DIR || !posix::MatchesWildcard(wildcard, name)) {
      continue;
    }
    if ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) &&
        IsFolder(::dirfd(listing.get()), entry->d_name)) {
      continue;
    }
    names.emplace_back(name);
  }
  // std::sort compares bytes, so "B.jpg" comes before "a.jpg" and "img10" before "img2".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::string FileSearchFirst(const std::string& pattern, FileSearch& search) {
  FileSearchClose(search);
  const std::size_t separator = pattern.rfind('/');
  const std::string folder =
      separator == std::string::npos ? "." : pattern.substr(0, separator + 1);
  const std::string_view wildcard =
      std::string_view(pattern).substr(separator == std::string::npos ? 0 : separator + 1);
  auto opened = std::make_unique<FileSearchTag>();
  opened->names = MatchingFileNames(folder, wildcard);
  // The handle now owns the record; FileSearchClose frees it.
  search = opened.release();
  return FileSearchNext(search);
}

// Names come out in sorted order. After the last one the search closes itself, so the caller gets
// an empty string and a null handle.
std::string FileSearchNext(FileSearch& search) {
  if (search == nullptr) {
    return {};
  }
  if (search->next >= search->names.size()) {
    FileSearchClose(search);
    return {};
  }
  return search->names[search->next++];
}

void FileSearchClose(FileSearch& search) {
  // Takes back the ownership that FileSearchFirst handed out through the handle.
  const std::unique_ptr<FileSearchTag> closed(search);
  search = nullptr;
}

// Unlike the file search, the names are left unsorted and links are not followed, so a link to a
// folder never counts as a folder.
bool ListSubfolders(const std::string& folder, std::vector<std::string>& names) {
  const std::unique_ptr<DIR, DirCloser> listing(::opendir(folder.c_str()));
  if (!listing) {
    return false;
  }
  std::vector<std::string> found;
  while (const dirent* const entry = ::readdir(listing.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") {
      continue;
    }
    struct stat info {};
    const bool isFolder =
        entry->d_type == DT_DIR ||
        (entry->d_type == DT_UNKNOWN &&
         ::fstatat(::dirfd(listing.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISDIR(info.st_mode));
    if (isFolder) {
      found.emplace_back(name);
    }
  }
  // `names` is replaced only when the folder could be read; on failure it keeps its old contents.
  names = std::move(found);
  return true;
}

}  // namespace rt

// Whole-file reading and writing, the file-exists test and the file search.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/bytes.h"

namespace rt {

// All the bytes of the file; an empty buffer for an empty path, a missing or unreadable file
// and a folder. When fewer bytes arrive than the file's length, those that arrived.
Bytes ReadWholeFile(const std::string& path);

enum class FileReadResult { Read, Unreadable, TooLarge };

// What tells one state of a file from another: which file it is, how long, and when it was last
// written or changed. A file that nobody touched between two looks gives the same identity.
struct FileIdentity {
  std::uint64_t volume = 0;
  std::uint64_t file = 0;
  std::uint64_t size = 0;
  std::int64_t written = 0;  // the platform's own clock ticks
  std::int64_t changed = 0;  // the status change on Linux, the creation on Windows
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Reads the file whole into `bytes` as ReadWholeFile does, unless it holds more than
// `largestBytes` or its bytes cannot be held in memory: then TooLarge, and nothing of it is
// read. Unreadable where ReadWholeFile gives an empty buffer for a file that is not empty.
// `bytes` is untouched unless the result is Read. `identity` gets the identity of the file it
// opened, whenever it opened one (also for TooLarge), and is untouched otherwise.
FileReadResult ReadWholeFileUpTo(const std::string& path, std::uint64_t largestBytes, Bytes& bytes,
                                 FileIdentity& identity);
// The same for a caller that has no use for the identity.
inline FileReadResult ReadWholeFileUpTo(const std::string& path, std::uint64_t largestBytes,
                                        Bytes& bytes) {
  FileIdentity identity;
  return ReadWholeFileUpTo(path, largestBytes, bytes, identity);
}
// The identity of the regular file at `path` as it is now; false, `identity` untouched, when there
// is none or it cannot be looked at.
bool IdentifyFile(const std::string& path, FileIdentity& identity);

// True when a file or a folder of exactly this name exists (a dangling link counts too).
bool FileExists(const std::string& path);
// True when `path` names a folder (a link to one counts).
bool FolderExists(const std::string& path);
// True when new files can be made in the folder `path`, as far as can be told without making
// one that stays.
bool FolderWritable(const std::string& path);

enum class NewFileResult { Written, NameTaken, Failed };

// Writes `bytes` as a new file under `path`, never replacing anything: the file appears under
// its name only once it is complete, and NameTaken says that something of that name exists,
// also one made a moment ago by another program. On failure nothing is left behind.
NewFileResult WriteNewFile(const std::string& path, const Bytes& bytes);

// The file search: the names, without their folder, of the entries that are not folders and
// whose names match the pattern's last part ("*" and "?" wildcards; "*.*" matches every name).
// Hidden files count. An empty name ends the search, which is then closed.
struct FileSearchTag;
using FileSearch = FileSearchTag*;

std::string FileSearchFirst(const std::string& pattern, FileSearch& search);
std::string FileSearchNext(FileSearch& search);
// Closes a search that is still open; nothing when there is none.
void FileSearchClose(FileSearch& search);

// A file search that is closed however its reader ends.
class OpenFileSearch {
 public:
  OpenFileSearch() = default;
  ~OpenFileSearch() { FileSearchClose(search_); }
  OpenFileSearch(const OpenFileSearch&) = delete;
  OpenFileSearch& operator=(const OpenFileSearch&) = delete;

  std::string First(const std::string& pattern) { return FileSearchFirst(pattern, search_); }
  std::string Next() { return FileSearchNext(search_); }

 private:
  FileSearch search_ = nullptr;
};

// The names of the folders inside `folder`, in no particular order, without "." and "..";
// hidden ones count; links to folders do not, so that a descent cannot go round in a loop. False,
// `names` untouched, when the folder cannot be listed.
bool ListSubfolders(const std::string& folder, std::vector<std::string>& names);

}  // namespace rt

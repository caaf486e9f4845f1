// A folder of its own for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  // The folder's path followed by the path separator and `name`.
  std::string File(std::string_view name) const;

 private:
  std::string path_;
};

// Keeps the working directory of the test process as it was, whatever the test changes.
class WorkingFolderGuard {
 public:
  WorkingFolderGuard();
  ~WorkingFolderGuard();
  WorkingFolderGuard(const WorkingFolderGuard&) = delete;
  WorkingFolderGuard& operator=(const WorkingFolderGuard&) = delete;

 private:
  std::string saved_;
};

// A path as the program spells it, in the system code page (GBK under the tests' Windows
// locale, UTF-8 on Linux), as the standard library takes it, and back.
std::filesystem::path FileSystemPath(const std::string& path);
std::string CodePageText(const std::filesystem::path& path);

// `folder`, the platform's path separator and `name`: a path spelt as the program spells it.
std::string PathIn(std::string_view folder, std::string_view name);
// Makes the folder `path`, whose parent exists; throws when it cannot.
void MakeFolder(const std::string& path);
// The root folder of the drive (on Linux the one file system) that holds `path`, with its
// separator: "/" on Linux, for example "C:\\" on Windows.
std::string RootFolderOf(const std::string& path);

// The names the program's file search gives for `pattern`, in its order; a search that ran to
// its end must have closed itself.
std::vector<std::string> SearchNames(const std::string& pattern);
// Every file of `folder` that the file search gives, by name, with its bytes.
std::map<std::string, std::string> FolderContents(const std::string& folder);

std::string WorkingFolder();
// Sets an environment variable of this process.
void SetEnvironment(const std::string& name, const std::string& value);
bool Exists(const std::string& path);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace testing_support

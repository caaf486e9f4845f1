#include "cli/inputs.h"

#include <algorithm>

#include "runtime/files.h"
#include "runtime/path.h"

namespace {

std::string Joined(const std::string& folder, const std::string& name) {
  std::string path = folder;
  if (path.empty() || path.back() != rt::kPathSeparator) {
    path += rt::kPathSeparator;
  }
  path += name;
  return path;
}

void AddFolder(const std::string& folder, bool recursive, std::vector<std::string>& entries) {
  std::vector<std::string> names;
  rt::OpenFileSearch search;
  for (std::string name = search.First(Joined(folder, "*.*")); !name.empty();
       name = search.Next()) {
    names.push_back(std::move(name));
  }
  // Every platform's listing in one order, so that numbers do not depend on the file system.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    entries.push_back(Joined(folder, name));
  }
  std::vector<std::string> subfolders;
  if (recursive && rt::ListSubfolders(folder, subfolders)) {
    std::sort(subfolders.begin(), subfolders.end());
    for (const std::string& subfolder : subfolders) {
      AddFolder(Joined(folder, subfolder), recursive, entries);
    }
  }
}

}  // namespace

std::vector<std::string> EntriesOfInputs(const std::vector<std::string>& inputs, bool recursive) {
  std::vector<std::string> entries;
  for (const std::string& input : inputs) {
    if (rt::FolderExists(input)) {
      AddFolder(input, recursive, entries);
    } else {
      entries.push_back(input);  // a file, or a name that fails as one that cannot be read
    }
  }
  return entries;
}

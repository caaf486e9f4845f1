/*
 * Gives each test its own folder under the system temp folder and removes it afterwards, keeps the
 * working folder, and carries paths between the program's code-page spelling and std::filesystem.
 * File reading, writing and searching all go through FileSystemPath, so they see a path as the
 * program spelt it.
 */
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "runtime/files.h"
#include "runtime/path.h"
#ifdef _WIN32
#include "runtime/win32/text.h"
#endif

namespace testing_support {
namespace {

// A name no other test, in this process or another, has taken: create_directory fails on a
// name that exists, so a clash only means another try.
std::filesystem::path MakeUniqueFolder() {
  // Shared by every TempFolder of this process, so two folders made at the same clock tick still
  // get different names.
  static std::atomic<unsigned> made{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() /
        ("picbatch-test-" + std::to_string(clock) + "-" + std::to_string(made++));
    std::error_code error;
    // With an error code, the call reports a clash or a failure by returning false instead of
    // throwing.
    if (std::filesystem::create_directory(candidate, error)) {
      return candidate;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace

TempFolder::TempFolder() {
  // The platform's own spelling, separators included, as the program builds its paths.
  path_ = CodePageText(MakeUniqueFolder().make_preferred());
}

// Errors are swallowed so the destructor never throws; a folder that cannot be removed is left
// behind.
TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(FileSystemPath(path_), ignored);
}

std::string TempFolder::File(std::string_view name) const {
  return PathIn(path_, name);
}

WorkingFolderGuard::WorkingFolderGuard() : saved_(WorkingFolder()) {}

WorkingFolderGuard::~WorkingFolderGuard() {
  std::error_code error;
  std::filesystem::current_path(FileSystemPath(saved_), error);
  // A destructor cannot throw, and tests run after this one would start in the wrong folder, so
  // the process stops.
  if (error) {
    std::abort();
  }
}

void SetEnvironment(const std::string& name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name.c_str(), value.c_str());
#else
  ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

std::filesystem::path FileSystemPath(const std::string& path) {
#ifdef _WIN32
  return {rt::win32::WideFromSystem(path)};
#else
  return {path};
#endif
}

std::string CodePageText(const std::filesystem::path& path) {
#ifdef _WIN32
  return rt::win32::SystemFromWide(path.native());
#else
  return path.native();
#endif
}

// No separator is trimmed: folder "/tmp/a/" and name "b" give "/tmp/a//b".
std::string PathIn(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += rt::kPathSeparator;
  path += name;
  return path;
}

void MakeFolder(const std::string& path) {
  std::error_code error;
  // create_directory gives false for a folder that already exists as well as on failure, so both
  // throw.
  if (!std::filesystem::create_directory(FileSystemPath(path), error)) {
    throw std::runtime_error("cannot make the folder " + path);
  }
}

std::string RootFolderOf(const std::string& path) {
  return CodePageText(FileSystemPath(path).root_path().make_preferred());
}

std::vector<std::string> SearchNames(const std::string& pattern) {
  std::vector<std::string> names;
  rt::FileSearch search = nullptr;
  // An empty name ends the loop; by then the search handle is expected to be closed and null.
  for (std::string name = rt::FileSearchFirst(pattern, search); !name.empty();
       name = rt::FileSearchNext(search)) {
    names.push_back(name);
  }
  EXPECT_EQ(search, nullptr) << "a search that ran to its end is closed: " << pattern;
  return names;
}

std::string WorkingFolder() {
  return CodePageText(std::filesystem::current_path());
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(FileSystemPath(path), ignored);
}

std::map<std::string, std::string> FolderContents(const std::string& folder) {
  std::map<std::string, std::string> contents;
  for (const std::string& name : SearchNames(PathIn(folder, "*.*"))) {
    contents[name] = ReadWholeFile(PathIn(folder, name));
  }
  return contents;
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(FileSystemPath(path), std::ios::binary);
  // A file that cannot be opened reads as an empty string.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(FileSystemPath(path), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open and a short write both throw.
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace testing_support

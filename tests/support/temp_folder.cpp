#include "support/temp_folder.h"

#include <gtest/gtest.h>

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

namespace testing_support {
namespace {

// A name no other test, in this process or another, has taken: create_directory fails on a
// name that exists, so a clash only means another try.
std::filesystem::path MakeUniqueFolder() {
  static std::atomic<unsigned> made{0};
  const auto clock =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::filesystem::path candidate =
        std::filesystem::temp_directory_path() /
        ("picbatch-test-" + std::to_string(clock) + "-" + std::to_string(made++));
    std::error_code error;
    if (std::filesystem::create_directory(candidate, error)) {
      return candidate;
    }
  }
  throw std::runtime_error("cannot make a temporary folder");
}

}  // namespace

TempFolder::TempFolder() {
  // The platform's own spelling, separators included, as the program builds its paths.
  path_ = MakeUniqueFolder().make_preferred().string();
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::File(std::string_view name) const {
  return PathIn(path_, name);
}

WorkingFolderGuard::WorkingFolderGuard() : saved_(WorkingFolder()) {}

WorkingFolderGuard::~WorkingFolderGuard() {
  std::error_code error;
  std::filesystem::current_path(saved_, error);
  if (error) {
    std::abort();
  }
}

std::string PathIn(std::string_view folder, std::string_view name) {
  std::string path(folder);
  path += rt::kPathSeparator;
  path += name;
  return path;
}

void MakeFolder(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::create_directory(path, error)) {
    throw std::runtime_error("cannot make the folder " + path);
  }
}

std::string RootFolderOf(const std::string& path) {
  return std::filesystem::path(path).root_path().make_preferred().string();
}

std::vector<std::string> SearchNames(const std::string& pattern) {
  std::vector<std::string> names;
  rt::FileSearch search = nullptr;
  for (std::string name = rt::FileSearchFirst(pattern, search); !name.empty();
       name = rt::FileSearchNext(search)) {
    names.push_back(name);
  }
  EXPECT_EQ(search, nullptr) << "a search that ran to its end is closed: " << pattern;
  return names;
}

std::string WorkingFolder() {
  return std::filesystem::current_path().string();
}

bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(path, ignored);
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace testing_support

// Whole-file I/O, output files that never replace anything, and the file search, on real
// folders, over the platform's own file functions.
#include "runtime/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "support/wine.h"

namespace {

using ::testing::UnorderedElementsAre;
using testing_support::MakeFolder;
using testing_support::PathIn;
using testing_support::ReadWholeFile;
using testing_support::RunsUnderWine;
using testing_support::SearchNames;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

rt::Bytes BytesOf(std::string_view text) {
  return rt::Bytes(text.begin(), text.end());
}

TEST(WriteNewFile, WritesANewFileAndNeverReplacesAnything) {
  const TempFolder folder;
  const std::string path = folder.File("1.png");
  EXPECT_EQ(rt::WriteNewFile(path, BytesOf("first")), rt::NewFileResult::Written);
  EXPECT_EQ(ReadWholeFile(path), "first");

  EXPECT_EQ(rt::WriteNewFile(path, BytesOf("second")), rt::NewFileResult::NameTaken);
  EXPECT_EQ(ReadWholeFile(path), "first");

  MakeFolder(folder.File("2.png"));
  EXPECT_EQ(rt::WriteNewFile(folder.File("2.png"), BytesOf("x")), rt::NewFileResult::NameTaken);

  EXPECT_EQ(rt::WriteNewFile(folder.File("empty.png"), rt::Bytes{}), rt::NewFileResult::Written);
  EXPECT_EQ(ReadWholeFile(folder.File("empty.png")), "");
  // Nothing of any private name stays behind.
  EXPECT_THAT(SearchNames(folder.File("*")), UnorderedElementsAre("1.png", "empty.png"));
}

TEST(WriteNewFile, FailureLeavesNothingBehind) {
  const TempFolder folder;
  EXPECT_EQ(rt::WriteNewFile(PathIn(folder.File("missing"), "1.png"), BytesOf("x")),
            rt::NewFileResult::Failed);
  EXPECT_EQ(rt::WriteNewFile("", BytesOf("x")), rt::NewFileResult::Failed);
  WriteWholeFile(folder.File("file"), "kept");
  EXPECT_EQ(rt::WriteNewFile(PathIn(folder.File("file"), "1.png"), BytesOf("x")),
            rt::NewFileResult::Failed);

  EXPECT_THAT(SearchNames(folder.File("*")), UnorderedElementsAre("file"));
  EXPECT_EQ(ReadWholeFile(folder.File("file")), "kept");
}

TEST(ReadWholeFile, GivesAllBytesOrAnEmptyBuffer) {
  const TempFolder folder;
  WriteWholeFile(folder.File("data"), std::string("a\0b", 3));
  WriteWholeFile(folder.File("empty"), "");
  EXPECT_EQ(rt::ReadWholeFile(folder.File("data")), (rt::Bytes{'a', 0, 'b'}));
  for (const std::string& path :
       {folder.File("empty"), folder.File("missing"), folder.Path(), std::string()}) {
    EXPECT_TRUE(rt::ReadWholeFile(path).empty()) << path;
  }
}

TEST(FileExists, KnowsFilesAndFoldersOfExactlyThatName) {
  const TempFolder folder;
  WriteWholeFile(folder.File("file"), "x");
  EXPECT_TRUE(rt::FileExists(folder.File("file")));
  EXPECT_TRUE(rt::FileExists(folder.Path()));
  EXPECT_FALSE(rt::FileExists(folder.File("missing")));
  EXPECT_FALSE(rt::FileExists(PathIn(folder.File("file"), "inside")));
  EXPECT_FALSE(rt::FileExists(""));
}

TEST(FileSearch, ListsMatchingFilesSortedSkippingFolders) {
  const TempFolder folder;
  for (const char* name : {"b.png", "a.jpg", ".hidden", "noext"}) {
    WriteWholeFile(folder.File(name), "x");
  }
  MakeFolder(folder.File("sub.jpg"));

  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"*.*", {".hidden", "a.jpg", "b.png", "noext"}},
      {"*", {".hidden", "a.jpg", "b.png", "noext"}},
      {"*.jpg", {"a.jpg"}},
      {"?.png", {"b.png"}},
      {"noext.*", {"noext"}},
      {"z*", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found = SearchNames(folder.File(c.pattern));
    if (RunsUnderWine()) {
      // Wine gives the names in the order the folder holds them, where Windows on NTFS and
      // Linux sort them: under Wine only the names are compared.
      std::sort(found.begin(), found.end());
    }
    EXPECT_EQ(found, c.names) << c.pattern;
  }

  rt::FileSearch missing = nullptr;
  EXPECT_EQ(rt::FileSearchFirst(PathIn(folder.File("missing"), "*.*"), missing), "");
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(rt::FileSearchNext(missing), "");

  // A search closed before its end.
  rt::FileSearch open = nullptr;
  const std::string first = rt::FileSearchFirst(folder.File("*.*"), open);
  EXPECT_EQ(first, RunsUnderWine() ? SearchNames(folder.File("*.*")).front() : ".hidden");
  EXPECT_NE(open, nullptr);
  rt::FileSearchClose(open);
  EXPECT_EQ(open, nullptr);
  rt::FileSearchClose(open);
}

}  // namespace

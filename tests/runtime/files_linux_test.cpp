// What only Linux has of the file functions: size limits, named pipes, symbolic links,
// case-sensitive names, and the wildcard matcher the file search is built on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/posix/wildcard.h"
#include "support/temp_folder.h"

namespace {

using ::testing::ElementsAre;
using testing_support::ReadWholeFile;
using testing_support::SearchNames;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

TEST(WriteNewFile, DiskFullHalfwayLeavesNothingBehind) {
  const TempFolder folder;
  WriteWholeFile(folder.File("file"), "kept");

  // A disk that fills up halfway: a size limit binds root too.
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const rt::NewFileResult full = rt::WriteNewFile(folder.File("big.png"), rt::Bytes(5000, 7));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(full, rt::NewFileResult::Failed);
  EXPECT_THAT(SearchNames(folder.File("*")), ElementsAre("file"));
  EXPECT_EQ(ReadWholeFile(folder.File("file")), "kept");
}

TEST(ReadWholeFile, NamedPipeReadsAsEmptyWithoutBlocking) {
  const TempFolder folder;
  // A named pipe with no writer would block a plain open for ever.
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0644), 0);
  EXPECT_TRUE(rt::ReadWholeFile(folder.File("pipe")).empty());
}

TEST(FileExists, DanglingLinkCounts) {
  const TempFolder folder;
  ASSERT_EQ(::symlink("nowhere", folder.File("dangling").c_str()), 0);
  EXPECT_TRUE(rt::FileExists(folder.File("dangling")));
}

TEST(FileSearch, NamesDifferInCaseAndLinksCountAsWhatTheyPointTo) {
  const TempFolder folder;
  for (const char* name : {"b.png", "a.jpg", "A.JPG"}) {
    WriteWholeFile(folder.File(name), "x");
  }
  ASSERT_EQ(::mkdir(folder.File("sub.jpg").c_str(), 0755), 0);
  ASSERT_EQ(::symlink(folder.File("sub.jpg").c_str(), folder.File("to-folder").c_str()), 0);
  ASSERT_EQ(::symlink(folder.File("a.jpg").c_str(), folder.File("to-file").c_str()), 0);

  EXPECT_THAT(SearchNames(folder.File("*.*")), ElementsAre("A.JPG", "a.jpg", "b.png", "to-file"));
  EXPECT_THAT(SearchNames(folder.File("*.jpg")), ElementsAre("a.jpg"));
  EXPECT_THAT(SearchNames(folder.File("*.JPG")), ElementsAre("A.JPG"));
}

TEST(Wildcard, MatchesAsTheFileSearchPromises) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "a", true},
      {"*.*", ".x", true},
      {"*.*", "a.b.c", true},
      {"*", "", true},
      {"a*b", "ab", true},
      {"a*b", "aXXb", true},
      {"a*b", "aXXbc", false},
      {"?", "", false},
      {"??", "ab", true},
      {"*.jpg", "a.jpeg", false},
      {"a.*", "a", true},
      {"a.*", "ab", false},
      {"*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rt::posix::MatchesWildcard(c.pattern, c.name), c.matches)
        << c.pattern << " ~ " << c.name;
  }
}

}  // namespace

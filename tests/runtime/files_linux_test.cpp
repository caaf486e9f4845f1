// What only Linux has of the file functions: size limits, writers killed mid-write, nameless files,
// named pipes, symbolic links, case-sensitive names, and the wildcard matcher the file search is
// built on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>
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

// The path an open descriptor of process `pid` points to; empty when there is none.
std::string DescriptorTarget(pid_t pid, const std::string& fd) {
  std::array<char, 4096> target{};
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + fd;
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
  return length > 0 ? std::string(target.data(), static_cast<std::size_t>(length)) : "";
}

// True once process `pid` has written part of a file in `folder`: it holds the file open, and
// the file has some of its bytes, not all.
bool IsHalfwayThroughAFile(pid_t pid, const std::string& folder, std::uintmax_t completeBytes) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    struct stat info {};
    if (DescriptorTarget(pid, entry.path().filename().string()).starts_with(folder + "/") &&
        ::stat(entry.path().c_str(), &info) == 0 && info.st_size >= (1 << 20) &&
        static_cast<std::uintmax_t>(info.st_size) < completeBytes) {
      return true;
    }
  }
  return false;
}

// Five runs killed with SIGKILL while each writes a 20 MB picture: the folder then holds complete
// pictures and nothing else, no hidden leftovers a later import would list.
TEST(WriteNewFile, KilledWriterLeavesNothingBehind) {
  const TempFolder folder;
  constexpr std::size_t kPictureBytes = std::size_t{20} << 20;
  for (int round = 0; round < 5; ++round) {
    const pid_t child = ::fork();
    if (child == 0) {
      const rt::Bytes picture(kPictureBytes, static_cast<std::uint8_t>('a' + round));
      for (int number = 1;; ++number) {
        rt::WriteNewFile(folder.File(std::to_string(round) + "-" + std::to_string(number) + ".png"),
                         picture);
      }
    }
    ASSERT_GT(child, 0);
    bool caughtWriting = false;
    for (int poll = 0; poll < 200000 && !caughtWriting; ++poll) {
      caughtWriting = IsHalfwayThroughAFile(child, folder.Path(), kPictureBytes);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(caughtWriting) << "round " << round << ": no write was seen under way";
  }

  for (const std::string& name : SearchNames(folder.File("*"))) {
    EXPECT_TRUE(name.ends_with(".png") && !name.starts_with(".")) << name;
    EXPECT_EQ(std::filesystem::file_size(folder.File(name)), kPictureBytes) << name;
  }
}

// Where a nameless file cannot be given its name (here: no /proc to link it by, in a child
// process with a mount namespace of its own), the file is written under a private name and
// renamed, with the same outcome.
TEST(WriteNewFile, WithoutNamelessFilesWritesUnderAPrivateNameFirst) {
  const TempFolder folder;
  WriteWholeFile(folder.File("taken.png"), "kept");
  const pid_t child = ::fork();
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
      ::_exit(77);
    }
    const bool written = rt::WriteNewFile(folder.File("new.png"), rt::Bytes{'p', 'i', 'c'}) ==
                         rt::NewFileResult::Written;
    const bool refused =
        rt::WriteNewFile(folder.File("taken.png"), rt::Bytes{'o'}) == rt::NewFileResult::NameTaken;
    ::_exit(written && refused ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) {
    GTEST_SKIP() << "no mount namespace of its own for this process";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_THAT(SearchNames(folder.File("*")), ElementsAre("new.png", "taken.png"));
  EXPECT_EQ(ReadWholeFile(folder.File("new.png")), "pic");
  EXPECT_EQ(ReadWholeFile(folder.File("taken.png")), "kept");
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

// Whole-file I/O, output files that never replace anything, and the file search, on real
// folders.
#include "runtime/files.h"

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

#include "runtime/posix/wildcard.h"
#include "support/temp_folder.h"

namespace {

using ::testing::ElementsAre;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

// Every name in `folder`, in search order, collected through the same First/Next loop a caller of
// the file search would use; an empty name ends the walk.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  // The handle starts empty; FileSearchFirst sets it when the search opens.
  rt::FileSearch search = nullptr;
  for (std::string name = rt::FileSearchFirst(folder + "/*", search); !name.empty();
       name = rt::FileSearchNext(search)) {
    names.push_back(name);
  }
  // Once the last name has been given, the search must have closed itself and cleared the handle,
  // so the caller has nothing left to close.
  EXPECT_EQ(search, nullptr) << "a search that ran to its end is closed";
  return names;
}

rt::Bytes BytesOf(std::string_view text) {
  return rt::Bytes(text.begin(), text.end());
}

TEST(WriteNewFile, WritesANewFileAndNeverReplacesAnything) {
  const TempFolder folder;
  const std::string path = folder.File("1.png");
  // A name not yet in use is written with all its bytes.
  EXPECT_EQ(rt::WriteNewFile(path, BytesOf("first")), rt::NewFileResult::Written);
  EXPECT_EQ(ReadWholeFile(path), "first");

  // The second write to the same name is refused, and the first content stays untouched.
  EXPECT_EQ(rt::WriteNewFile(path, BytesOf("second")), rt::NewFileResult::NameTaken);
  EXPECT_EQ(ReadWholeFile(path), "first");

  // A folder under the name counts as taken too, not as a failure.
  ASSERT_EQ(::mkdir(folder.File("2.png").c_str(), 0755), 0);
  EXPECT_EQ(rt::WriteNewFile(folder.File("2.png"), BytesOf("x")), rt::NewFileResult::NameTaken);

  // An empty byte buffer still creates the file, with no bytes in it.
  EXPECT_EQ(rt::WriteNewFile(folder.File("empty.png"), rt::Bytes{}), rt::NewFileResult::Written);
  EXPECT_EQ(ReadWholeFile(folder.File("empty.png")), "");
  // Nothing of the private names stays behind.
  EXPECT_THAT(Names(folder.Path()), ElementsAre("1.png", "empty.png"));
}

TEST(WriteNewFile, FailureLeavesNothingBehind) {
  const TempFolder folder;
  // A missing parent folder, an empty path and a path through a regular file all fail; none of
  // them is reported as a taken name.
  EXPECT_EQ(rt::WriteNewFile(folder.File("missing/1.png"), BytesOf("x")),
            rt::NewFileResult::Failed);
  EXPECT_EQ(rt::WriteNewFile("", BytesOf("x")), rt::NewFileResult::Failed);
  WriteWholeFile(folder.File("file"), "kept");
  EXPECT_EQ(rt::WriteNewFile(folder.File("file/1.png"), BytesOf("x")), rt::NewFileResult::Failed);

  // A disk that fills up halfway: a size limit binds root too.
  struct rlimit saved {};
  // RLIMIT_FSIZE caps the size a process may write to any file, and the kernel sends SIGXFSZ past
  // it; ignoring that signal makes the write return an error instead of ending the process.
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit drops, to 1000 bytes, so the 5000-byte write stops partway and the saved
  // limit can be set back.
  small.rlim_cur = 1000;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit and handler are restored right after the call, before any check, so later writes in
  // this process are not capped.
  const rt::NewFileResult full = rt::WriteNewFile(folder.File("big.png"), rt::Bytes(5000, 7));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(full, rt::NewFileResult::Failed);
  // Neither the requested name nor any partial or private file of the failed write is left; only
  // the earlier file stays.
  EXPECT_THAT(Names(folder.Path()), ElementsAre("file"));
  EXPECT_EQ(ReadWholeFile(folder.File("file")), "kept");
}

// The path an open descriptor of process `pid` points to; empty when there is none.
std::string DescriptorTarget(pid_t pid, const std::string& fd) {
  std::array<char, 4096> target{};
  const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + fd;
  // readlink writes no terminating zero, so the string is built from the returned length; one byte
  // is held back for safety.
  const ssize_t length = ::readlink(link.c_str(), target.data(), target.size() - 1);
  // A failed readlink returns -1 and an empty result returns 0; both give an empty path.
  return length > 0 ? std::string(target.data(), static_cast<std::size_t>(length)) : "";
}

// True once process `pid` has written part of a file in `folder`: it holds the file open, and
// the file has some of its bytes, not all.
bool IsHalfwayThroughAFile(pid_t pid, const std::string& folder, std::uintmax_t completeBytes) {
  const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  // With the error_code overload, a process that has already gone or an unreadable /proc gives an
  // empty loop and so false.
  for (const auto& entry : std::filesystem::directory_iterator(fds, error)) {
    struct stat info {};
    // The "/" after the folder keeps a sibling such as "/tmp/ab2/x" from matching the folder
    // "/tmp/ab".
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
  // 20 << 20 is 20,971,520 bytes per picture.
  constexpr std::size_t kPictureBytes = std::size_t{20} << 20;
  for (int round = 0; round < 5; ++round) {
    const pid_t child = ::fork();
    // The child writes "round-number.png" files one after another, without end, so only the
    // SIGKILL stops it, and it never returns into the test.
    if (child == 0) {
      // Each round fills its pictures with a different byte, 'a' for round 0, 'b' for round 1.
      const rt::Bytes picture(kPictureBytes, static_cast<std::uint8_t>('a' + round));
      for (int number = 1;; ++number) {
        rt::WriteNewFile(folder.File(std::to_string(round) + "-" + std::to_string(number) + ".png"),
                         picture);
      }
    }
    ASSERT_GT(child, 0);
    bool caughtWriting = false;
    // Polling stops at the first sight of a partial write, or after 200000 tries.
    for (int poll = 0; poll < 200000 && !caughtWriting; ++poll) {
      caughtWriting = IsHalfwayThroughAFile(child, folder.Path(), kPictureBytes);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    // Reaping the child ensures it is gone, with its descriptors closed, before the folder is
    // listed.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // EXPECT rather than ASSERT, so a round that missed a write in progress still lets the other
    // rounds run.
    EXPECT_TRUE(caughtWriting) << "round " << round << ": no write was seen under way";
  }

  // Whatever the killed writers left must be full pictures under their final names; a dot-prefixed
  // or short file would be a leftover.
  for (const std::string& name : Names(folder.Path())) {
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
    // A mount namespace of its own, made private recursively, keeps the tmpfs laid over /proc from
    // reaching the rest of the system; that tmpfs hides the descriptor links a nameless file is
    // given its name through.
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
      ::_exit(77);
    }
    // The child reports through its exit status, as test expectations made in a forked child do
    // not reach the parent's results.
    const bool written =
        rt::WriteNewFile(folder.File("new.png"), BytesOf("picture")) == rt::NewFileResult::Written;
    const bool refused = rt::WriteNewFile(folder.File("taken.png"), BytesOf("other")) ==
                         rt::NewFileResult::NameTaken;
    ::_exit(written && refused ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child that crashed instead of exiting stops the test here.
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) {
    GTEST_SKIP() << "no mount namespace of its own for this process";
  }
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // Both outcomes are checked from outside: the new name holds its bytes, the taken one keeps
  // "kept", and no private name remains.
  EXPECT_THAT(Names(folder.Path()), ElementsAre("new.png", "taken.png"));
  EXPECT_EQ(ReadWholeFile(folder.File("new.png")), "picture");
  EXPECT_EQ(ReadWholeFile(folder.File("taken.png")), "kept");
}

TEST(ReadWholeFile, GivesAllBytesOrAnEmptyBuffer) {
  const TempFolder folder;
  // The length 3 keeps the embedded zero byte in the file.
  WriteWholeFile(folder.File("data"), std::string("a\0b", 3));
  WriteWholeFile(folder.File("empty"), "");
  // A named pipe with no writer would block a plain open for ever.
  ASSERT_EQ(::mkfifo(folder.File("pipe").c_str(), 0644), 0);
  EXPECT_EQ(rt::ReadWholeFile(folder.File("data")), (rt::Bytes{'a', 0, 'b'}));
  // An empty file, a missing path, a folder and an empty path all give an empty buffer, so the
  // result alone does not tell them apart.
  for (const std::string& path :
       {folder.File("empty"), folder.File("missing"), folder.Path(), std::string()}) {
    EXPECT_TRUE(rt::ReadWholeFile(path).empty()) << path;
  }
}

TEST(FileExists, KnowsFilesFoldersAndLinksOfExactlyThatName) {
  const TempFolder folder;
  WriteWholeFile(folder.File("file"), "x");
  // A link whose target does not exist still counts, because the name itself is there.
  ASSERT_EQ(::symlink("nowhere", folder.File("dangling").c_str()), 0);
  EXPECT_TRUE(rt::FileExists(folder.File("file")));
  EXPECT_TRUE(rt::FileExists(folder.Path()));
  EXPECT_TRUE(rt::FileExists(folder.File("dangling")));
  EXPECT_FALSE(rt::FileExists(folder.File("missing")));
  // A path that runs through a regular file as if it were a folder is false.
  EXPECT_FALSE(rt::FileExists(folder.File("file/inside")));
  EXPECT_FALSE(rt::FileExists(""));
}

TEST(FileSearch, ListsMatchingFilesSortedSkippingFolders) {
  const TempFolder folder;
  // ".hidden" and "noext" show that dot-prefixed and extensionless names are listed too.
  for (const char* name : {"b.png", "a.jpg", ".hidden", "noext", "A.JPG"}) {
    WriteWholeFile(folder.File(name), "x");
  }
  ASSERT_EQ(::mkdir(folder.File("sub.jpg").c_str(), 0755), 0);
  // The link to a folder is skipped like the folder itself; the link to a file is listed.
  ASSERT_EQ(::symlink(folder.File("sub.jpg").c_str(), folder.File("to-folder").c_str()), 0);
  ASSERT_EQ(::symlink(folder.File("a.jpg").c_str(), folder.File("to-file").c_str()), 0);

  struct Case {
    const char* pattern;
    std::vector<std::string> names;
  };
  // Sorting is by byte value, so ".hidden" comes first and "A.JPG" before "a.jpg"; "*.*" also
  // matches "noext", and "*.jpg" is case-sensitive and skips the folder "sub.jpg".
  const Case cases[] = {
      {"*.*", {".hidden", "A.JPG", "a.jpg", "b.png", "noext", "to-file"}},
      {"*", {".hidden", "A.JPG", "a.jpg", "b.png", "noext", "to-file"}},
      {"*.jpg", {"a.jpg"}},
      {"?.png", {"b.png"}},
      {"noext.*", {"noext"}},
      {"z*", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    rt::FileSearch search = nullptr;
    for (std::string name = rt::FileSearchFirst(folder.File(c.pattern), search); !name.empty();
         name = rt::FileSearchNext(search)) {
      found.push_back(name);
    }
    EXPECT_EQ(found, c.names) << c.pattern;
    // Every search that runs out clears its handle, the empty-result "z*" case included.
    EXPECT_EQ(search, nullptr);
  }

  rt::FileSearch missing = nullptr;
  // A missing folder gives no name and leaves the handle empty, and FileSearchNext on an empty
  // handle gives an empty name as well.
  EXPECT_EQ(rt::FileSearchFirst(folder.File("missing/*.*"), missing), "");
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(rt::FileSearchNext(missing), "");

  // A search closed before its end.
  rt::FileSearch open = nullptr;
  EXPECT_EQ(rt::FileSearchFirst(folder.File("*.*"), open), ".hidden");
  // Closing clears the handle, and closing an already cleared handle again is allowed.
  rt::FileSearchClose(open);
  EXPECT_EQ(open, nullptr);
  rt::FileSearchClose(open);
}

TEST(Wildcard, MatchesAsTheFileSearchPromises) {
  struct Case {
    const char* pattern;
    const char* name;
    bool matches;
  };
  // "*.*" matches names without a dot, "?" needs exactly one character, and a trailing ".*"
  // matches an empty extension; the many-star pattern over 32 'a's with no 'b' must come out
  // false.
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

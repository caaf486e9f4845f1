// The Windows services over the platform's own functions (under Wine in CI): file sharing,
// exclusive creation, the file search and the program folder's double-byte split.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/platform.h"
#include "support/temp_folder.h"

namespace {

using ::testing::UnorderedElementsAre;
using testing_support::ReadWholeFile;
using testing_support::TempFolder;
using testing_support::WorkingFolderGuard;
using testing_support::WriteWholeFile;

rt::Bytes BytesOf(std::string_view text) {
  return rt::Bytes(text.begin(), text.end());
}

std::string TextOf(const rt::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A handle another program would hold on the file while the test reads it.
class HeldOpen {
 public:
  HeldOpen(const std::string& path, DWORD access, DWORD sharing)
      : handle_(::CreateFileA(path.c_str(), access, sharing, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldOpen() {
    if (handle_ != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle_);
    }
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(WholeFileRead, OthersMayOnlyReadWhileItIsOpen) {
  const TempFolder folder;
  const std::string path = folder.File("picture.bmp");
  WriteWholeFile(path, "picture bytes");
  EXPECT_EQ(TextOf(rt::ReadWholeFile(path)), "picture bytes");
  {
    const HeldOpen reader(path, GENERIC_READ, FILE_SHARE_READ);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(TextOf(rt::ReadWholeFile(path)), "picture bytes") << "a reader shares it";
  }
  {
    // A program that writes the file lets others write too: the read asks for read sharing
    // only, so the file does not open and reads as empty.
    const HeldOpen writer(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(writer.IsOpen());
    EXPECT_TRUE(rt::ReadWholeFile(path).empty());
  }
  EXPECT_TRUE(rt::ReadWholeFile(folder.Path()).empty()) << "a folder";
  EXPECT_TRUE(rt::ReadWholeFile(folder.File("missing.bmp")).empty());
  EXPECT_TRUE(rt::ReadWholeFile("").empty());
}

TEST(WriteNewFile, CreatesExclusivelyAndLeavesNothingOnFailure) {
  const TempFolder folder;
  const std::string path = folder.File("1.png");
  EXPECT_EQ(rt::WriteNewFile(path, BytesOf("first")), rt::NewFileResult::Written);
  EXPECT_EQ(rt::WriteNewFile(path, BytesOf("second")), rt::NewFileResult::NameTaken);
  EXPECT_EQ(ReadWholeFile(path), "first");

  ASSERT_NE(::CreateDirectoryA(folder.File("2.png").c_str(), nullptr), FALSE);
  EXPECT_EQ(rt::WriteNewFile(folder.File("2.png"), BytesOf("x")), rt::NewFileResult::NameTaken);

  EXPECT_EQ(rt::WriteNewFile(folder.File("missing\\3.png"), BytesOf("x")),
            rt::NewFileResult::Failed);
  EXPECT_FALSE(rt::FileExists(folder.File("missing")));
  EXPECT_EQ(rt::WriteNewFile("", BytesOf("x")), rt::NewFileResult::Failed);

  EXPECT_EQ(rt::WriteNewFile(folder.File("empty.png"), rt::Bytes{}), rt::NewFileResult::Written);
  EXPECT_EQ(ReadWholeFile(folder.File("empty.png")), "");
}

TEST(FileExists, FilesAndFoldersOfExactlyThatName) {
  const TempFolder folder;
  WriteWholeFile(folder.File("a.jpg"), "x");
  EXPECT_TRUE(rt::FileExists(folder.File("a.jpg")));
  EXPECT_TRUE(rt::FileExists(folder.Path()));
  EXPECT_FALSE(rt::FileExists(folder.File("b.jpg")));
  EXPECT_FALSE(rt::FileExists(""));
}

TEST(FileSearch, FindsEveryFileHiddenOnesTooAndNoFolder) {
  const TempFolder folder;
  for (const char* name : {"a.jpg", "b.png", "c.txt", "hidden.gif"}) {
    WriteWholeFile(folder.File(name), "x");
  }
  ::SetFileAttributesA(folder.File("hidden.gif").c_str(), FILE_ATTRIBUTE_HIDDEN);
  ASSERT_NE(::CreateDirectoryA(folder.File("sub").c_str(), nullptr), FALSE);

  std::vector<std::string> names;
  rt::FileSearch search = nullptr;
  for (std::string name = rt::FileSearchFirst(folder.File("*.*"), search); !name.empty();
       name = rt::FileSearchNext(search)) {
    names.push_back(name);
  }
  EXPECT_EQ(search, nullptr) << "a search that ran to its end is closed";
  EXPECT_THAT(names, UnorderedElementsAre("a.jpg", "b.png", "c.txt", "hidden.gif"));

  const TempFolder empty;
  EXPECT_EQ(rt::FileSearchFirst(empty.File("*.*"), search), "");
  EXPECT_EQ(search, nullptr);
}

// The tests run with LANG=zh_CN.UTF-8, which gives Wine the GBK code page of a Chinese Windows;
// without that locale the double-byte cases here and in the profile table would prove nothing.
TEST(CodePage, IsGbkAsOnAChineseWindows) {
  EXPECT_EQ(::GetACP(), 936U)
      << "generate the zh_CN.UTF-8 locale: localedef -i zh_CN -f UTF-8 zh_CN.UTF-8";
}

TEST(ProgramFolder, SplitsAtTheLastSeparatorThatIsNoTrailByte) {
  if (::GetACP() != 936) {
    GTEST_SKIP() << "needs the GBK code page (936); the test runs with LANG=zh_CN.UTF-8";
  }
  const WorkingFolderGuard guard;
  struct Case {
    std::string programPath;
    std::string folder;
  };
  // 0x81 0x5C is one GBK character whose second byte is the separator's.
  const Case cases[] = {
      {"C:\\Tools\\picbatch.exe", "C:\\Tools"},
      {"C:\\Tools\\\x81\x5Cpicbatch.exe", "C:\\Tools"},
      {"C:\\\x81\x5C\\picbatch.exe", "C:\\\x81\x5C"},
      {"D:\\picbatch.exe", "D:"},
      {"\\\\server\\share\\apps\\picbatch.exe", "\\\\server\\share\\apps"},
      {"picbatch.exe", ""},
  };
  for (const Case& c : cases) {
    std::string folder = "left over";
    ASSERT_TRUE(rt::EnterProgramFolder(c.programPath, folder)) << c.programPath;
    EXPECT_EQ(folder, c.folder) << c.programPath;
  }
}

TEST(ProgramFolder, IsTheRunningProgramsFolderAndBecomesTheWorkingFolder) {
  const WorkingFolderGuard guard;
  std::string folder;
  ASSERT_TRUE(rt::EnterProgramFolder("", folder));
  char path[MAX_PATH] = {};
  ASSERT_GT(::GetModuleFileNameA(nullptr, path, MAX_PATH), 0U);
  const std::string programPath = path;
  EXPECT_EQ(folder, programPath.substr(0, programPath.rfind('\\')));
  EXPECT_EQ(testing_support::WorkingFolder(), folder);
}

}  // namespace

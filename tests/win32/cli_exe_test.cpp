// picbatch-cli.exe under Wine, started as a console program with its output in files: the same
// conversions, failures and exit statuses as on Linux, over the platform's own GDI+.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "support/pictures.h"
#include "support/temp_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::DecodeFile;
using testing_support::PathIn;
using testing_support::ReadWholeFile;
using testing_support::SearchNames;
using testing_support::TempFolder;
using testing_support::WriteBmp24;
using testing_support::WriteWholeFile;

struct CliResult {
  // All bits set, the value kept when the process cannot be started, so such a run is never read
  // as success.
  DWORD exitCode = 0xFFFFFFFF;
  std::string out;
  std::string err;
};

// A file the child writes its standard output or error into.
HANDLE InheritableFile(const std::string& path) {
  SECURITY_ATTRIBUTES inherit{};
  inherit.nLength = sizeof inherit;
  // The handle must be inheritable for the child to receive it through STARTUPINFO, as
  // CreateProcessA is called with inheritance on.
  inherit.bInheritHandle = TRUE;
  // CREATE_ALWAYS empties a file left from before.
  return ::CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

CliResult RunCli(const std::string& arguments, const TempFolder& scratch) {
  // Gives each run its own pair of files, out-1.txt then out-2.txt, so the second run in a test
  // does not overwrite the first's output.
  static int runs = 0;
  ++runs;
  const std::string outPath = scratch.File("out-" + std::to_string(runs) + ".txt");
  const std::string errPath = scratch.File("err-" + std::to_string(runs) + ".txt");
  const HANDLE out = InheritableFile(outPath);
  const HANDLE err = InheritableFile(errPath);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = nullptr;
  startup.hStdOutput = out;
  startup.hStdError = err;
  // Only the program path is quoted; callers quote paths inside `arguments` themselves.
  std::string commandLine = std::string("\"") + PICBATCH_CLI_EXE + "\" " + arguments;
  PROCESS_INFORMATION process{};
  CliResult result;
  // If starting fails, exitCode keeps its initial value and both files are read back empty.
  if (::CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW,
                       nullptr, nullptr, &startup, &process) != FALSE) {
    ::WaitForSingleObject(process.hProcess, INFINITE);
    ::GetExitCodeProcess(process.hProcess, &result.exitCode);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
  }
  ::CloseHandle(out);
  ::CloseHandle(err);
  // Read only after this process closed its handles, once the child has ended.
  result.out = ReadWholeFile(outPath);
  result.err = ReadWholeFile(errPath);
  return result;
}

// b.txt fails in the middle, so the status is 1 while a.bmp and c.bmp still convert; the existing
// 1.png is kept, not overwritten, and the two pictures become 2.png and 3.png in name order.
TEST(CliExeTest, AFolderConvertsInOrderAndTheFailureIsNamed) {
  const TempFolder in;
  const TempFolder out;
  const TempFolder scratch;
  WriteBmp24(in.File("a.bmp"), 5, 4);
  WriteWholeFile(in.File("b.txt"), "no picture");
  WriteBmp24(in.File("c.bmp"), 7, 4);
  WriteWholeFile(out.File("1.png"), "kept");

  const CliResult result =
      RunCli("--json -j 4 -f png -o \"" + out.Path() + "\" \"" + in.Path() + "\"", scratch);

  EXPECT_EQ(result.exitCode, 1U) << result.err;
  EXPECT_THAT(result.err, HasSubstr("b.txt: not a picture, or a damaged one"));
  EXPECT_THAT(SearchNames(PathIn(out.Path(), "*.*")), ElementsAre("1.png", "2.png", "3.png"));
  EXPECT_EQ(ReadWholeFile(out.File("1.png")), "kept");
  EXPECT_EQ(DecodeFile(out.File("2.png")).width, 5U);
  EXPECT_EQ(DecodeFile(out.File("3.png")).width, 7U);
  EXPECT_THAT(result.out,
              HasSubstr("\"status\":\"failed\",\"reason\":\"not a picture, or a damaged one\""));
  EXPECT_THAT(result.out,
              HasSubstr("{\"type\":\"summary\",\"entries\":3,\"converted\":2,\"failed\":1,"));
}

// Status 2 both for a format name the program does not know and for an output folder that does not
// exist.
TEST(CliExeTest, UsageAndSetupErrorsEndWithTwo) {
  const TempFolder scratch;
  const CliResult unknown = RunCli("-f webp -o \"" + scratch.Path() + "\" x.bmp", scratch);
  EXPECT_EQ(unknown.exitCode, 2U);
  EXPECT_THAT(unknown.err, HasSubstr("unknown format 'webp'"));
  const CliResult missing = RunCli("-f png -o \"" + scratch.File("missing") + "\" x.bmp", scratch);
  EXPECT_EQ(missing.exitCode, 2U);
  EXPECT_THAT(missing.err, HasSubstr("does not exist"));
}

}  // namespace

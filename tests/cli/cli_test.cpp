// picbatch-cli as a shell runs it: the real executable in child processes, real files, the real
// configuration file beside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli_process.h"
#include "state/app_state.h"
#include "state/config_file.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testing_support::CliProcess;
using testing_support::CliResult;
using testing_support::DecodeFile;
using testing_support::FolderContents;
using testing_support::MakeFolder;
using testing_support::ReadWholeFile;
using testing_support::SearchNames;
using testing_support::TempFolder;
using testing_support::WriteWholeFile;

namespace fs = std::filesystem;

// Passes the width, cut to a byte, as the last argument, so pictures of different widths differ in
// content too; a converted file's decoded width then tells which input it came from.
void WritePicture(const std::string& path, std::uint32_t width, std::uint32_t height = 3) {
  testing_support::WriteBmp24(path, width, height, static_cast<std::uint8_t>(width));
}

class CliTest : public ::testing::Test {
 protected:
  // Members are set up before this body runs, in declaration order, so `work` exists before the
  // paths built from it. PICBATCH_CLI is the built executable, copied rather than run in place.
  CliTest() {
    // A copy of its own, so that the config.ini beside it is the test's alone.
    fs::create_directory(programFolder);
    fs::copy_file(PICBATCH_CLI, program);
    MakeFolder(in);
    MakeFolder(out);
  }

  CliResult Run(const std::vector<std::string>& arguments) const {
    // The scratch folder holds the files that catch the child's standard output and error.
    return testing_support::RunCli(program, arguments, work.Path());
  }

  // Stores settings as the desktop program does, in the config.ini beside the copy.
  void StoreDesktopSettings(const std::string& saveFolder, int formatCode) const {
    // Points runFolder at the copy's folder, with the trailing slash, before the two stores, so
    // they write the config.ini that the copied program reads at start.
    AppState.runFolder = programFolder + "/";
    StoreSaveFolder(saveFolder);
    StoreFormatCode(formatCode);
  }

  // Must stay the first member: the four paths below call work.File during construction.
  TempFolder work;
  const std::string programFolder = work.File("program");
  const std::string program = programFolder + "/picbatch-cli";
  const std::string in = work.File("in");
  const std::string out = work.File("out");
};

// Exit code 0 means every entry converted, 1 means the run went ahead but some entries failed, and
// 2 means the arguments were refused before anything was converted.
TEST_F(CliTest, ExitStatusAndMessageTellWhatHappened) {
  WritePicture(in + "/a.bmp", 4);
  WriteWholeFile(in + "/notes.txt", "no picture");
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string said;  // on standard error
  };
  // A case with a trailing "\n" in `said` also checks that the message ends its line. An -o that
  // names a file rather than a folder gets the same "does not exist" as a missing folder.
  const Case cases[] = {
      {{"-f", "png", "-o", out, in + "/a.bmp"}, 0, "1 of 1 converted"},
      {{"-f", "png", "-o", out, in + "/a.bmp", in + "/notes.txt", in + "/gone.bmp"},
       1,
       "notes.txt: not a picture, or a damaged one\n"},
      {{"--format=gif", "-o", out, in + "/gone.bmp"}, 1, "gone.bmp: cannot read the file\n"},
      {{"-f", "webp", "-o", out, in + "/a.bmp"}, 2, "unknown format 'webp'"},
      {{"-f", "png", "-o", work.File("missing"), in + "/a.bmp"}, 2, "does not exist"},
      {{"-f", "png", "-o", in + "/a.bmp", in + "/a.bmp"}, 2, "does not exist"},
      {{"-f", "png", in + "/a.bmp"}, 2, "no save folder"},
      {{"-f", "png", "-o", out}, 2, "no picture or folder given"},
      {{"-j", "0", "-o", out, in + "/a.bmp"}, 2, "--jobs takes a whole number"},
      {{"--number-from", "-3", "-o", out, in + "/a.bmp"}, 2, "--number-from takes"},
      {{"--colour", in + "/a.bmp"}, 2, "unknown option --colour"},
  };
  for (const Case& c : cases) {
    const CliResult result = Run(c.arguments);
    // The last argument identifies the failing case in the message.
    EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.back() << "\n" << result.err;
    EXPECT_THAT(result.err, HasSubstr(c.said)) << c.arguments.back();
  }
  const CliResult help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_THAT(help.out, HasSubstr("Usage: picbatch-cli [OPTION]... INPUT..."));
  const CliResult version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_THAT(version.out, HasSubstr("picbatch-cli "));
}

// Stored code 4 gives TIFF output here, and explicit -f and -o options win over both stored
// values.
TEST_F(CliTest, SettingsStoredByTheDesktopProgramServeWhereNoOptionIsGiven) {
  WritePicture(in + "/a.bmp", 7);
  StoreDesktopSettings(out, 4);

  const CliResult stored = Run({in + "/a.bmp"});
  const std::string elsewhere = work.File("elsewhere");
  MakeFolder(elsewhere);
  const CliResult overridden = Run({"-f", "jpg", "-o", elsewhere, in + "/a.bmp"});

  EXPECT_EQ(stored.exitCode, 0) << stored.err;
  // Numbering starts at 1; width 7 shows that the file is the converted a.bmp.
  EXPECT_EQ(DecodeFile(out + "/1.tiff").width, 7U);
  EXPECT_EQ(overridden.exitCode, 0) << overridden.err;
  EXPECT_THAT(SearchNames(elsewhere + "/*.*"), ElementsAre("1.jpg"));

  // A stored code that names no format is no run: the person must choose one.
  StoreDesktopSettings(out, 9);
  const CliResult noFormat = Run({in + "/a.bmp"});
  EXPECT_EQ(noFormat.exitCode, 2);
  // Runs only after the overridden run, so the stored save folder from the first
  // StoreDesktopSettings no longer matters: the bad code alone ends the run with 2.
  EXPECT_THAT(noFormat.err, HasSubstr("format code 9 names no format"));
}

// The folder's entries are numbered in sorted order: ".hidden.bmp" sorts before "b.bmp" because
// '.' comes before 'b'. Every entry takes a number even when it fails, so c.txt leaves the gap at
// 3.
TEST_F(CliTest, AFolderGivesItsFilesSortedTheSameForOneJobAndForEight) {
  WritePicture(in + "/b.bmp", 5);
  WritePicture(in + "/.hidden.bmp", 6);
  WriteWholeFile(in + "/c.txt", "no picture");
  WritePicture(in + "/d.bmp", 8);
  MakeFolder(in + "/sub");
  WritePicture(in + "/sub/a.bmp", 9);
  const std::string one = work.File("one");
  const std::string eight = work.File("eight");
  const std::string deep = work.File("deep");
  for (const std::string& folder : {one, eight, deep}) {
    MakeFolder(folder);
  }

  // Each run exits with 1 because c.txt fails.
  EXPECT_EQ(Run({"-j", "1", "-f", "png", "-o", one, in}).exitCode, 1);
  EXPECT_EQ(Run({"-j", "8", "-f", "png", "-o", eight, in}).exitCode, 1);
  // With -r, sub/a.bmp comes after the top folder's four entries and becomes 5.png.
  EXPECT_EQ(Run({"-r", "-f", "png", "-o", deep, in}).exitCode, 1);

  // .hidden.bmp, b.bmp, c.txt (fails), d.bmp; the subfolder only with --recursive.
  EXPECT_THAT(SearchNames(one + "/*.*"), ElementsAre("1.png", "2.png", "4.png"));
  EXPECT_EQ(DecodeFile(one + "/1.png").width, 6U);
  EXPECT_EQ(DecodeFile(one + "/4.png").width, 8U);
  // Same names and same bytes with eight jobs, so numbers follow input order, not the order in
  // which the jobs finish.
  EXPECT_EQ(FolderContents(eight), FolderContents(one));
  EXPECT_THAT(SearchNames(deep + "/*.*"), ElementsAre("1.png", "2.png", "4.png", "5.png"));
  EXPECT_EQ(DecodeFile(deep + "/5.png").width, 9U);
}

TEST_F(CliTest, JsonReportsEveryEntryAndASummary) {
  WritePicture(in + "/a.bmp", 4);
  WriteWholeFile(in + "/notes.txt", "no picture");

  // --number-from 10 makes the first entry's output 10.png.
  const CliResult result = Run(
      {"--json", "--number-from", "10", "-f", "png", "-o", out, in + "/a.bmp", in + "/notes.txt"});

  EXPECT_EQ(result.exitCode, 1);
  std::vector<QJsonObject> objects;
  std::size_t start = 0;
  // Splits standard output on '\n' and parses each line as its own JSON document; text after the
  // last newline is not read.
  for (std::size_t end = result.out.find('\n'); end != std::string::npos;
       start = end + 1, end = result.out.find('\n', start)) {
    QJsonParseError error{};
    const QJsonDocument line = QJsonDocument::fromJson(
        QByteArray::fromStdString(result.out.substr(start, end - start)), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << result.out;
    objects.push_back(line.object());
  }
  // One object per entry, then the summary as the last line.
  ASSERT_EQ(objects.size(), 3U) << result.out;
  EXPECT_EQ(objects[0]["status"].toString(), "converted");
  EXPECT_EQ(objects[0]["output"].toString().toStdString(), out + "/10.png");
  EXPECT_EQ(objects[0]["input"].toString().toStdString(), in + "/a.bmp");
  // "bytes" must equal the size of the written file.
  EXPECT_EQ(objects[0]["bytes"].toInteger(), static_cast<qint64>(fs::file_size(out + "/10.png")));
  EXPECT_TRUE(objects[0]["reason"].isNull());
  EXPECT_TRUE(objects[0]["milliseconds"].isDouble());
  EXPECT_EQ(objects[1]["status"].toString(), "failed");
  // A failed entry has a null "output" and a "reason" string; a converted one has a null "reason".
  EXPECT_TRUE(objects[1]["output"].isNull());
  EXPECT_EQ(objects[1]["reason"].toString(), "not a picture, or a damaged one");
  EXPECT_EQ(objects[2]["type"].toString(), "summary");
  EXPECT_EQ(objects[2]["converted"].toInt(), 1);
  EXPECT_EQ(objects[2]["failed"].toInt(), 1);
  EXPECT_FALSE(objects[2]["interrupted"].toBool());
}

// Eight inputs, widths 10 to 17, each converted by both processes into the same folder, where
// 3.png already exists.
TEST_F(CliTest, TwoProcessesRacingIntoOneFolderLoseAndReplaceNothing) {
  std::vector<std::string> arguments = {"-j", "2", "-f", "png", "-o", out};
  for (std::uint32_t index = 0; index < 8; ++index) {
    const std::string path = in + "/" + std::to_string(index) + ".bmp";
    // Height 200 instead of the default 3.
    WritePicture(path, 10 + index, 200);
    arguments.push_back(path);
  }
  WriteWholeFile(out + "/3.png", "kept");

  // Both are started before either is waited for, so the two runs overlap.
  CliProcess first(program, arguments, work.Path());
  CliProcess second(program, arguments, work.Path());
  EXPECT_EQ(first.Wait().exitCode, 0);
  EXPECT_EQ(second.Wait().exitCode, 0);

  // The existing 3.png must not be overwritten.
  EXPECT_EQ(ReadWholeFile(out + "/3.png"), "kept");
  std::map<std::uint32_t, int> widths;
  for (const auto& [name, bytes] : FolderContents(out)) {
    if (name != "3.png") {
      // Counts the new files by decoded width: each width twice means 16 distinct files, with no
      // output replacing another.
      ++widths[DecodeFile(out + "/" + name).width];
    }
  }
  std::map<std::uint32_t, int> expected;
  for (std::uint32_t index = 0; index < 8; ++index) {
    expected[10 + index] = 2;
  }
  EXPECT_EQ(widths, expected);
}

TEST_F(CliTest, AnInterruptLeavesOnlyCompleteFiles) {
  const std::string picture = in + "/large.bmp";
  // Large enough that each of the 400 conversions takes real time.
  WritePicture(picture, 1500, 1000);
  std::vector<std::string> arguments = {"-j", "2", "-f", "png", "-o", out};
  // The same picture 400 times, so every complete output must decode to width 1500.
  arguments.insert(arguments.end(), 400, picture);

  CliProcess process(program, arguments, work.Path());
  // Interrupted once it has written something, well before its end.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  // Polls every 5 ms; if two minutes pass with no output, the signal is still sent and the ASSERT
  // below fails.
  while (SearchNames(out + "/*.*").empty() && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  process.Signal(SIGINT);
  const CliResult result = process.Wait();

  // 130 is 128 plus SIGINT's number 2, the status a shell reports for a program ended by Ctrl+C.
  EXPECT_EQ(result.exitCode, 130) << result.err;
  EXPECT_THAT(result.err, HasSubstr("interrupted"));
  const std::vector<std::string> names = SearchNames(out + "/*.*");
  ASSERT_FALSE(names.empty());
  // Fewer than 400 outputs shows that the signal stopped the run early.
  EXPECT_LT(names.size(), 400U);
  for (const std::string& name : names) {
    EXPECT_EQ(DecodeFile(out + "/" + name).width, 1500U) << name;
  }
  // Nothing else is left in the folder: no hidden or temporary file.
  std::size_t everything = 0;
  // directory_iterator lists every entry, whatever its name, so a matching count means no entries
  // exist besides the outputs.
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(out)) {
    ++everything;
  }
  EXPECT_EQ(everything, names.size());
}

}  // namespace

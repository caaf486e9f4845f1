// The conversion engine with real files and real codecs: the order of the commits, the numbering
// whatever the number of threads, the name search, and when an early conversion still holds.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/batch_run.h"
#include "engine/conversion.h"
#include "support/pictures.h"
#include "support/temp_folder.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing_support::FolderContents;
using testing_support::PathIn;
using testing_support::ReadWholeFile;
using testing_support::SearchNames;
using testing_support::TempFolder;
using testing_support::WriteBmp24;
using testing_support::WriteWholeFile;

// The format code handed to RunBatch and Convert; the tests expect it to give names ending in
// .png, and StillCurrent treats code 2 as a different format.
constexpr std::int32_t kPng = 5;

// What the observer saw, in the order entryDone was called: each report's entry index, and either
// the output name relative to the save folder or "failed " followed by the failure's numeric
// reason.
struct Committed {
  std::vector<std::size_t> order;
  std::vector<std::string> outputs;  // the file's name, or the reason's number for a failure
};

// Runs one batch into `out` and fills `committed`. The observer drops the first out.size()+1
// characters of each written path, the folder and one separator, so "/tmp/a/4.png" under "/tmp/a"
// is kept as "4.png".
BatchCounts RunInto(const std::vector<std::string>& inputs, const std::string& out, int threads,
                    std::int64_t firstNumber, Committed& committed) {
  BatchSettings settings;
  settings.saveFolder = out;
  settings.formatCode = kPng;
  settings.firstNumber = firstNumber;
  settings.threads = threads;
  BatchObserver observer;
  observer.entryDone = [&](const EntryReport& report) {
    committed.order.push_back(report.entry);
    committed.outputs.push_back(report.written
                                    ? report.output.substr(out.size() + 1)
                                    : "failed " + std::to_string(static_cast<int>(report.why)));
  };
  return RunBatch(settings, inputs, observer);
}

class EngineTest : public ::testing::Test {
 protected:
  // Pictures of several sizes with failures between them: text, a missing file, a folder.
  std::vector<std::string> MixedInputs() {
    std::vector<std::string> inputs;
    for (std::uint32_t index = 0; index < 9; ++index) {
      const std::string path = in.File("picture" + std::to_string(index) + ".bmp");
      WriteBmp24(path, 3 + index * 37, 2 + index * 11, static_cast<std::uint8_t>(index));
      inputs.push_back(path);
      if (index == 2) {
        WriteWholeFile(in.File("notes.txt"), "not a picture");
        inputs.push_back(in.File("notes.txt"));
      } else if (index == 5) {
        inputs.push_back(in.File("missing.bmp"));
      } else if (index == 7) {
        inputs.push_back(in.Path());
      }
    }
    return inputs;
  }

  TempFolder in;
};

TEST_F(EngineTest, NamesAndContentsAreTheSameForOneThreadAndForEight) {
  const std::vector<std::string> inputs = MixedInputs();
  const TempFolder oneThread;
  const TempFolder eightThreads;
  Committed one;
  Committed eight;

  const BatchCounts countsOne = RunInto(inputs, oneThread.Path(), 1, 1, one);
  const BatchCounts countsEight = RunInto(inputs, eightThreads.Path(), 8, 1, eight);

  const std::string cannotRead =
      "failed " + std::to_string(static_cast<int>(EntryFailure::CannotRead));
  const std::string notAPicture =
      "failed " + std::to_string(static_cast<int>(EntryFailure::NotAPicture));
  // Each entry's number is firstNumber plus its index, so a failed entry still uses one up: 4, 8
  // and 11 are never written. The folder at entry 10 fails as unreadable, just as the missing file
  // does.
  EXPECT_THAT(one.outputs,
              ElementsAre("1.png", "2.png", "3.png", notAPicture, "5.png", "6.png", "7.png",
                          cannotRead, "9.png", "10.png", cannotRead, "12.png"));
  EXPECT_EQ(eight.outputs, one.outputs);
  std::vector<std::size_t> inOrder(inputs.size());
  for (std::size_t entry = 0; entry < inOrder.size(); ++entry) {
    inOrder[entry] = entry;
  }
  // Eight threads still commit strictly in entry order, 0 to 11.
  EXPECT_THAT(eight.order, ElementsAreArray(inOrder));
  EXPECT_EQ(countsOne.converted, 9U);
  EXPECT_EQ(countsEight.failed, 3U);
  EXPECT_FALSE(countsEight.interrupted);
  // Failures write nothing, so each folder holds exactly the nine pictures, and the two folders
  // must match.
  const auto contents = FolderContents(oneThread.Path());
  EXPECT_EQ(contents.size(), 9U);
  EXPECT_EQ(FolderContents(eightThreads.Path()), contents);
  // 12.png comes from entry 11, which is picture 8, whose width is 3 + 8*37 = 299.
  EXPECT_EQ(testing_support::DecodeFile(eightThreads.File("12.png")).width, 3U + 8 * 37);
}

TEST_F(EngineTest, ARepeatRunFillsTheNextFreeNumbersAndReplacesNothing) {
  std::vector<std::string> inputs = MixedInputs();
  // Keeps only pictures 0, 1 and 2, none of them a failure.
  inputs.resize(3);
  const TempFolder out;
  // Taken already: 1 to 3, and 5, which the search must step over without replacing it.
  for (const char* name : {"1.png", "2.png", "3.png", "5.png"}) {
    WriteWholeFile(out.File(name), name);
  }
  Committed first;
  RunInto(inputs, out.Path(), 2, 1, first);
  Committed second;
  RunInto(inputs, out.Path(), 2, 1, second);

  // The first run takes 4, steps over the occupied 5, then takes 6 and 7. The second run starts
  // again from 1 and finds 8, 9 and 10 as the next free names.
  EXPECT_THAT(first.outputs, ElementsAre("4.png", "6.png", "7.png"));
  EXPECT_THAT(second.outputs, ElementsAre("8.png", "9.png", "10.png"));
  for (const char* name : {"1.png", "2.png", "3.png", "5.png"}) {
    EXPECT_EQ(ReadWholeFile(out.File(name)), name);
  }
  // 4.png and 8.png both come from picture 0, so the encoding gives the same bytes on each run.
  EXPECT_EQ(ReadWholeFile(out.File("4.png")), ReadWholeFile(out.File("8.png")));
}

TEST_F(EngineTest, NumberingStartsWhereItIsTold) {
  std::vector<std::string> inputs = MixedInputs();
  inputs.resize(2);
  const TempFolder out;
  Committed committed;
  RunInto(inputs, out.Path(), 2, 1001, committed);
  EXPECT_THAT(committed.outputs, ElementsAre("1001.png", "1002.png"));
}

TEST_F(EngineTest, AnEarlyConversionHoldsOnlyWhileEntryFormatAndFileAreAsTheWorkerFoundThem) {
  const std::string path = in.File("picture.bmp");
  WriteBmp24(path, 20, 10, 1);
  const Conversion early = Convert({path, kPng});
  ASSERT_TRUE(early.converted);

  EXPECT_TRUE(StillCurrent(early, {path, kPng}));
  EXPECT_FALSE(StillCurrent(early, {path, 2}));
  EXPECT_FALSE(StillCurrent(early, {in.File("other.bmp"), kPng}));
  // Any other format code or path, the empty path included, makes the early result stale.
  EXPECT_FALSE(StillCurrent(early, {"", kPng}));

  // Other pixels of the same size: only the file's write tells the difference.
  WriteBmp24(path, 20, 10, 99);
  EXPECT_FALSE(StillCurrent(early, {path, kPng}));
  const Conversion again = Convert({path, kPng});
  EXPECT_TRUE(StillCurrent(again, {path, kPng}));
  EXPECT_NE(again.output, early.output);

  // Once the file is gone the earlier result is stale too. A conversion of the missing file then
  // stays current for as long as the file remains absent.
  std::filesystem::remove(testing_support::FileSystemPath(path));
  EXPECT_FALSE(StillCurrent(again, {path, kPng}));
  const Conversion missing = Convert({path, kPng});
  EXPECT_TRUE(StillCurrent(missing, {path, kPng}));  // still nothing to read
}

}  // namespace

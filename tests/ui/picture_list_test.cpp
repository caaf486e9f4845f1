// The list and save-folder commands, driven through the toolbar with real folders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/person/person.h"
#include "state/app_state.h"
#include "support/events.h"
#include "support/scenario.h"
#include "support/wine.h"
#include "ui/main_window.h"

namespace {

namespace ev = rt::event;

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing_support::ListSnapshot;
using testing_support::MakeFolder;
using testing_support::PathIn;
using testing_support::ReadWholeFile;
using testing_support::RunsUnderWine;
using testing_support::ScenarioTest;
using testing_support::WriteWholeFile;

// The folder's files in the order the platform's file search gives them, each with its folder,
// as an import lists them. Linux sorts them by name, and so does Windows on NTFS; Wine gives
// the order in which the folder holds them, which is no order at all.
std::vector<std::string> InSearchOrder(const std::string& folder) {
  std::vector<std::string> paths;
  for (const std::string& name : testing_support::SearchNames(PathIn(folder, "*.*"))) {
    paths.push_back(PathIn(folder, name));
  }
  if (!RunsUnderWine()) {
    EXPECT_TRUE(std::is_sorted(paths.begin(), paths.end())) << folder;
  }
  return paths;
}

class PictureListTest : public ScenarioTest {
 protected:
  // A folder holding a.jpg, b.png, c.txt, a hidden file and a subfolder with a file in it.
  std::string MixedFolder(std::string_view name) {
    const std::string folder = Folder(name);
    for (const char* file : {"b.png", "a.jpg", "c.txt", ".hidden"}) {
      WriteWholeFile(PathIn(folder, file), "x");
    }
    MakeFolder(PathIn(folder, "sub"));
    WriteWholeFile(PathIn(PathIn(folder, "sub"), "deep.jpg"), "x");
    return folder;
  }
};

TEST_F(PictureListTest, AddingAppendsSelectsAndRemembersTheFileName) {
  const std::string folder = Folder("in");
  const std::string one = PathIn(folder, "one.jpg");
  const std::string two = PathIn(folder, "two.jpg");
  script.Click(工具条1, toolbar::kAddPicture).Cancel();
  LookAtList();
  AddThroughFileDialog({one, two});
  script.SelectRow(列表框1, 0);
  AddThroughFileDialog({one});  // the same path again
  LookAtList();
  script.Click(工具条1, toolbar::kAddPicture).Cancel();
  LookAtList();

  EXPECT_EQ(Run(), 0);

  EXPECT_THAT(listSeen, ElementsAre(ListSnapshot{{}, -1}, ListSnapshot{{one, two, one}, 2},
                                    ListSnapshot{{one, two, one}, 2}));
  // Each opening starts at the file chosen last.
  const std::vector<rt::Event>& journal = rt::person::Journal();
  std::vector<rt::Event> openings;
  for (const rt::Event& step : journal) {
    if (step.kind == rt::EventKind::FileDialogAt) {
      openings.push_back(step);
    }
  }
  EXPECT_THAT(openings,
              ElementsAre(ev::FileDialogAt(""), ev::FileDialogAt(""), ev::FileDialogAt(one),
                          ev::FileDialogAt(two), ev::FileDialogAt(one)));
}

TEST_F(PictureListTest, ImportAddsEveryFileButNoFolderAndSelectsTheLast) {
  const std::string folder = MixedFolder("mixed");
  const std::string empty = Folder("empty");
  const std::string onlyFolders = Folder("folders");
  MakeFolder(PathIn(onlyFolders, "sub"));
  script.Click(工具条1, toolbar::kImportFolder).ChooseFolder(folder);
  LookAtList();
  script.Click(工具条1, toolbar::kImportFolder).ChooseFolder(empty);
  script.Click(工具条1, toolbar::kImportFolder).ChooseFolder(onlyFolders);
  script.Click(工具条1, toolbar::kImportFolder).Cancel();
  LookAtList();

  EXPECT_EQ(Run(), 0);

  const ListSnapshot imported{InSearchOrder(folder), 3};
  EXPECT_THAT(imported.entries,
              ::testing::UnorderedElementsAre(PathIn(folder, ".hidden"), PathIn(folder, "a.jpg"),
                                              PathIn(folder, "b.png"), PathIn(folder, "c.txt")));
  EXPECT_THAT(listSeen, ElementsAre(imported, imported));
  EXPECT_THAT(rt::person::Messages(), IsEmpty());
}

TEST_F(PictureListTest, ImportOfTheRootFolderPutsTwoSeparatorsBeforeEachName) {
  // The root folder keeps its separator ("/", "C:\\"), and the import adds one more.
  const std::string root = testing_support::RootFolderOf(work.Path());
  // Wine's C: drive holds nothing but folders at its root: a file of the test's own, removed
  // at its end, gives the import a name to list there.
  const std::string placed =
      RunsUnderWine() ? PathIn(root, testing_support::CodePageText(
                                         testing_support::FileSystemPath(work.Path()).filename()))
                      : std::string();
  const struct RemovedAtEnd {
    const std::string& path;
    ~RemovedAtEnd() {
      std::error_code ignored;
      std::filesystem::remove(testing_support::FileSystemPath(path), ignored);
    }
  } removePlaced{placed};
  if (!placed.empty()) {
    WriteWholeFile(placed, "x");
  }
  script.Click(工具条1, toolbar::kImportFolder).ChooseFolder(root);
  LookAtList();

  EXPECT_EQ(Run(), 0);

  std::vector<std::string> expected;
  for (const auto& entry :
       std::filesystem::directory_iterator(testing_support::FileSystemPath(root))) {
    if (!entry.is_directory()) {
      expected.push_back(PathIn(root, testing_support::CodePageText(entry.path().filename())));
    }
  }
  ASSERT_EQ(listSeen.size(), 1U);
  std::vector<std::string> listed = listSeen[0].entries;
  if (RunsUnderWine()) {
    // Wine's search gives the folder's own order (see InSearchOrder).
    std::sort(listed.begin(), listed.end());
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listed, expected);
  if (!placed.empty()) {
    EXPECT_THAT(listed, ::testing::Contains(placed));
  }
}

TEST_F(PictureListTest, ImportNestedInAnImportRunsToItsEndFirst) {
  const std::string outer = Folder("outer");
  const std::string inner = Folder("inner");
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
    WriteWholeFile(PathIn(outer, name), "x");
  }
  for (const char* name : {"x.png", "y.png"}) {
    WriteWholeFile(PathIn(inner, name), "x");
  }
  // The inner import is clicked during the outer import's first message step.
  script.Click(工具条1, toolbar::kImportFolder)
      .ChooseFolder(outer)
      .Click(工具条1, toolbar::kImportFolder)
      .ChooseFolder(inner);
  LookAtList();

  EXPECT_EQ(Run(), 0);

  // The outer folder's first file, the inner folder's files, then the outer folder's others.
  const std::vector<std::string> outerFiles = InSearchOrder(outer);
  const std::vector<std::string> innerFiles = InSearchOrder(inner);
  ASSERT_EQ(outerFiles.size(), 3U);
  ASSERT_EQ(innerFiles.size(), 2U);
  EXPECT_THAT(listSeen,
              ElementsAre(ListSnapshot{
                  {outerFiles[0], innerFiles[0], innerFiles[1], outerFiles[1], outerFiles[2]}, 4}));
}

TEST_F(PictureListTest, ClearDuringAnImportRefillsFromTheTop) {
  const std::string folder = Folder("in");
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
    WriteWholeFile(PathIn(folder, name), "x");
  }
  script.Click(工具条1, toolbar::kImportFolder)
      .ChooseFolder(folder)
      .Idle()
      .Click(工具条1, toolbar::kClearPictures);
  LookAtList();

  EXPECT_EQ(Run(), 0);

  // Only what the import added after the clear stays: its last file.
  EXPECT_THAT(listSeen, ElementsAre(ListSnapshot{{InSearchOrder(folder).back()}, 0}));
}

TEST_F(PictureListTest, MainWindowClosedDuringAnImportStopsItAndEndsTheProgram) {
  const std::string folder = Folder("in");
  for (const char* name : {"1.jpg", "2.jpg", "3.jpg"}) {
    WriteWholeFile(PathIn(folder, name), "x");
  }
  script.Click(工具条1, toolbar::kImportFolder).ChooseFolder(folder).Close(MainWindow);

  EXPECT_EQ(Run(), 0);

  const std::vector<rt::Event>& journal = rt::person::Journal();
  EXPECT_EQ(journal.back(), ev::ExitRoutineRuns());
  EXPECT_EQ(journal[journal.size() - 2], ev::LoopEnded());
}

TEST_F(PictureListTest, RemoveTakesTheSelectedEntryAndThenNothing) {
  const std::string folder = Folder("in");
  AddThroughFileDialog({PathIn(folder, "a"), PathIn(folder, "b"), PathIn(folder, "c")});
  script.SelectRow(列表框1, 1).Click(工具条1, toolbar::kRemovePicture);
  LookAtList();
  script.Click(工具条1, toolbar::kRemovePicture);
  LookAtList();
  script.Click(工具条1, toolbar::kClearPictures);
  LookAtList();
  script.Click(工具条1, toolbar::kClearPictures);
  LookAtList();

  EXPECT_EQ(Run(), 0);

  const ListSnapshot twoLeft{{PathIn(folder, "a"), PathIn(folder, "c")}, -1};
  EXPECT_THAT(listSeen, ElementsAre(twoLeft, twoLeft, ListSnapshot{{}, -1}, ListSnapshot{{}, -1}));
}

// A folder whose name holds a line break cannot be stored: the chooser's answer is refused with a
// message, and the save folder and the file stay as they were.
TEST_F(PictureListTest, SaveFolderWithALineBreakIsRefusedAndNothingIsWritten) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows allows no line break in a folder's name, so no chooser gives one";
#endif
  const std::string out = Folder("out");
  const std::string broken = Folder("two\nlines");
  std::vector<std::string> seen;
  script.Click(工具条1, toolbar::kSaveFolder).ChooseFolder(out);
  script.Look([&] { seen.push_back(ReadWholeFile(ConfigPath())); });
  script.Click(工具条1, toolbar::kSaveFolder).ChooseFolder(broken).CloseMessage();
  script.Look([&] {
    seen.push_back(ReadWholeFile(ConfigPath()));
    seen.push_back(AppState.saveFolder);
  });

  EXPECT_EQ(Run(), 0);

  ASSERT_EQ(seen.size(), 3U);
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], out);
  EXPECT_THAT(rt::person::Messages(),
              ElementsAre(rt::person::ShownMessage{
                  "温馨提示!", "目录名称中有换行符, 无法保存, 请另选一个目录."}));
}

TEST_F(PictureListTest, SaveFolderIsStoredAndACancelEmptiesIt) {
  const std::string out = Folder("out");
  std::vector<std::string> stored;
  script.Click(工具条1, toolbar::kSaveFolder).ChooseFolder(out);
  script.Look([&] { stored.push_back(StoredSaveFolder()); });
  script.Click(工具条1, toolbar::kSaveFolder).Cancel();
  script.Look([&] { stored.push_back(StoredSaveFolder()); });

  EXPECT_EQ(Run(), 0);

  EXPECT_THAT(stored, ElementsAre(out, ""));
  EXPECT_THAT(rt::person::Journal(), ::testing::Contains(ev::FolderChooser("请选择图片保存目录:")));
}

}  // namespace

// Files and folders that come from outside the toolbar: named on the command line ("Open with")
// or dropped onto the main window. Each file is added as the add command adds one, each folder
// imported as the import command imports one, in the order given.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/path.h"
#include "runtime/person/person.h"
#include "support/events.h"
#include "support/scenario.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"

namespace {

namespace ev = rt::event;

using ::testing::Contains;
using ::testing::ElementsAre;
using testing_support::ListSnapshot;
using testing_support::ScenarioTest;
using testing_support::WriteWholeFile;

class PathsFromOutsideTest : public ScenarioTest {
 protected:
  std::string In(const std::string& folder, const std::string& name) const {
    return folder + rt::kPathSeparator + name;
  }
  // A folder holding one.bmp and two.bmp, and a subfolder that an import leaves out.
  std::string FolderOfTwo(std::string_view name) const {
    const std::string folder = Folder(name);
    WriteWholeFile(In(folder, "one.bmp"), "x");
    WriteWholeFile(In(folder, "two.bmp"), "x");
    std::filesystem::create_directory(In(folder, "sub"));
    return folder;
  }
  // The folder's files as an import lists them, in the order the file search gives them.
  std::vector<std::string> ImportedFrom(const std::string& folder) const {
    std::vector<std::string> entries;
    for (const std::string& name : testing_support::SearchNames(In(folder, "*.*"))) {
      entries.push_back(In(folder, name));
    }
    return entries;
  }
};

TEST_F(PathsFromOutsideTest, TheCommandLineStartsWithItsFilesAndFoldersInOrder) {
  const std::string in = Folder("in");
  const std::string first = In(in, "first.jpg");
  const std::string last = In(in, "last.png");
  WriteWholeFile(first, "x");
  WriteWholeFile(last, "x");
  const std::string folder = FolderOfTwo("folder");
  // A folder given with a separator at its end is imported as the chooser would give it.
  arguments = {last, folder + rt::kPathSeparator, first};
  LookAtList();

  EXPECT_EQ(Run(), 0);

  std::vector<std::string> expected{last};
  for (const std::string& entry : ImportedFrom(folder)) {
    expected.push_back(entry);
  }
  expected.push_back(first);
  ASSERT_EQ(listSeen.size(), 1U);
  EXPECT_EQ(listSeen[0].entries, expected);
  EXPECT_EQ(listSeen[0].selection, 3);
}

TEST_F(PathsFromOutsideTest, RelativePathsMeanTheFolderTheProgramWasStartedIn) {
  const std::string in = Folder("in");
  WriteWholeFile(In(in, "picture.bmp"), "x");
  const testing_support::WorkingFolderGuard guard;
  std::filesystem::current_path(in);
  arguments = {"picture.bmp"};
  LookAtList();

  EXPECT_EQ(Run(), 0);

  ASSERT_EQ(listSeen.size(), 1U);
  ASSERT_EQ(listSeen[0].entries.size(), 1U);
  EXPECT_TRUE(std::filesystem::equivalent(listSeen[0].entries[0], In(in, "picture.bmp")))
      << listSeen[0].entries[0];
}

TEST_F(PathsFromOutsideTest, DroppedFilesAndFoldersAreAddedAfterWhatIsListed) {
  const std::string in = Folder("in");
  const std::string picked = In(in, "picked.bmp");
  const std::string dropped = In(in, "dropped.bmp");
  WriteWholeFile(picked, "x");
  WriteWholeFile(dropped, "x");
  const std::string folder = FolderOfTwo("folder");
  AddThroughFileDialog({picked});
  script.Drop(MainWindow, {folder, dropped});
  LookAtList();

  EXPECT_EQ(Run(), 0);

  std::vector<std::string> expected{picked};
  for (const std::string& entry : ImportedFrom(folder)) {
    expected.push_back(entry);
  }
  expected.push_back(dropped);
  ASSERT_THAT(listSeen, ElementsAre(ListSnapshot{expected, 3}));
  EXPECT_THAT(rt::person::Journal(), Contains(ev::Drop(2)));
}

TEST_F(PathsFromOutsideTest, ADropDuringARunIsListedButNotConvertedByIt) {
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  StoreSettings(out, 5);
  const std::string first = Picture(in, "first.bmp", 2);
  const std::string second = Picture(in, "second.bmp", 3);
  const std::string late = Picture(in, "late.bmp", 4);
  AddThroughFileDialog({first, second});
  script.Click(工具条1, toolbar::kStartConversion).Drop(MainWindow, {late}).CloseMessage();
  LookAtList();

  EXPECT_EQ(Run(), 0);

  // The run took its entry count before the drop.
  EXPECT_THAT(FileNames(out), ElementsAre("1.png", "2.png"));
  ASSERT_THAT(listSeen, ElementsAre(ListSnapshot{{first, second, late}, 2}));
}

TEST_F(PathsFromOutsideTest, ADropWhileTheSettingsWindowIsOpenIsIgnored) {
  const std::string in = Folder("in");
  WriteWholeFile(In(in, "a.bmp"), "x");
  script.Click(工具条1, toolbar::kSettings)
      .Drop(MainWindow, {In(in, "a.bmp")})
      .Close(SettingsWindow);
  LookAtList();

  EXPECT_EQ(Run(), 0);

  ASSERT_THAT(listSeen, ElementsAre(ListSnapshot{{}, -1}));
  EXPECT_THAT(rt::person::Journal(), Contains(ev::IgnoredDrop(1)));
}

}  // namespace

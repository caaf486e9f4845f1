// The toolbar's dispatch by index and the shell launcher behind the home-page button.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/controls.h"
#include "runtime/person/person.h"
#include "state/app_state.h"
#include "support/events.h"
#include "support/pictures.h"
#include "support/scenario.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"
#include "ui/shell_run.h"

namespace {

namespace ev = rt::event;

using rt::person::ShellCall;
using ::testing::ElementsAre;
using testing_support::ScenarioTest;

// Adds nothing to ScenarioTest; it only groups the toolbar tests under one name.
class ToolbarTest : public ScenarioTest {};

// Calls the handler directly with indexes that have no command, and checks that the journal does
// not grow across those calls and that no message is shown.
TEST_F(ToolbarTest, IndexesWithoutACommandDoNothing) {
  std::size_t journalBefore = 0;
  std::size_t journalAfter = 0;
  script.Do([&] {
    journalBefore = rt::person::Journal().size();
    // 0, 5, 9 and 11 are the indexes the parameterized test below also treats as having no
    // clickable button; -1 lies below every index.
    for (const int index : {0, 5, 9, 11, -1}) {
      OnToolbarClick(index);
    }
    journalAfter = rt::person::Journal().size();
  });
  // Separators cannot be clicked at all.
  script.Click(工具条1, 5).Click(工具条1, 0);

  EXPECT_EQ(Run(), 0);

  EXPECT_EQ(journalAfter, journalBefore);
  // A click on 5 through the toolbar itself is journaled as an ignored click rather than reaching
  // the handler.
  EXPECT_THAT(rt::person::Journal(), ::testing::Contains(ev::IgnoredClick(5)));
  EXPECT_TRUE(rt::person::Messages().empty());
}

TEST_F(ToolbarTest, HomePageButtonOpensTheHomePageThroughTheShell) {
  script.Click(工具条1, toolbar::kHomePage);
  EXPECT_EQ(Run(), 0);
  // ElementsAre demands exactly one shell call, equal field by field to this one, empty fields
  // included.
  EXPECT_THAT(rt::person::ShellCalls(),
              ElementsAre(ShellCall{0, "open", "http://example.com/?vod_eredu", "", "", 1}));
  EXPECT_TRUE(rt::person::Messages().empty());
}

// The home-page click is scripted after the start click and before the end message is closed, so
// it lands while the run is going on; format 1 makes the outputs .bmp files, and both of them
// existing shows the run was not cut short.
TEST_F(ToolbarTest, HomePageDuringARunLeavesTheRunGoingOn) {
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  StoreSettings(out, 1);
  AddThroughFileDialog({Picture(in, "a.bmp", 2), Picture(in, "b.bmp", 3)});
  script.Click(工具条1, toolbar::kStartConversion)
      .Click(工具条1, toolbar::kHomePage)
      .CloseMessage();

  EXPECT_EQ(Run(), 0);

  EXPECT_EQ(rt::person::ShellCalls().size(), 1U);
  EXPECT_THAT(FileNames(out), ElementsAre("1.bmp", "2.bmp"));
}

// Each toolbar index, written as the number it is rather than through the named constants the
// program uses, runs exactly its own command: what the command shows and changes is seen, and
// nothing else changes. Two indexes swapped, or a separator wired to a quiet command, fails here.
struct IndexCase {
  // The toolbar index under test, 0 to 11.
  int index;
  std::vector<std::string> shown;  // the dialogs, windows and messages the click brings up
};

// Lets gtest name a failing case by its index instead of dumping the struct's bytes.
void PrintTo(const IndexCase& c, std::ostream* out) {
  *out << "index " << c.index;
}

// What a click may change, and what it showed.
struct Effects {
  std::vector<std::string> list;
  // -1 stands for no selected entry, as the expectations for indexes 3 and 4 set it.
  int selection = -1;
  std::string saveFolder;
  int formatCode = 0;
  // The whole text of the config file, so any write to it counts as a change.
  std::string config;
  std::vector<std::string> written;
  std::vector<std::string> shown;
  // Only the count is compared; what was opened is checked through `shown`.
  std::size_t shellCalls = 0;
  // The defaulted comparison makes the EXPECT_EQ below compare every field, so any change a
  // command should not make fails the case.
  friend bool operator==(const Effects&, const Effects&) = default;
};

void PrintTo(const Effects& effects, std::ostream* out) {
  *out << "list " << ::testing::PrintToString(effects.list) << " selection " << effects.selection
       << " folder " << effects.saveFolder << " format " << effects.formatCode << " written "
       << ::testing::PrintToString(effects.written) << " shown "
       << ::testing::PrintToString(effects.shown) << " shell " << effects.shellCalls;
}

// The steps of the journal that show a command at work, as short lines.
std::vector<std::string> ShownBetween(const std::vector<rt::Event>& journal, std::string_view from,
                                      std::string_view to) {
  std::vector<std::string> shown;
  // A Note whose text is `from` opens the window and one whose text is `to` closes it; any other
  // note leaves it as it is, and notes are never reported. For notes "clicked", "x", "done",
  // inside becomes true, stays true, then turns false.
  bool inside = false;
  for (const rt::Event& step : journal) {
    if (step.kind == rt::EventKind::Note) {
      inside = step.text == from ? true : step.text == to ? false : inside;
      continue;
    }
    if (!inside) {
      continue;
    }
    // Only these five kinds of step become lines; every other kind is dropped.
    switch (step.kind) {
      case rt::EventKind::FileDialogAt:
        shown.push_back("file dialog");
        break;
      case rt::EventKind::FolderChooser:
        shown.push_back("folder chooser " + step.text);
        break;
      case rt::EventKind::Create:
        shown.push_back("window " + step.text);
        break;
      case rt::EventKind::Message:
        shown.push_back("message " + step.text);
        break;
      case rt::EventKind::Shell:
        shown.push_back("shell " + step.text);
        break;
      default:
        break;
    }
  }
  return shown;
}

class ToolbarIndexTest : public ScenarioTest, public ::testing::WithParamInterface<IndexCase> {
 protected:
  // Reads the list's entries and selection, the app state's folder and format, the config text,
  // the file names in `out` and the shell call count; `shown` stays empty, as it is filled from
  // the journal after the run.
  Effects Observe(const std::string& out) const {
    Effects effects;
    for (int position = 0; position < rt::ListCount(列表框1); ++position) {
      effects.list.push_back(rt::ListText(列表框1, position));
    }
    effects.selection = rt::ListSelection(列表框1);
    effects.saveFolder = AppState.saveFolder;
    effects.formatCode = AppState.formatCode;
    effects.config = testing_support::ReadWholeFile(ConfigPath());
    effects.written = FileNames(out);
    effects.shellCalls = rt::person::ShellCalls().size();
    return effects;
  }
};

TEST_P(ToolbarIndexTest, ClickRunsExactlyItsCommand) {
  const int index = GetParam().index;
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  const std::string first = Picture(in, "first.bmp", 2);
  const std::string second = Picture(in, "second.bmp", 3);
  const std::string third = Picture(in, "third.bmp", 4);
  StoreSettings(out, 5);
  AddThroughFileDialog({first, second});
  Effects before;
  Effects after;
  script.Look([&] { before = Observe(out); });
  // This note and the one after the click bound what ShownBetween collects, so the file dialog of
  // the setup above is not counted.
  script.Do([] { rt::person::Note("clicked"); });
  // These four have no clickable button, as the ignored clicks in the test above show, so the
  // handler is called directly.
  if (index == 0 || index == 5 || index == 9 || index == 11) {
    script.Do([index] { OnToolbarClick(index); });  // no button to click: the handler's answer
  } else {
    script.Click(工具条1, index);
  }
  // Each command that opens something gets the answer that ends it; index 8 picks `out`, the
  // folder already stored, so the save folder and the config stay as they were.
  switch (index) {
    case 1:
      script.ChooseFile(third);
      break;
    case 2:
      script.Cancel();
      break;
    case 6:
      script.CloseMessage();
      break;
    case 7:
      script.Close(SettingsWindow);
      break;
    case 8:
      script.ChooseFolder(out);
      break;
    default:
      break;
  }
  script.Do([] { rt::person::Note("done"); });
  script.Look([&] { after = Observe(out); });

  EXPECT_EQ(Run(), 0);

  after.shown = ShownBetween(rt::person::Journal(), "clicked", "done");
  Effects expected = before;
  expected.shown = GetParam().shown;
  // Only these indexes change state: 1 appends the third picture and selects it at position 2, 3
  // leaves just the first entry with no selection, 4 empties the list, 6 writes both pictures as
  // png under the stored format 5, and 10 makes one shell call.
  switch (index) {
    case 1:
      expected.list.push_back(third);
      expected.selection = 2;
      break;
    case 3:
      expected.list = {first};
      expected.selection = -1;
      break;
    case 4:
      expected.list.clear();
      expected.selection = -1;
      break;
    case 6:
      expected.written = {"1.png", "2.png"};
      break;
    case 10:
      expected.shellCalls = 1;
      break;
    default:
      break;
  }
  EXPECT_EQ(after, expected);
}

INSTANTIATE_TEST_SUITE_P(
    LiteralIndexes, ToolbarIndexTest,
    ::testing::Values(IndexCase{0, {}}, IndexCase{1, {"file dialog"}},
                      IndexCase{2, {"folder chooser 请选择图片目录:"}}, IndexCase{3, {}},
                      IndexCase{4, {}}, IndexCase{5, {}}, IndexCase{6, {"message 图片转换完毕!"}},
                      IndexCase{7, {"window SettingsWindow"}},
                      IndexCase{8, {"folder chooser 请选择图片保存目录:"}}, IndexCase{9, {}},
                      IndexCase{10, {"shell http://example.com/?vod_eredu"}}, IndexCase{11, {}}),
    [](const ::testing::TestParamInfo<IndexCase>& param) {
      // Names the cases Index0 to Index11, so a failure names its index.
      return "Index" + std::to_string(param.param.index);
    });

TEST(ShellRun, OperationNumbersBecomeTheShellsOperationTexts) {
  struct Case {
    int operation;
    const char* text;
  };
  // 1 to 5 map to the five texts; 0, -1 and 6, outside that range, all fall back to "open".
  const Case cases[] = {{1, "edit"},  {2, "explore"}, {3, "find"},  {4, "open"},
                        {5, "print"}, {0, "open"},    {-1, "open"}, {6, "open"}};
  for (const Case& c : cases) {
    EXPECT_EQ(ShellOperationText(c.operation), c.text) << c.operation;
  }
}

}  // namespace

// The main window's title shows how far a run is, and is plain again once the run has ended.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/gui.h"
#include "support/scenario.h"
#include "ui/main_window.h"

namespace {

using ::testing::ElementsAre;
using testing_support::ScenarioTest;

const std::string kTitle = "墨岚图片格式批量转换器";

class RunProgressTest : public ScenarioTest {
 protected:
  void LookAtTitle() { titles.push_back(rt::WindowTitle(MainWindow)); }
  std::vector<std::string> titles;
};

TEST_F(RunProgressTest, TheTitleCountsTheEntriesAndIsPlainAtTheEnd) {
  const std::string in = Folder("in");
  StoreSettings(Folder("out"), 5);
  AddThroughFileDialog({Picture(in, "a.bmp", 2), Picture(in, "b.bmp", 3), Picture(in, "c.bmp", 4)});
  script.Look([this] { LookAtTitle(); });
  script.Click(工具条1, toolbar::kStartConversion);
  // One action arrives at each entry's message step, then at the end message.
  for (int entry = 0; entry < 3; ++entry) {
    script.Do([this] { LookAtTitle(); });
  }
  script.Look([this] { LookAtTitle(); }).CloseMessage();

  EXPECT_EQ(Run(), 0);

  EXPECT_THAT(titles,
              ElementsAre(kTitle, kTitle + " — 1/3", kTitle + " — 2/3", kTitle + " — 3/3", kTitle));
}

TEST_F(RunProgressTest, ANestedRunCountsItsOwnEntriesAndTheOuterRunGoesOnCounting) {
  const std::string in = Folder("in");
  StoreSettings(Folder("out"), 5);
  AddThroughFileDialog({Picture(in, "a.bmp", 2), Picture(in, "b.bmp", 3)});
  script.Click(工具条1, toolbar::kStartConversion)
      .Click(工具条1, toolbar::kStartConversion)  // a second run inside the first's message step
      .Do([this] { LookAtTitle(); })
      .Do([this] { LookAtTitle(); })
      .Look([this] { LookAtTitle(); })
      .CloseMessage()
      .Do([this] { LookAtTitle(); })
      .Look([this] { LookAtTitle(); })
      .CloseMessage();

  EXPECT_EQ(Run(), 0);

  // The inner run ends with the plain title; the outer run then shows its own second entry, and
  // ends plain too.
  ASSERT_EQ(titles.size(), 5U);
  EXPECT_EQ(titles[0], kTitle + " — 1/2");
  const auto innerEnd = std::find(titles.begin(), titles.end(), kTitle);
  ASSERT_NE(innerEnd, titles.end());
  ASSERT_NE(innerEnd + 1, titles.end());
  EXPECT_EQ(*(innerEnd + 1), kTitle + " — 2/2");
  EXPECT_EQ(titles.back(), kTitle);
}

}  // namespace

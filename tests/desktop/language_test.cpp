// One language on screen: under a Chinese locale the standard dialogs speak Chinese too, and a
// message box is wide enough for its title. Each test runs in a process of its own, so the locale
// set here is the one Qt starts with.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <cstdlib>
#include <string>

#include "support/scenario.h"
#include "ui/main_window.h"

namespace {

using testing_support::ScenarioTest;

class LanguageTest : public ScenarioTest {
 protected:
  // What the end message's box showed: its OK button's text, and whether its title fits.
  void LookAtTheEndMessage() {
    script.Look([this] {
      auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      okText = box->button(QMessageBox::Ok)->text().remove('&').toStdString();
      titleFits = box->width() > box->fontMetrics().horizontalAdvance(box->windowTitle()) + 100;
    });
  }
  // A run of an empty list under `locale`, looking at its end message.
  void RunToTheEndMessageUnder(const char* locale, const char* language) {
    ::setenv("LC_ALL", locale, 1);
    ::setenv("LANGUAGE", language, 1);
    StoreSettings(Folder("out"), 5);
    script.Click(工具条1, toolbar::kStartConversion);
    LookAtTheEndMessage();
    script.CloseMessage();
    EXPECT_EQ(Run(), 0);
  }
  std::string okText;
  bool titleFits = false;
};

TEST_F(LanguageTest, UnderAChineseLocaleTheMessageBoxSaysOkInChinese) {
  RunToTheEndMessageUnder("zh_CN.UTF-8", "zh_CN");
  EXPECT_EQ(okText, "确定");
  EXPECT_TRUE(titleFits);
}

TEST_F(LanguageTest, UnderAnEnglishLocaleQtsOwnTextsStayEnglish) {
  RunToTheEndMessageUnder("C.UTF-8", "en");
  EXPECT_EQ(okText, "OK");
  EXPECT_TRUE(titleFits);
}

}  // namespace

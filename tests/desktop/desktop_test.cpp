// The program in real Qt widgets on an offscreen screen: a whole conversion, the window's layout
// and screenshots of what the user sees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "runtime/person/person.h"
#include "state/app_state.h"
#include "support/events.h"
#include "support/pictures.h"
#include "support/scenario.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"

namespace {

namespace ev = rt::event;

using ::testing::ElementsAre;
using testing_support::Decode;
using testing_support::DecodeFile;
using testing_support::ScenarioTest;

QWidget* TopLevelTitled(const char* title) {
  // Returns the first visible top-level widget whose title matches exactly, or nullptr when none
  // does.
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title)) {
      return widget;
    }
  }
  return nullptr;
}

// Saves what the window and the pop-ups above it show, as one picture in the build folder.
bool SaveScreenshot(const std::vector<QWidget*>& windows, const char* name) {
  // The area is the union of the frame rectangles. grab() copies only the client area, drawn at
  // geometry's top-left, so frame borders and any gaps between the windows stay black.
  QRect area;
  for (const QWidget* window : windows) {
    area = area.united(window->frameGeometry());
  }
  QPixmap canvas(area.size());
  canvas.fill(Qt::black);
  QPainter painter(&canvas);
  for (QWidget* window : windows) {
    painter.drawPixmap(window->geometry().topLeft() - area.topLeft(), window->grab());
  }
  painter.end();
  QDir().mkpath(PICBATCH_SCREENSHOTS);
  // False when the PNG cannot be written; mkpath creates the screenshots folder first.
  return canvas.save(QString(PICBATCH_SCREENSHOTS) + "/" + name + ".png");
}

class DesktopTest : public ScenarioTest {};

// Adds two pictures, chooses the save folder, picks entry 4 of 组合框1 in the settings, starts the
// conversion and dismisses the end message.
TEST_F(DesktopTest, ConvertsTwoPicturesToPngEndToEnd) {
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  const std::vector<std::string> pictures = {Picture(in, "first.bmp", 5, 10),
                                             Picture(in, "second.bmp", 7, 80)};
  AddThroughFileDialog(pictures);
  script.Click(工具条1, toolbar::kSaveFolder).ChooseFolder(out);
  script.Click(工具条1, toolbar::kSettings).Pick(组合框1, 4).Close(SettingsWindow);
  script.Click(工具条1, toolbar::kStartConversion).CloseMessage();

  EXPECT_EQ(Run(), 0);

  // Outputs are numbered from 1 in list order; the pixels must match the decoded source BMPs
  // exactly.
  EXPECT_THAT(FileNames(out), ElementsAre("1.png", "2.png"));
  for (std::size_t entry = 0; entry < pictures.size(); ++entry) {
    const testing_support::Decoded expected = DecodeFile(pictures[entry]);
    const testing_support::Decoded converted =
        DecodeFile(out + "/" + std::to_string(entry + 1) + ".png");
    ASSERT_GT(expected.width, 0U);
    EXPECT_EQ(converted.width, expected.width);
    EXPECT_EQ(converted.height, expected.height);
    EXPECT_EQ(converted.pixels, expected.pixels) << entry;
  }
  EXPECT_EQ(StoredSaveFolder(), out);
  // Picking entry 4 stores the code "5", as this test expects.
  EXPECT_EQ(StoredFormatCode(), "5");
  // Exactly one message is shown: the end message, with no error before it.
  EXPECT_THAT(rt::person::Messages(),
              ElementsAre(rt::person::ShownMessage{"信息：", "图片转换完毕!"}));
}

TEST_F(DesktopTest, ToolbarFitsOneRowAboveTheListAndChineseHasAFont) {
  bool chineseFont = false;
  QRect toolbarArea;
  QRect listArea;
  std::vector<QRect> buttons;
  // Look runs while the program's window is up; results go into the captured locals and are
  // checked after Run. An ASSERT in the lambda ends only the lambda.
  script.Look([&] {
    chineseFont = !QFontDatabase::families(QFontDatabase::SimplifiedChinese).isEmpty();
    QWidget* const window = TopLevelTitled("墨岚图片格式批量转换器");
    ASSERT_NE(window, nullptr);
    listArea = window->findChild<QListWidget*>()->geometry();
    for (const QToolButton* button : window->findChildren<QToolButton*>()) {
      buttons.push_back(button->geometry());
      toolbarArea = toolbarArea.united(button->geometry());
    }
  });

  EXPECT_EQ(Run(), 0);

  EXPECT_TRUE(chineseFont) << "captions would show as boxes";
  // The list's fixed place: the toolbar takes the top 56 pixels of a 472-pixel-wide window.
  EXPECT_EQ(listArea, QRect(0, 56, 472, 240));
  ASSERT_EQ(buttons.size(), 8U);
  for (const QRect& button : buttons) {
    EXPECT_EQ(button.top(), buttons.front().top()) << "all buttons in one row";
  }
  // The union of all buttons must end above the list and within the window's width.
  EXPECT_LE(toolbarArea.bottom(), listArea.top());
  EXPECT_LE(toolbarArea.right(), 472);
}

TEST_F(DesktopTest, ScreenshotsOfTheMainWindowTheSettingsAndTheEndMessage) {
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  // Saving to `out` with code 5, stored before the program starts, so the run needs no folder or
  // settings choice.
  StoreSettings(out, 5);
  // One name in Chinese shows how the list draws non-Latin text.
  AddThroughFileDialog({Picture(in, "holiday-beach.bmp", 4), Picture(in, "家庭照片.bmp", 5),
                        Picture(in, "scan-0042.bmp", 6)});
  std::vector<std::string> saved;
  script.Look([&] {
    if (SaveScreenshot({TopLevelTitled("墨岚图片格式批量转换器")}, "main-window")) {
      saved.push_back("main-window");
    }
  });
  script.Click(工具条1, toolbar::kSettings);
  script.Look([&] {
    QWidget* const settings = TopLevelTitled("转换设置");
    ASSERT_NE(settings, nullptr);
    auto* const formats = settings->findChild<QComboBox*>();
    // The popup is a separate window; processEvents lets it appear before it is grabbed together
    // with the settings window.
    formats->showPopup();
    QApplication::processEvents();
    if (SaveScreenshot({settings, formats->view()->window()}, "settings-window")) {
      saved.push_back("settings-window");
    }
    // Closed again so that the following script step can close the settings window.
    formats->hidePopup();
  });
  script.Close(SettingsWindow);
  script.Click(工具条1, toolbar::kStartConversion);
  script.Look([&] {
    // The end message is the modal box shown once the conversion ends.
    if (SaveScreenshot({QApplication::activeModalWidget()}, "end-message")) {
      saved.push_back("end-message");
    }
  });
  script.CloseMessage();

  EXPECT_EQ(Run(), 0);

  // Each shot must have been written, and each must be larger than 100 by 50 pixels.
  EXPECT_THAT(saved, ElementsAre("main-window", "settings-window", "end-message"));
  for (const std::string& name : saved) {
    const testing_support::Decoded shot =
        DecodeFile(std::string(PICBATCH_SCREENSHOTS) + "/" + name + ".png");
    EXPECT_GT(shot.width, 100U) << name;
    EXPECT_GT(shot.height, 50U) << name;
  }
}

// The end messages of runs that did not write everything, as the person sees them: the whole
// text in the box, the box on the screen.
TEST_F(DesktopTest, ScreenshotsOfTheEndMessagesOfRunsThatFailed) {
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  testing_support::WriteWholeFile(in + "/notes.txt", "not a picture");
  StoreSettings(out, 5);
  AddThroughFileDialog(
      {Picture(in, "holiday-beach.bmp", 4), in + "/notes.txt", in + "/deleted.bmp"});
  std::vector<std::string> shown;
  // Records the box's text, checks that its whole frame lies on the screen and saves its
  // screenshot.
  const auto keep = [&](const char* name) {
    auto* const box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shown.push_back(box->text().toStdString());
    EXPECT_TRUE(box->screen()->geometry().contains(box->frameGeometry())) << name;
    EXPECT_TRUE(SaveScreenshot({box}, name)) << name;
  };
  script.Click(工具条1, toolbar::kStartConversion).Look([&] { keep("end-message-failures"); });
  script.CloseMessage();
  // A second run without a save folder: the chooser is cancelled.
  script.Click(工具条1, toolbar::kSaveFolder).Cancel();
  // Here a message is closed and a cancel is answered before the end message that keep records.
  script.Click(工具条1, toolbar::kStartConversion).CloseMessage().Cancel();
  script.Look([&] { keep("end-message-no-save-folder"); });
  script.CloseMessage();

  EXPECT_EQ(Run(), 0);

  // Failures are listed with their place in the list and their full path; the second run produces
  // only the no-save-folder text.
  EXPECT_THAT(shown, ElementsAre("转换了 1 张图片, 2 张失败:\n第 2 张 " + in +
                                     "/notes.txt: 不是图片或图片已损坏\n第 3 张 " + in +
                                     "/deleted.bmp: 无法读取文件",
                                 "没有选择图片保存目录, 未转换任何图片."));
  // Only the first run wrote anything, and its one picture took number 1.
  EXPECT_THAT(FileNames(out), ElementsAre("1.png"));
}

// The dialogs answered with the keyboard, as a user answers them, not through the script's
// shortcut: each must be enabled and take the keys while the windows behind it are disabled.
TEST_F(DesktopTest, DialogsTakeTheUsersTyping) {
  const std::string in = Folder("in");
  const std::string out = Folder("out");
  const std::string picture = Picture(in, "typed.bmp", 3);
  std::vector<bool> dialogsEnabled;
  // Presses the dialog's accepting button, which does nothing while the dialog is disabled.
  const auto accept = [&](QWidget* dialog) {
    const QDialogButtonBox* const buttons = dialog->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    QAbstractButton* const button = buttons->buttons().front();
    ASSERT_EQ(buttons->buttonRole(button), QDialogButtonBox::AcceptRole);
    button->click();
  };
  const auto pickFile = [&](const QString& path) {
    auto* const dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    dialogsEnabled.push_back(dialog->isEnabled());
    // Selects the path in the dialog, with no typing, before accepting.
    dialog->selectFile(path);
    accept(dialog);
  };
  const auto typeFolder = [&](const QString& folder) {
    QWidget* const dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    dialogsEnabled.push_back(dialog->isEnabled());
    QLineEdit* const field = dialog->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    // selectAll makes the typed text replace what the field already holds instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, folder);
    accept(dialog);
  };
  script.Click(工具条1, toolbar::kAddPicture).Look([&] {
    pickFile(QString::fromStdString(picture));
  });
  script.Click(工具条1, toolbar::kSaveFolder).Look([&] {
    // The trailing slash is typed on purpose: StoredSaveFolder later equals `out` without it.
    typeFolder(QString::fromStdString(out + "/"));
  });
  script.Click(工具条1, toolbar::kStartConversion).Look([&] {
    QWidget* const box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    dialogsEnabled.push_back(box->isEnabled());
    // Return must dismiss the end message, which is possible only while the box takes keys.
    QTest::keyClick(box, Qt::Key_Return);
  });
  LookAtList();

  EXPECT_EQ(Run(), 0);

  EXPECT_THAT(dialogsEnabled, ElementsAre(true, true, true));
  EXPECT_THAT(listSeen, ElementsAre(testing_support::ListSnapshot{{picture}, 0}));
  EXPECT_EQ(StoredSaveFolder(), out);
  // No format is picked in this test, and the single output comes out as GIF.
  EXPECT_THAT(FileNames(out), ElementsAre("1.gif"));
}

TEST_F(DesktopTest, EscClosesTheSettingsWindowWithoutAPickAndTheMainWindowWithTheProgram) {
  const auto pressEsc = [](const char* title, auto findFocus) {
    QWidget* const window = TopLevelTitled(title);
    ASSERT_NE(window, nullptr);
    QWidget* const target = findFocus(window);
    ASSERT_NE(target, nullptr);
    // The key goes to whatever has the focus, so the target is focused before Esc is sent.
    target->setFocus();
    QTest::keyClick(target, Qt::Key_Escape);
  };
  script.Click(工具条1, toolbar::kSettings);
  // Esc while the drop-down has the focus.
  script.Look([&] {
    pressEsc("转换设置", [](QWidget* window) { return window->findChild<QComboBox*>(); });
  });
  // Esc while the picture list has the focus.
  script.Look([&] {
    pressEsc("墨岚图片格式批量转换器",
             [](QWidget* window) { return window->findChild<QListWidget*>(); });
  });

  EXPECT_EQ(Run(), 0);

  const std::vector<rt::Event>& journal = rt::person::Journal();
  // Both windows were destroyed: Esc closed the settings window and then the main window together
  // with the program.
  EXPECT_THAT(journal, ::testing::Contains(ev::Destroy("SettingsWindow")));
  EXPECT_THAT(journal, ::testing::Contains(ev::Destroy("MainWindow")));
  // Nothing was converted or chosen, so no config file was written.
  EXPECT_FALSE(testing_support::Exists(ConfigPath()));
}

}  // namespace

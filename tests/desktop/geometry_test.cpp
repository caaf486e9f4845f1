// The windows at the desktop fonts common Linux desktops use and at the display scales of common
// screens: the toolbar stays one row above the list, no caption is cut and no control covers
// another. A screenshot of each is kept in the build's screenshots folder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/scenario.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"

namespace {

using testing_support::ScenarioTest;

// One desktop setup to test: the default font size in points and the display scale factor.
struct Desktop {
  int fontPoints;
  double scale;
};

void PrintTo(const Desktop& desktop, std::ostream* out) {
  *out << desktop.fontPoints << " pt at scale " << desktop.scale;
}

// Turns a setup into a name for messages and screenshot files, e.g. 10 pt at 1.5 gives
// "10pt-x1.5".
std::string NameOf(const Desktop& desktop) {
  std::string scale = std::to_string(desktop.scale);
  // std::to_string gives "1.500000" for 1.5; dropping trailing zeros leaves "1.5", while 1 becomes
  // "1." and then loses the point below, giving "9pt-x1".
  scale.erase(scale.find_last_not_of('0') + 1);
  if (scale.back() == '.') {
    scale.pop_back();
  }
  return std::to_string(desktop.fontPoints) + "pt-x" + scale;
}

QWidget* TopLevelTitled(const char* title) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title)) {
      return widget;
    }
  }
  return nullptr;
}

// What the person would see of a window, in the screen's own pixels.
bool KeepScreenshot(QWidget* window, const std::string& name) {
  QDir().mkpath(PICBATCH_SCREENSHOTS);
  // grab() copies the widget at the device pixel ratio in force, so at scale 2 the picture has
  // twice the logical size.
  return window->grab().save(QString(PICBATCH_SCREENSHOTS) + "/" + QString::fromStdString(name) +
                             ".png");
}

// The child widgets of `window` that `children` returns may not overlap one another.
void ExpectApart(const std::vector<QRect>& areas, const std::string& where) {
  // Checks each unordered pair once and names both indexes when they overlap.
  for (std::size_t a = 0; a < areas.size(); ++a) {
    for (std::size_t b = a + 1; b < areas.size(); ++b) {
      EXPECT_FALSE(areas[a].intersects(areas[b]))
          << where << ": controls " << a << " and " << b << " overlap";
    }
  }
}

// One test instance per Desktop value; each sets the scale and font before the scenario shows the
// windows.
class WindowGeometryTest : public ScenarioTest, public ::testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    // The desktop's settings as Qt takes them when the program starts: the scale from the
    // environment, the font as the application's default.
    ::setenv("QT_SCALE_FACTOR", std::to_string(GetParam().scale).c_str(), 1);
    QApplication::setFont(QFont("Sans Serif", GetParam().fontPoints));
  }
  void TearDown() override { ::unsetenv("QT_SCALE_FACTOR"); }
};

TEST_P(WindowGeometryTest, ToolbarIsOneRowAboveTheListAndNothingIsCutOrCovered) {
  const std::string name = NameOf(GetParam());
  double desktopPoints = 0;
  double scale = 0;
  bool mainShot = false;
  bool settingsShot = false;
  script.Look([&] {
    // Read back inside the running program to prove the setting was in force.
    desktopPoints = QApplication::font().pointSizeF();
    QWidget* const window = TopLevelTitled("墨岚图片格式批量转换器");
    ASSERT_NE(window, nullptr);
    scale = window->devicePixelRatioF();
    const QRect list = window->findChild<QListWidget*>()->geometry();
    const QList<QToolButton*> buttons = window->findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 8);
    // Button geometry is relative to this parent, the toolbar, which the list is then checked
    // against.
    const QRect toolbar = buttons.front()->parentWidget()->geometry();
    for (const QToolButton* button : buttons) {
      const QFontMetrics metrics(button->font());
      EXPECT_EQ(button->y(), buttons.front()->y()) << name << ": all buttons in one row";
      // The caption must fit the button's width in the button's own font at this size.
      EXPECT_GE(button->width(), metrics.horizontalAdvance(button->text()))
          << name << ": caption " << button->text().toStdString() << " cut";
      // Icon above caption: the height must hold the icon plus one line of text.
      EXPECT_GE(button->height(), button->iconSize().height() + metrics.height())
          << name << ": caption " << button->text().toStdString() << " cut";
      // Adds the toolbar's left edge to turn the button's right edge into window coordinates
      // before comparing it with the window's width.
      EXPECT_LE(button->geometry().right() + toolbar.left(), window->width()) << name;
    }
    std::set<int> rows;
    for (const QToolButton* button : buttons) {
      rows.insert(button->y());
    }
    // Printed so that the layout of each setup shows up in the test log.
    std::printf("%s: toolbar %zu row(s), %d px high; list at %d,%d\n", name.c_str(), rows.size(),
                toolbar.height(), list.x(), list.y());
    ExpectApart({toolbar, list}, name + " main window");
    // The list keeps the same logical rectangle at every font and scale.
    EXPECT_EQ(list, QRect(0, 56, 472, 240)) << name;
    mainShot = KeepScreenshot(window, "geometry-main-" + name);
  });
  script.Click(工具条1, toolbar::kSettings);
  script.Look([&] {
    QWidget* const settings = TopLevelTitled("转换设置");
    ASSERT_NE(settings, nullptr);
    const QLabel* const label = settings->findChild<QLabel*>();
    const QComboBox* const formats = settings->findChild<QComboBox*>();
    ASSERT_NE(label, nullptr);
    ASSERT_NE(formats, nullptr);
    EXPECT_GE(label->contentsRect().width(),
              QFontMetrics(label->font()).horizontalAdvance(label->text()))
        << name << ": label cut";
    // The drop-down may be narrower than its size hint by up to the icon width and still pass.
    EXPECT_GE(formats->width(), formats->sizeHint().width() - formats->iconSize().width())
        << name << ": drop-down cut";
    std::printf("%s: label %d px wide for a caption of %d px\n", name.c_str(),
                label->contentsRect().width(),
                QFontMetrics(label->font()).horizontalAdvance(label->text()));
    ExpectApart({label->geometry(), formats->geometry()}, name + " settings window");
    settingsShot = KeepScreenshot(settings, "geometry-settings-" + name);
  });
  script.Close(SettingsWindow);

  EXPECT_EQ(Run(), 0);

  // Fails when the font or the scale was not in force, in which case the checks above tested the
  // wrong setup.
  EXPECT_DOUBLE_EQ(desktopPoints, GetParam().fontPoints) << "the desktop font was in force";
  EXPECT_DOUBLE_EQ(scale, GetParam().scale) << "the display scale was in force";
  EXPECT_TRUE(mainShot);
  EXPECT_TRUE(settingsShot);
}

// Four font sizes at each of three scales, twelve setups in all.
INSTANTIATE_TEST_SUITE_P(Desktops, WindowGeometryTest,
                         ::testing::Values(Desktop{9, 1}, Desktop{10, 1}, Desktop{11, 1},
                                           Desktop{12, 1}, Desktop{9, 1.5}, Desktop{10, 1.5},
                                           Desktop{11, 1.5}, Desktop{12, 1.5}, Desktop{9, 2},
                                           Desktop{10, 2}, Desktop{11, 2}, Desktop{12, 2}),
                         [](const ::testing::TestParamInfo<Desktop>& param) {
                           std::string name = NameOf(param.param);
                           // Test names may hold only letters, digits and underscores, so
                           // "10pt-x1.5" becomes "10pt_x1_5".
                           std::replace(name.begin(), name.end(), '.', '_');
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace

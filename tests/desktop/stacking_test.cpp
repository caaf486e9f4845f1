// A modal window of the program under a real window manager (openbox on Xvfb, through
// tests/desktop/under-openbox): a click on the main window it disables never raises that main
// window over it, and it has no taskbar button of its own. Skipped on any other screen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "desktop/command_output.h"
#include "support/scenario.h"
#include "ui/main_window.h"
#include "ui/settings_window.h"

namespace {

using testing_support::CommandOutput;
using testing_support::ScenarioTest;

// The window ids after "# " in a line of xprop, in their order.
std::vector<unsigned long> WindowIds(const std::string& line) {
  std::vector<unsigned long> ids;
  for (std::size_t at = line.find("0x"); at != std::string::npos; at = line.find("0x", at + 2)) {
    ids.push_back(std::strtoul(line.c_str() + at, nullptr, 16));
  }
  return ids;
}

// The program's windows from the bottom of the stack to its top, as the window manager has them.
std::vector<unsigned long> StackingOrder() {
  return WindowIds(CommandOutput("xprop -root _NET_CLIENT_LIST_STACKING"));
}

std::ptrdiff_t PlaceIn(const std::vector<unsigned long>& stack, const QWidget* window) {
  const auto found = std::find(stack.begin(), stack.end(), window->winId());
  return found == stack.end() ? -1 : found - stack.begin();
}

// Lets the program and the window manager work for a while.
void Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < milliseconds) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
}

// Lets them work until the window manager lists both windows, for five seconds at the most.
std::vector<unsigned long> StackOnceManaged(const QWidget* main, const QWidget* settings) {
  QElapsedTimer timer;
  timer.start();
  std::vector<unsigned long> stack = StackingOrder();
  while ((PlaceIn(stack, main) < 0 || PlaceIn(stack, settings) < 0) && timer.elapsed() < 5000) {
    Settle(50);
    stack = StackingOrder();
  }
  return stack;
}

QWidget* TopLevelTitled(const char* title) {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title)) {
      return widget;
    }
  }
  return nullptr;
}

class StackingTest : public ScenarioTest {
 protected:
  void SetUp() override {
    const char* const platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::string(platform) != "xcb" ||
        CommandOutput("xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") ==
            std::string::npos) {
      GTEST_SKIP() << "needs a window manager on an X screen: run through under-openbox";
    }
  }
};

TEST_F(StackingTest, SettingsWindowStaysAboveTheMainWindowThePersonClicks) {
  std::ptrdiff_t mainBefore = -1, settingsBefore = -1, mainAfter = -1, settingsAfter = -1;
  std::string transientFor;
  std::string windowType;
  unsigned long mainId = 0;
  script.Click(工具条1, toolbar::kSettings);
  script.Look([&] {
    QWidget* const main = TopLevelTitled("墨岚图片格式批量转换器");
    QWidget* const settings = TopLevelTitled("转换设置");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(settings, nullptr);
    mainId = main->winId();
    std::vector<unsigned long> stack = StackOnceManaged(main, settings);
    mainBefore = PlaceIn(stack, main);
    settingsBefore = PlaceIn(stack, settings);
    // A click on the disabled main window, where the settings window does not cover it.
    const QPoint spot = main->mapToGlobal(QPoint(8, main->height() - 8));
    ASSERT_FALSE(settings->frameGeometry().contains(spot));
    CommandOutput("xdotool mousemove --sync " + std::to_string(spot.x()) + " " +
                  std::to_string(spot.y()) + " click 1");
    // The window manager raises on the press; a second round trip sees its answer.
    Settle(800);
    stack = StackingOrder();
    mainAfter = PlaceIn(stack, main);
    settingsAfter = PlaceIn(stack, settings);
    const std::string settingsId = std::to_string(settings->winId());
    transientFor = CommandOutput("xprop -id " + settingsId + " WM_TRANSIENT_FOR");
    windowType = CommandOutput("xprop -id " + settingsId + " _NET_WM_WINDOW_TYPE");
  });
  script.Close(SettingsWindow);

  EXPECT_EQ(Run(), 0);

  ASSERT_GE(mainBefore, 0);
  ASSERT_GE(mainAfter, 0);
  EXPECT_GT(settingsBefore, mainBefore) << "the settings window opens above the main window";
  EXPECT_GT(settingsAfter, mainAfter) << "a click on the main window raised it over the settings";
  // It belongs to the main window (which keeps it above, and off the taskbar), not to a hidden
  // helper window, and it is a dialog, which taskbars leave out.
  EXPECT_EQ(WindowIds(transientFor), std::vector<unsigned long>{mainId}) << transientFor;
  EXPECT_THAT(windowType, ::testing::HasSubstr("_NET_WM_WINDOW_TYPE_DIALOG"));
}

}  // namespace

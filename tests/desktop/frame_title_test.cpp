// The run's progress in the main window's title as the window manager shows it on the frame
// (openbox on Xvfb, through tests/desktop/under-openbox), with a screenshot of the frame during a
// run. Skipped on any other screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "desktop/command_output.h"
#include "support/scenario.h"
#include "ui/main_window.h"

namespace {

using testing_support::CommandOutput;
using testing_support::ScenarioTest;

// Matches the title's start because during a run the title carries a progress suffix.
QWidget* MainWindowWidget() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() &&
        widget->windowTitle().startsWith(QString::fromUtf8(MainWindow.title))) {
      return widget;
    }
  }
  return nullptr;
}

class FrameTitleTest : public ScenarioTest {};

TEST_F(FrameTitleTest, TheFrameShowsTheRunsProgressAndThePlainTitleAfterIt) {
  const char* const platform = std::getenv("QT_QPA_PLATFORM");
  // Only the X11 platform has a window manager whose frame title xprop can read.
  if (platform == nullptr || std::string(platform) != "xcb") {
    GTEST_SKIP() << "needs a real window manager: tests/desktop/under-openbox runs it";
  }
  const std::string in = Folder("in");
  StoreSettings(Folder("out"), 5);
  AddThroughFileDialog({Picture(in, "a.bmp", 2), Picture(in, "b.bmp", 3), Picture(in, "c.bmp", 4)});
  std::string duringRun;
  std::string afterRun;
  bool saved = false;
  // Asks the X server for the window's _NET_WM_NAME as the window manager sees it; empty when the
  // main window is gone.
  const auto managerSees = [] {
    const QWidget* const window = MainWindowWidget();
    return window == nullptr
               ? std::string()
               : CommandOutput("xprop -id " + std::to_string(window->winId()) + " _NET_WM_NAME");
  };
  script.Click(工具条1, toolbar::kStartConversion)
      .Idle()
      .Do([&] {
        // Lets the window manager draw the new title on the frame.
        QElapsedTimer timer;
        timer.start();
        // Keeps the event loop running for 500 ms in slices of at most 50 ms, instead of sleeping,
        // so the program keeps handling events while the new title is drawn.
        while (timer.elapsed() < 500) {
          QApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        duringRun = managerSees();
        if (const QWidget* const window = MainWindowWidget(); window != nullptr) {
          const QRect frame = window->frameGeometry();
          // Grabbing from window 0, the root, over the frame rectangle copies the decorations the
          // window manager drew, which the widget's own grab would leave out.
          const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
              0, frame.x(), frame.y(), frame.width(), frame.height());
          saved = shot.save(QString::fromUtf8(PICBATCH_SCREENSHOTS "/title-during-run.png"));
        }
      })
      .Look([&] { afterRun = managerSees(); })
      .CloseMessage();

  EXPECT_EQ(Run(), 0);

  // During the run the frame must show the progress, two of three done.
  EXPECT_NE(duringRun.find("墨岚图片格式批量转换器 — 2/3"), std::string::npos) << duringRun;
  // xprop prints the name in quotes, so the closing quote proves that no progress suffix is left
  // after the run.
  EXPECT_NE(afterRun.find("\"墨岚图片格式批量转换器\""), std::string::npos) << afterRun;
  EXPECT_TRUE(saved);
}

}  // namespace

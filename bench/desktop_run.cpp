// picbatch_desktop_bench: the desktop program's conversion run in real Qt widgets, started by a
// scripted person, timed. Besides the run's wall time it reports how long the UI thread left
// messages waiting: a 10 ms timer on the UI thread notes the largest gap between its fires
// during the run, which is the longest a click would have waited for an answer. bench/desktop
// runs it on an offscreen screen. A measurement, not a test.
//
//   picbatch_desktop_bench PROGRAM_FOLDER SAVE_FOLDER FORMAT_CODE PICTURE...
//
// config.ini is written into PROGRAM_FOLDER with SAVE_FOLDER and FORMAT_CODE (1 bmp .. 5 png);
// the PICTUREs are the program's command line, so they are in the list before the person acts.
// (Files only: a folder is imported with message steps between its files, in which the script's
// actions would already arrive.)
// Prints one line: seconds=S largest_gap_ms=G timer_fires=N message=TEXT
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/program_main.h"
#include "runtime/person/person.h"
#include "runtime/process.h"
#include "ui/main_window.h"

namespace {

using Clock = std::chrono::steady_clock;

// "配置", "保存目录" and "转换格式" in GBK, as the program keeps them in config.ini.
constexpr const char* kSection = "\xC5\xE4\xD6\xC3";
constexpr const char* kSaveFolderKey = "\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC";
constexpr const char* kFormatCodeKey = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD";

bool WriteSettings(const std::string& programFolder, const std::string& saveFolder,
                   const std::string& formatCode) {
  std::ofstream file(programFolder + "/config.ini", std::ios::binary | std::ios::trunc);
  file << '[' << kSection << "]\r\n"
       << kSaveFolderKey << '=' << saveFolder << "\r\n"
       << kFormatCodeKey << '=' << formatCode << "\r\n";
  return static_cast<bool>(file.flush());
}

// What the run showed, from the start click to the end message.
struct RunFigures {
  bool running = false;
  Clock::time_point start;
  Clock::time_point end;
  Clock::time_point lastFire;
  Clock::duration largestGap{};
  int fires = 0;
  std::string message;
};

}  // namespace

int main(int argumentCount, char* arguments[]) {
  if (argumentCount < 5) {
    std::fprintf(
        stderr,
        "usage: picbatch_desktop_bench PROGRAM_FOLDER SAVE_FOLDER FORMAT_CODE PICTURE...\n");
    return 2;
  }
  const std::string programFolder = arguments[1];
  if (!WriteSettings(programFolder, arguments[2], arguments[3])) {
    std::fprintf(stderr, "picbatch_desktop_bench: cannot write %s/config.ini\n",
                 programFolder.c_str());
    return 2;
  }

  RunFigures figures;
  std::unique_ptr<QTimer> probe;
  const auto noteGapUntil = [&figures](Clock::time_point now) {
    figures.largestGap = std::max(figures.largestGap, now - figures.lastFire);
    figures.lastFire = now;
  };

  rt::person::Setup setup;
  setup.executablePath = programFolder + "/picbatch";
  // The run starts at the click on "开始转换" and ends when its end message is shown.
  setup.observer = [&](const rt::Event& step) {
    const Clock::time_point now = Clock::now();
    if (step.kind == rt::EventKind::Click && step.number == toolbar::kStartConversion &&
        !figures.running && figures.message.empty()) {
      figures.running = true;
      figures.start = now;
      figures.lastFire = now;
    } else if (step.kind == rt::EventKind::Message && figures.running) {
      noteGapUntil(now);
      figures.running = false;
      figures.end = now;
      figures.message = step.text;
      probe.reset();  // the timer goes before the application that drives it
    }
  };
  setup.script
      .Do([&] {
        probe = std::make_unique<QTimer>();
        probe->setTimerType(Qt::PreciseTimer);
        probe->setInterval(10);
        QObject::connect(probe.get(), &QTimer::timeout, [&] {
          if (figures.running) {
            noteGapUntil(Clock::now());
            ++figures.fires;
          }
        });
        probe->start();
      })
      .Click(工具条1, toolbar::kStartConversion)
      .CloseMessage()
      .Close(MainWindow);
  rt::person::Prepare(std::move(setup));

  const std::vector<std::string> inputs(arguments + 4, arguments + argumentCount);
  const int exitCode = rt::RunProcess(ProgramMain, inputs);
  probe.reset();
  if (exitCode != 0 || !rt::person::ScriptProblem().empty() || figures.message.empty()) {
    std::fprintf(stderr, "picbatch_desktop_bench: the run did not end as scripted (exit %d): %s\n",
                 exitCode, rt::person::ScriptProblem().c_str());
    return 1;
  }
  using Seconds = std::chrono::duration<double>;
  using Milliseconds = std::chrono::duration<double, std::milli>;
  std::printf("seconds=%.3f largest_gap_ms=%.1f timer_fires=%d message=%s\n",
              Seconds(figures.end - figures.start).count(),
              Milliseconds(figures.largestGap).count(), figures.fires, figures.message.c_str());
  return 0;
}

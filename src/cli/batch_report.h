// What picbatch-cli tells while and after it runs: on a terminal one progress line that redraws
// in place; every failed entry named with its reason; the --json lines; the summary.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/batch_run.h"

struct ReportSettings {
  bool quiet = false;     // failed entries only
  bool json = false;      // one object per entry and a summary on standard output
  bool terminal = false;  // standard error is a terminal: the progress line is drawn
};

class BatchReport {
 public:
  BatchReport(std::size_t entries, ReportSettings settings);

  void EntryDone(const EntryReport& report);
  // Redraws the progress line when it is due; called while the run waits.
  void Tick();
  void Finish(const BatchCounts& counts);

 private:
  void DrawProgress(bool force);
  void ClearProgress();
  void WriteError(std::string_view line);
  double Seconds() const;

  const std::size_t entries_;
  const ReportSettings settings_;
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point lastDrawn_{};
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  std::uint64_t pixels_ = 0;
  std::size_t drawnLength_ = 0;  // of the progress line on the screen, 0 when none is
};

// The reason of a failed entry, in words a person understands.
std::string_view ReasonText(EntryFailure why);

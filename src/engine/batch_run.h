// A batch run for the command line: every input converted on worker threads, and the pictures
// written by one committer in the inputs' order, entry k under the number first + k - 1 or the
// next free one, so that names and contents are the same whatever the number of threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/entry_failure.h"

struct BatchSettings {
  std::string saveFolder;
  std::int32_t formatCode = 0;
  std::int64_t firstNumber = 1;
  int threads = 1;
};

// What became of one entry.
struct EntryReport {
  std::size_t entry = 0;  // 0-based position among the inputs
  const std::string* input = nullptr;
  bool written = false;
  std::string output;  // the written file's name
  EntryFailure why = EntryFailure::CannotRead;
  std::uint64_t bytes = 0;   // of the written file
  std::uint64_t pixels = 0;  // of the decoded picture
  double milliseconds = 0;   // reading and converting
};

struct BatchCounts {
  std::size_t converted = 0;
  std::size_t failed = 0;
  bool interrupted = false;  // stopped before every entry had its turn
};

struct BatchObserver {
  std::function<void(const EntryReport&)> entryDone;
  // Asked while the committer waits and before each entry; true stops the run: no further
  // entry is written, and conversions under way are dropped.
  std::function<bool()> stopRequested;
  // Runs every few milliseconds while the committer waits (a progress line's clock).
  std::function<void()> waiting;
};

BatchCounts RunBatch(const BatchSettings& settings, const std::vector<std::string>& inputs,
                     const BatchObserver& observer);

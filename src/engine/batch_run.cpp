/*
 * Runs a command-line batch by building one ConversionJob per input and handing them all to a
 * ParallelConverter. The calling thread then takes the conversions back in entry order and writes
 * each one through a single FreeNameSearch. It reports each entry to the observer. A stop request,
 * checked before each entry and while waiting, ends the run with `interrupted` set.
 */
#include "engine/batch_run.h"

#include <string_view>

#include "engine/conversion.h"
#include "engine/free_names.h"
#include "engine/parallel_converter.h"
#include "transcode/output_format.h"

BatchCounts RunBatch(const BatchSettings& settings, const std::vector<std::string>& inputs,
                     const BatchObserver& observer) {
  std::vector<ConversionJob> jobs;
  jobs.reserve(inputs.size());
  for (const std::string& input : inputs) {
    jobs.push_back({input, settings.formatCode});
  }
  std::string_view extensionView;
  // With an unknown format code, FailureOf reports NoFormat for every entry before any write is
  // tried.
  const bool formatKnown = ExtensionOfCode(settings.formatCode, extensionView);
  const std::string extension(extensionView);

  const auto stopRequested = [&] { return observer.stopRequested && observer.stopRequested(); };
  const ParallelConverter::WaitStep step = [&] {
    if (observer.waiting) {
      observer.waiting();
    }
    return !stopRequested();
  };

  BatchCounts counts;
  FreeNameSearch names;
  ParallelConverter converter(std::move(jobs), settings.threads);
  for (std::size_t entry = 0; entry < inputs.size(); ++entry) {
    Conversion conversion;
    if (stopRequested() || !converter.Take(entry, conversion, step)) {
      counts.interrupted = true;
      break;
    }
    EntryReport report;
    report.entry = entry;
    report.input = &inputs[entry];
    report.pixels = conversion.pixels;
    report.milliseconds = conversion.milliseconds;
    if (!FailureOf(conversion, report.why)) {
      // Entry 0 asks for firstNumber itself: with firstNumber 1, entry 4 asks for 5, or else for
      // the next free number after it.
      const auto number = settings.firstNumber + static_cast<std::int64_t>(entry);
      report.written = formatKnown && names.Write(settings.saveFolder, number, extension,
                                                  conversion.output, {}, report.output);
      if (report.written) {
        report.bytes = conversion.output.size();
      } else {
        report.why = EntryFailure::CannotWrite;
      }
    }
    // A conversion that failed never reaches the write, so it counts as failed here along with a
    // failed write.
    ++(report.written ? counts.converted : counts.failed);
    if (observer.entryDone) {
      observer.entryDone(report);
    }
  }
  return counts;
}

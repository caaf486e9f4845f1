/*
 * Turns each finished entry into console output and keeps a progress line on standard error.
 * EntryDone counts the entry and its pixels, names a failure with its reason, writes a JSON object
 * to standard output when asked, then offers a redraw; Tick only offers a redraw. Finish writes
 * the JSON and text summaries. The progress line is rewritten in place with carriage returns, and
 * drawnLength_ records how much of it is on screen, so ClearProgress can blank it before any other
 * line goes to standard error.
 */
#include "cli/batch_report.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "cli/json_text.h"
#include "runtime/code_page.h"
#include "runtime/console.h"

namespace {

// Redraws that are not forced come at most once per 200 ms, so a run of many small pictures does
// not flood the terminal.
constexpr auto kRedrawInterval = std::chrono::milliseconds(200);
constexpr double kPixelsPerMegapixel = 1e6;

// The precision comes from the argument through "%.*f": Fixed(2.345, 1) gives "2.3".
std::string Fixed(double value, int decimals) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return text.data();
}

// Rounds to whole seconds and does not cap the minutes: 125.6 s gives "2:06", and 3725 s gives
// "62:05".
std::string Clock(double seconds) {
  const long long whole = std::llround(seconds);
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%lld:%02lld", whole / 60, whole % 60);
  return text.data();
}

}  // namespace

// The switch returns for each enumerator; the final empty text only answers a value outside them.
std::string_view ReasonText(EntryFailure why) {
  switch (why) {
    case EntryFailure::NotInList:
      return "no longer listed";
    case EntryFailure::CannotRead:
      return "cannot read the file";
    case EntryFailure::TooLarge:
      return "too large";
    case EntryFailure::NotAPicture:
      return "not a picture, or a damaged one";
    case EntryFailure::NoFormat:
      return "no output format";
    case EntryFailure::CannotWrite:
      return "cannot write into the save folder";
  }
  return "";
}

BatchReport::BatchReport(std::size_t entries, ReportSettings settings)
    : entries_(entries), settings_(settings) {}

double BatchReport::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

// Human text goes to standard error, which leaves standard output to the --json lines alone.
void BatchReport::WriteError(std::string_view line) {
  rt::WriteToConsole(rt::ConsoleStream::Error, line);
}

// The first carriage return goes back to column 0, the spaces cover the drawn line, and the second
// carriage return returns the cursor. With drawnLength_ at 20 this writes 22 characters. Setting
// it to 0 means the next draw needs no padding.
void BatchReport::ClearProgress() {
  if (drawnLength_ > 0) {
    std::string blank = "\r";
    blank.append(drawnLength_, ' ');
    blank += '\r';
    WriteError(blank);
    drawnLength_ = 0;
  }
}

void BatchReport::DrawProgress(bool force) {
  // When nothing is drawn, drawnLength_ stays 0, so ClearProgress then writes nothing either.
  if (!settings_.terminal || settings_.quiet) {
    return;
  }
  const auto now = std::chrono::steady_clock::now();
  if (!force && now - lastDrawn_ < kRedrawInterval) {
    return;
  }
  lastDrawn_ = now;
  const double seconds = Seconds();
  std::string line = "\r";
  line += std::to_string(done_) + "/" + std::to_string(entries_) + " done";
  line += ", " + std::to_string(failed_) + " failed";
  // Rate in megapixels per second: 48,000,000 pixels after 12 s gives "4.0 MP/s". Both tests keep
  // the division away from zero.
  if (seconds > 0 && pixels_ > 0) {
    line += ", " + Fixed(static_cast<double>(pixels_) / kPixelsPerMegapixel / seconds, 1) + " MP/s";
  }
  // Assumes the remaining entries take the average time so far: 10 of 40 done in 30 s gives 30 /
  // 10 * 30 = 90 s, shown as "1:30 left". Left out before the first entry, when there is no
  // average, and once all are done.
  if (done_ > 0 && done_ < entries_) {
    const double left =
        seconds / static_cast<double>(done_) * static_cast<double>(entries_ - done_);
    line += ", " + Clock(left) + " left";
  }
  // The leading carriage return takes no column, so it is not counted.
  const std::size_t length = line.size() - 1;
  // With 40 columns drawn before and 35 now, 5 spaces blank the rest.
  if (length < drawnLength_) {
    line.append(drawnLength_ - length, ' ');  // covers what a longer line left
  }
  drawnLength_ = length;
  WriteError(line);
}

void BatchReport::EntryDone(const EntryReport& report) {
  ++done_;
  pixels_ += report.pixels;
  if (!report.written) {
    ++failed_;
    // The progress line is blanked first, so the failure starts at column 0. The redraw at the end
    // of EntryDone then puts progress back beneath it.
    ClearProgress();
    std::string line = "picbatch-cli: ";
    line += *report.input;
    line += ": ";
    line += ReasonText(report.why);
    line += '\n';
    WriteError(line);
  }
  if (settings_.json) {
    // The entry number in the JSON counts from 1. Paths are converted from the system encoding to
    // UTF-8.
    std::string object = "{\"type\":\"entry\",\"entry\":" + std::to_string(report.entry + 1);
    object += ",\"input\":" + JsonString(rt::Utf8FromSystem(*report.input));
    object += ",\"output\":";
    object += report.written ? JsonString(rt::Utf8FromSystem(report.output)) : "null";
    object += report.written
                  ? ",\"status\":\"converted\",\"reason\":null"
                  : ",\"status\":\"failed\",\"reason\":" + JsonString(ReasonText(report.why));
    object += ",\"bytes\":" + std::to_string(report.bytes);
    object += ",\"pixels\":" + std::to_string(report.pixels);
    object += ",\"milliseconds\":" + Fixed(report.milliseconds, 1) + "}\n";
    rt::WriteToConsole(rt::ConsoleStream::Output, object);
  }
  DrawProgress(false);
}

void BatchReport::Tick() {
  DrawProgress(false);
}

// The converted, failed and interrupted figures come from the counts passed in. The pixels come
// from what EntryDone added up.
void BatchReport::Finish(const BatchCounts& counts) {
  ClearProgress();
  const double seconds = Seconds();
  const double megapixels = static_cast<double>(pixels_) / kPixelsPerMegapixel;
  if (settings_.json) {
    std::string object = "{\"type\":\"summary\",\"entries\":" + std::to_string(entries_);
    object += ",\"converted\":" + std::to_string(counts.converted);
    object += ",\"failed\":" + std::to_string(counts.failed);
    object += ",\"interrupted\":";
    object += counts.interrupted ? "true" : "false";
    object += ",\"seconds\":" + Fixed(seconds, 3);
    object += ",\"megapixels\":" + Fixed(megapixels, 3) + "}\n";
    rt::WriteToConsole(rt::ConsoleStream::Output, object);
  }
  // Quiet stops only the text summary; the JSON summary above is already written.
  if (settings_.quiet) {
    return;
  }
  std::string line = "picbatch-cli: " + std::to_string(counts.converted) + " of " +
                     std::to_string(entries_) + " converted";
  if (counts.failed > 0) {
    line += ", " + std::to_string(counts.failed) + " failed";
  }
  line += ", " + Fixed(megapixels, 1) + " MP in " + Fixed(seconds, 1) + " s";
  if (seconds > 0 && megapixels > 0) {
    line += " (" + Fixed(megapixels / seconds, 1) + " MP/s)";
  }
  if (counts.interrupted) {
    // Entries neither converted nor failed: with 100 entries, 60 converted and 5 failed, this
    // reads "35 not written".
    line += "; interrupted, " + std::to_string(entries_ - counts.converted - counts.failed) +
            " not written";
  }
  line += '\n';
  WriteError(line);
}

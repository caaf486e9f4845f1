/*
 * Handles one entry's conversion and how its result is judged. Convert reads the file up to the
 * largest picture size, transcodes it, and records the file's identity and the time taken.
 * StillCurrent compares that record with a job and with the file as it is now. FailureOf turns the
 * record into the reason nothing can be written.
 */
#include "engine/conversion.h"

#include <chrono>
#include <string_view>

#include "runtime/picture_library.h"
#include "transcode/output_format.h"
#include "transcode/transcode_picture.h"

Conversion Convert(const ConversionJob& job) {
  const auto start = std::chrono::steady_clock::now();
  Conversion conversion;
  conversion.job = job;
  rt::Bytes input;
  conversion.read =
      rt::ReadWholeFileUpTo(job.path, rt::kLargestPictureFileBytes, input, conversion.file);
  // A file that did not read may still be there to look at; the turn then converts again.
  conversion.fileOpened = conversion.read != rt::FileReadResult::Unreadable;
  if (conversion.read == rt::FileReadResult::Read) {
    ConversionFacts facts;
    conversion.converted =
        TranscodePictureOnWorker(input, job.formatCode, conversion.output, facts);
    conversion.pixels = facts.pixels;
    conversion.libraryToken = facts.libraryToken;
  }
  conversion.milliseconds =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return conversion;
}

bool StillCurrent(const Conversion& conversion, const ConversionJob& job) {
  if (conversion.job.path != job.path || conversion.job.formatCode != job.formatCode) {
    return false;
  }
  rt::FileIdentity now;
  const bool opensNow = rt::IdentifyFile(job.path, now);
  // Both sides must agree on whether the file opens; the identity must match only when it does. A
  // file that still fails to open therefore still counts as current.
  return opensNow == conversion.fileOpened && (!opensNow || now == conversion.file);
}

bool FailureOf(const Conversion& conversion, EntryFailure& why) {
  std::string_view extension;
  // The checks go in this order: an emptied path comes before the read results, and read failures
  // come before an unknown format. An unreadable file with a bad code therefore reports
  // CannotRead.
  if (conversion.job.path.empty()) {
    why = EntryFailure::NotInList;
  } else if (conversion.read == rt::FileReadResult::TooLarge) {
    why = EntryFailure::TooLarge;
  } else if (conversion.read == rt::FileReadResult::Unreadable) {
    why = EntryFailure::CannotRead;
  } else if (!ExtensionOfCode(conversion.job.formatCode, extension)) {
    why = EntryFailure::NoFormat;
  } else if (!conversion.converted) {
    why = EntryFailure::NotAPicture;
  } else {
    return false;
  }
  return true;
}

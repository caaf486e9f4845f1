// One entry's conversion, from its path and format code to the encoded picture in memory: what
// a worker thread does for an entry before its turn comes, and what the turn checks it against.
#pragma once

#include <cstdint>
#include <string>

#include "engine/entry_failure.h"
#include "runtime/bytes.h"
#include "runtime/files.h"
#include "runtime/picture_library.h"

struct ConversionJob {
  std::string path;  // in the system code page; empty for an entry no longer in the list
  std::int32_t formatCode = 0;
};

struct Conversion {
  ConversionJob job;
  rt::FileReadResult read = rt::FileReadResult::Unreadable;
  bool fileOpened = false;  // read, or found too large
  rt::FileIdentity file;    // the file as it was opened
  bool converted = false;
  rt::Bytes output;                 // the encoded picture when converted
  std::uint64_t pixels = 0;         // of the decoded picture
  rt::PictureToken libraryToken{};  // the picture library's token of this conversion
  double milliseconds = 0;          // reading and converting
};

// Reads the job's file and converts it; safe on any thread, several at once.
Conversion Convert(const ConversionJob& job);

// True when `conversion` is what converting `job` now would give: the same path and format
// code, and the file as it is now the one that was read (or still none that opens).
bool StillCurrent(const Conversion& conversion, const ConversionJob& job);

// Why a conversion gives nothing to write; false when it gives a picture.
bool FailureOf(const Conversion& conversion, EntryFailure& why);

// Re-encodes a picture file held in memory into one of the output formats, wholly in memory.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/bytes.h"
#include "runtime/picture_library.h"

// Decodes `input` and encodes it in the format of `formatCode` into `result`. True when the
// encoder produced bytes; otherwise `result` keeps what it held, also for an empty input, bytes
// that are no picture and a code outside the table.
bool TranscodePicture(const rt::Bytes& input, std::int32_t formatCode, rt::Bytes& result);

// What a conversion on a worker thread tells besides its result.
struct ConversionFacts {
  std::uint64_t pixels = 0;        // width times height of the decoded picture; 0 when none
  rt::PictureToken libraryToken{};  // the token its start-up handed back
};

// The same conversion for any thread: the start-up's token goes into `facts` instead of the
// user-interface thread's AppState, and so do the picture's pixels (also when the encoding
// failed after a good decoding). Several may run at once.
bool TranscodePictureOnWorker(const rt::Bytes& input, std::int32_t formatCode, rt::Bytes& result,
                              ConversionFacts& facts);

// `text` (system code page) as UTF-16LE code units followed by one zero unit; an empty text
// gives an empty buffer.
rt::Bytes ToWideBytes(const std::string& text);

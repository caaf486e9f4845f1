// A PNG file's picture data: the rows filtered and compressed into one zlib stream, IDAT's
// content. A large picture's stream is made of blocks of filtered data compressed one apart from
// another, each primed with the window of data before it and ended on a byte boundary, so that
// cores other conversions lend can compress several at once. The blocks depend only on the
// picture, so the stream is the same however many cores helped; a picture of one block is
// compressed as one plain stream.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/posix/picture/codecs.h"
#include "runtime/posix/picture/png_filter.h"

namespace rt::picture {

// Filtered bytes in each block but the last. Large enough that the blocks cost well under a
// hundredth of the file (a flush marker and a fresh code table each), small enough that a
// picture of a few megapixels has a block for every core.
inline constexpr std::size_t kPngBlockBytes = std::size_t{1} << 20;

// The picture's rows as stored (8-bit samples, or small palettes' indexes packed), top-down.
struct PngRows {
  const std::uint8_t* data = nullptr;
  std::size_t rowBytes = 0;
  std::size_t bytesPerPixel = 1;  // the distance filters look left
  std::size_t height = 0;
  PngFilterChoice filter = PngFilterChoice::Adaptive;
};

// Appends the zlib stream of the filtered rows to `out`.
bool AppendPngPictureData(const PngRows& rows, Output& out);

}  // namespace rt::picture

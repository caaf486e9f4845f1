/*
 * Reads the compressed picture data of a PNG without a PNG library and checks it with zlib.
 * PngPictureData walks the chunks and joins the IDAT payloads. InflatesToExactly checks that this
 * is one complete zlib stream of a known size. PlainStream, with the strategy StatedStrategy reads
 * from the header, builds a reference stream to compare the encoder's bytes against.
 */
#include "png_stream.h"

#define ZLIB_CONST
#include <zlib.h>

#include <cstring>

namespace picture_test {

std::vector<std::uint8_t> PngPictureData(const std::vector<std::uint8_t>& png) {
  std::vector<std::uint8_t> data;
  // Starts after the 8-byte signature; each chunk is a 4-byte big-endian length, a 4-byte type,
  // the data and a 4-byte CRC, 12 bytes around its data. CRCs are not checked.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                               (std::size_t{png[at + 2]} << 8) | png[at + 3];
    // Written as a subtraction so at + 12 + length cannot overflow; the loop guard keeps the right
    // side from wrapping. A length running past the file ends the walk with what was joined so
    // far.
    if (length > png.size() - at - 12) {
      break;
    }
    if (std::memcmp(png.data() + at + 4, "IDAT", 4) == 0) {
      data.insert(data.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8),
                  png.begin() + static_cast<std::ptrdiff_t>(at + 8 + length));
    }
    at += 12 + length;
  }
  return data;
}

bool InflatesToExactly(const std::vector<std::uint8_t>& data, std::size_t expectedBytes,
                       std::vector<std::uint8_t>& inflated) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) {
    return false;
  }
  // The spare byte lets total_out pass expectedBytes when the stream holds more, which fails the
  // size check; the resize below drops it.
  inflated.assign(expectedBytes + 1, 0);  // room for one byte too many
  stream.next_in = data.data();
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = inflated.data();
  stream.avail_out = static_cast<uInt>(inflated.size());
  const int status = inflate(&stream, Z_FINISH);
  const bool whole =
      status == Z_STREAM_END && stream.avail_in == 0 && stream.total_out == expectedBytes;
  inflateEnd(&stream);
  inflated.resize(expectedBytes);
  return whole;
}

std::vector<std::uint8_t> PlainStream(const std::vector<std::uint8_t>& input, int strategy) {
  z_stream stream{};
  // Level 6, window bits 15 and memory level 9 match the encoder's stated settings.
  if (deflateInit2(&stream, 6, Z_DEFLATED, 15, 9, strategy) != Z_OK) {
    return {};
  }
  // deflateBound leaves room for the single Z_FINISH call to finish the stream.
  std::vector<std::uint8_t> out(deflateBound(&stream, input.size()));
  stream.next_in = input.data();
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&stream, Z_FINISH);
  // Anything short of Z_STREAM_END returns an empty vector.
  out.resize(status == Z_STREAM_END ? stream.total_out : 0);
  deflateEnd(&stream);
  return out;
}

int StatedStrategy(const std::vector<std::uint8_t>& data) {
  // Reads the FLEVEL bits, the top two of the second header byte. zlib writes 0 there for
  // run-length streams, so 0 is taken as Z_RLE; input shorter than two bytes counts as default.
  return data.size() >= 2 && (data[1] >> 6) == 0 ? Z_RLE : Z_DEFAULT_STRATEGY;
}

}  // namespace picture_test

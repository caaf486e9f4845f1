/*
 * Reads a device-independent bitmap in two calls that share one DibHeader. ReadDibHeader checks
 * the header and records the sides, depth, compression, channel masks, colour count and where the
 * colour table starts. DecodeDibPixels then uses that header to turn the pixel bytes into a
 * Bitmap. Depths of 8 bits or fewer become palette indexes, read from plain rows or an RLE4/RLE8
 * stream, with the palette taken from the colour table. 24-bit rows are reordered from
 * blue-green-red, and 16- and 32-bit pixels are split by their masks. Stored rows are flipped to
 * top-first unless the header's height was negative.
 */
#include "runtime/posix/picture/bmp_dib.h"

#include <algorithm>
#include <bit>

#include "runtime/posix/picture/byte_reader.h"
#include "runtime/posix/picture/pixel_buffer.h"

namespace rt::picture {
namespace {

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;

// When this is false, ReadDibHeader refuses the DIB before reading any field past the size.
bool IsKnownHeaderSize(std::uint32_t size) {
  // core, info, V2 (RGB masks), V3 (+alpha mask), OS/2 2.x (16..64 bytes), V4, V5
  return size == kCoreHeaderSize || (size >= 16 && size <= 64) || size == 108 || size == 124;
}

// One colour channel held in a bit mask, scaled to 8 bits.
class MaskChannel {
 public:
  // The shift is the mask's trailing zeros and the width is its set-bit count. For example, 0x03e0
  // gives shift 5, 5 bits and maximum 31. A zero mask gives 0 for all three, and the 32-bit case
  // is guarded because 1u << 32 is undefined.
  explicit MaskChannel(std::uint32_t mask)
      : mask_(mask),
        shift_(mask ? std::countr_zero(mask) : 0),
        bits_(std::popcount(mask)),
        maximum_(bits_ >= 32 ? 0xffffffffu : (1u << bits_) - 1) {}

  // Masks must be runs of consecutive bits for the scaling below to mean anything.
  bool valid() const { return mask_ == 0 || ((mask_ >> shift_) & ((mask_ >> shift_) + 1)) == 0; }
  bool present() const { return mask_ != 0; }

  std::uint8_t Extract(std::uint32_t pixel) const {
    if (mask_ == 0) {
      return 0;  // a colour the file holds no bits of
    }
    const std::uint32_t value = (pixel & mask_) >> shift_;
    // With eight or more bits only the top eight are kept, so a 10-bit value of 1023 becomes 1023
    // >> 2 = 255.
    if (bits_ >= 8) {
      return static_cast<std::uint8_t>(value >> (bits_ - 8));
    }
    // Fewer bits are scaled to 0..255 with rounding: a 5-bit 16 gives (16 * 255 + 15) / 31 = 132,
    // and 31 gives 255. The maximum cannot be 0 here because the mask is nonzero.
    return static_cast<std::uint8_t>((value * 255 + maximum_ / 2) / maximum_);
  }

 private:
  std::uint32_t mask_;
  int shift_;
  int bits_;
  std::uint32_t maximum_;
};

// Pixels are packed with the leftmost pixel in the high bits. At 1 bit, x = 10 reads byte 1
// shifted right by 7 - 2 = 5. At 4 bits, an odd x takes the low nibble.
std::uint32_t IndexAt(const std::uint8_t* row, std::uint32_t x, std::uint32_t bits) {
  switch (bits) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15u;
    case 2:
      return (row[x >> 2] >> (6 - 2 * (x & 3))) & 3u;
    default:
      return row[x];
  }
}

// A run codes at most 255 pixels in two bytes. Only a picture left mostly unpainted, by skips
// and an early end, comes to more pixels a byte; one beyond this many is refused unread.
constexpr std::uint64_t kRlePixelsPerByte = 4096;

// Decodes an RLE4 or RLE8 stream into one index per pixel, bottom row first as stored.
// Pixels the stream skips keep index 0.
bool DecodeRle(std::span<const std::uint8_t> data, const DibHeader& header, std::uint8_t* indexes) {
  const bool four = header.compression == kBiRle4;
  const std::uint32_t width = header.width;
  const std::uint32_t height = header.height;
  std::uint32_t x = 0, y = 0;
  std::size_t at = 0;
  // A pixel outside the picture is dropped but x still advances, so runs and moves past an edge
  // cannot write outside indexes. y is checked too because a move can raise it.
  auto put = [&](std::uint32_t index) {
    if (x < width && y < height) {
      indexes[std::size_t{y} * width + x] = static_cast<std::uint8_t>(index);
    }
    ++x;
  };
  // The stream must reach the top row or an end-of-bitmap code; running out of bytes first fails
  // the decode.
  while (y < height) {
    if (at + 2 > data.size()) {
      return false;
    }
    const std::uint32_t count = data[at];
    const std::uint32_t value = data[at + 1];
    at += 2;
    if (count > 0) {  // a run of one index (RLE8) or two alternating ones (RLE4)
      // A run stops at the right edge, and the rest of its count is dropped rather than wrapped
      // onto the next row.
      for (std::uint32_t i = 0; i < count && x < width; ++i) {
        // RLE4 alternates the high nibble and then the low one: count 3 with value 0x3A gives 3,
        // A, 3.
        put(four ? ((i & 1) ? value & 15u : value >> 4) : value);
      }
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return true;
    } else if (value == 2) {  // move right and up
      if (at + 2 > data.size()) {
        return false;
      }
      // The offsets are not bounded here. put discards what they send outside, and a y moved to
      // the height or beyond ends the loop with success.
      x += data[at];
      y += data[at + 1];
      at += 2;
    } else {  // literal run of `value` indexes, padded to a 16-bit boundary
      // RLE4 packs two indexes a byte, so 5 indexes take 3 bytes.
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      if (at + bytes > data.size()) {
        return false;
      }
      for (std::uint32_t i = 0; i < value; ++i) {
        const std::uint8_t byte = data[at + (four ? i / 2 : i)];
        put(four ? ((i & 1) ? byte & 15u : byte >> 4) : byte);
      }
      // An odd byte count is padded by one, so 3 bytes advance 4.
      at += bytes + (bytes & 1);
    }
  }
  return true;
}

bool ReadColourTable(std::span<const std::uint8_t> dib, const DibHeader& header, std::size_t limit,
                     Bitmap& bitmap) {
  // The table may not run past the caller's limit or the end of the DIB.
  const std::size_t end = std::min(limit, dib.size());
  if (header.colourTableOffset > end) {
    return false;
  }
  // A truncated table gives a shorter palette rather than a failure; only a table with no whole
  // entry fails.
  const std::size_t available = (end - header.colourTableOffset) / header.colourEntrySize;
  const std::size_t count = std::min<std::size_t>(header.colourCount, available);
  if (count == 0) {
    return false;
  }
  bitmap.palette.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* entry = dib.data() + header.colourTableOffset + i * header.colourEntrySize;
    // Entries are stored blue, green, red, and every palette colour comes out opaque.
    bitmap.palette[i] = {entry[2], entry[1], entry[0], 255};
  }
  return true;
}

void DecodeMasked(const std::uint8_t* row, const DibHeader& header, const MaskChannel (&ch)[4],
                  std::uint8_t* out) {
  // This must match the format DecodeDibPixels allocates: a nonzero alpha mask means 4 output
  // bytes a pixel, otherwise 3.
  const bool alpha = ch[3].present();
  for (std::uint32_t x = 0; x < header.width; ++x) {
    std::uint32_t pixel = 0;
    if (header.bitsPerPixel == 16) {
      // Both pixel sizes are read little-endian.
      pixel = row[2 * std::size_t{x}] | (std::uint32_t{row[2 * std::size_t{x} + 1]} << 8);
    } else {
      const std::uint8_t* p = row + 4 * std::size_t{x};
      pixel = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
              (std::uint32_t{p[3]} << 24);
    }
    out[0] = ch[0].Extract(pixel);
    out[1] = ch[1].Extract(pixel);
    out[2] = ch[2].Extract(pixel);
    if (alpha) {
      out[3] = ch[3].Extract(pixel);
      out += 4;
    } else {
      out += 3;
    }
  }
}

}  // namespace

// Rows are padded to whole 32-bit words. For example, 10 pixels at 4 bits is 40 bits, which gives
// (40 + 31) / 32 * 4 = 8 bytes. The 64-bit product keeps wide rows from overflowing.
std::uint64_t DibStride(std::uint32_t width, std::uint32_t bitsPerPixel) {
  return (std::uint64_t{width} * bitsPerPixel + 31) / 32 * 4;
}

bool ReadDibHeader(std::span<const std::uint8_t> dib, DibHeader& header) {
  const ByteReader reader(dib);
  const auto size = reader.U32(0);
  if (!size || !IsKnownHeaderSize(*size) || !reader.Holds(0, *size)) {
    return false;
  }
  header.headerSize = *size;
  std::int64_t width = 0, height = 0;
  std::uint16_t planes = 0;
  // The 12-byte header has unsigned 16-bit sides and a 3-byte colour entry. Dereferencing is sound
  // because the size check covered these offsets.
  if (*size == kCoreHeaderSize) {
    width = *reader.U16(4);
    height = *reader.U16(6);
    planes = *reader.U16(8);
    header.bitsPerPixel = *reader.U16(10);
    header.colourEntrySize = 3;
  } else {
    width = *reader.I32(4);
    height = *reader.I32(8);
    planes = *reader.U16(12);
    header.bitsPerPixel = *reader.U16(14);
    // value_or gives uncompressed and a zero colour count when the DIB ends before these offsets.
    header.compression = reader.U32(16).value_or(kBiRgb);
    header.colourCount = reader.U32(32).value_or(0);
  }
  // A negative height marks top-down rows. Negating in 64 bits cannot overflow even for the
  // smallest 32-bit value.
  header.topDown = height < 0;
  height = height < 0 ? -height : height;
  if (planes != 1 || width <= 0 || height <= 0 || width > kMaxPictureSide ||
      height > std::int64_t{kMaxPictureSide} * 2) {
    return false;
  }
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);

  const std::uint16_t bits = header.bitsPerPixel;
  const bool bitfields =
      header.compression == kBiBitfields || header.compression == kBiAlphaBitfields;
  const bool rle = header.compression == kBiRle8 || header.compression == kBiRle4;
  if (bits != 1 && bits != 2 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return false;
  }
  // The RLE kinds must match their depth, bit fields need 16 or 32 bits, and RLE cannot be
  // top-down. Any other compression value is refused.
  if ((header.compression == kBiRle8 && bits != 8) ||
      (header.compression == kBiRle4 && bits != 4) || (bitfields && bits != 16 && bits != 32) ||
      (rle && header.topDown) || (header.compression != kBiRgb && !rle && !bitfields)) {
    return false;
  }

  header.colourTableOffset = header.headerSize;
  if (bitfields) {
    // A 40-byte header is followed by the masks; larger ones hold them at the same place.
    const std::size_t masks = header.compression == kBiAlphaBitfields ? 4 : 3;
    // After a 40-byte header the 12 or 16 bytes of masks come before the colour table. A larger
    // header must hold them itself, so alpha bit fields need at least 56 bytes.
    if (header.headerSize == kInfoHeaderSize) {
      header.colourTableOffset += masks * 4;
    } else if (header.headerSize < kInfoHeaderSize + masks * 4) {
      return false;
    }
    const auto red = reader.U32(40), green = reader.U32(44), blue = reader.U32(48);
    if (!red || !green || !blue) {
      return false;
    }
    header.redMask = *red;
    header.greenMask = *green;
    header.blueMask = *blue;
    // The alpha mask at offset 52 is taken when four masks were promised or the header is long
    // enough to hold one.
    if (masks == 4 || header.headerSize >= 56) {
      header.alphaMask = reader.U32(52).value_or(0);
    }
  } else if (bits == 16) {
    // Uncompressed 16-bit pixels are 5-5-5; uncompressed 32-bit ones use the low three bytes.
    header.redMask = 0x7c00;
    header.greenMask = 0x03e0;
    header.blueMask = 0x001f;
  } else if (bits == 32) {
    header.redMask = 0x00ff0000;
    header.greenMask = 0x0000ff00;
    header.blueMask = 0x000000ff;
  }
  // A count of 0 means the full 2^bits, and larger counts are clamped: at 4 bits, both 0 and 20
  // become 16.
  if (bits <= 8) {
    const std::uint32_t full = 1u << bits;
    header.colourCount =
        header.colourCount == 0 ? full : std::min<std::uint32_t>(header.colourCount, full);
  } else {
    header.colourCount = 0;
  }
  return true;
}

bool DecodeDibPixels(std::span<const std::uint8_t> dib, const DibHeader& header,
                     std::size_t colourTableLimit, std::span<const std::uint8_t> pixels,
                     Bitmap& bitmap) {
  const std::uint32_t bits = header.bitsPerPixel;
  const bool indexed = bits <= 8;
  // An alpha mask only counts for 16- and 32-bit pixels, which matches DecodeMasked's test.
  const bool alpha = header.alphaMask != 0 && bits >= 16;
  const PixelFormat format = indexed ? PixelFormat::Indexed
                             : alpha ? PixelFormat::Argb
                                     : PixelFormat::Rgb;
  if (!WithinDecodeLimit(header.width, header.height, format)) {
    return false;
  }
  const bool rle = header.compression == kBiRle8 || header.compression == kBiRle4;
  const std::uint64_t stride = DibStride(header.width, bits);
  if (!rle) {
    // Every stored row must be in the file; the last one may lack its padding.
    const std::uint64_t needed =
        stride * (header.height - 1) + (std::uint64_t{header.width} * bits + 7) / 8;
    if (pixels.size() < needed) {
      return false;
    }
  } else if (!DataCanHold(header.width, header.height, pixels.size(), kRlePixelsPerByte)) {
    return false;
  }
  if (indexed && !ReadColourTable(dib, header, colourTableLimit, bitmap)) {
    return false;
  }
  const MaskChannel channels[4] = {MaskChannel(header.redMask), MaskChannel(header.greenMask),
                                   MaskChannel(header.blueMask), MaskChannel(header.alphaMask)};
  // Masks are only used for deep pixels. A split mask such as 0x0f0f fails here before any
  // allocation.
  if (!indexed && !std::all_of(std::begin(channels), std::end(channels),
                               [](const MaskChannel& c) { return c.valid(); })) {
    return false;
  }
  if (!AllocatePixels(bitmap, header.width, header.height, format)) {
    return false;
  }
  const std::size_t outStride = RowBytes(bitmap);
  // Stored rows run bottom-up unless the height was negative.
  auto outputRow = [&](std::uint32_t storedRow) {
    // Bottom-up storage sends stored row 0 to the last output row, height - 1.
    const std::uint32_t y = header.topDown ? storedRow : header.height - 1 - storedRow;
    return bitmap.pixels.data() + std::size_t{y} * outStride;
  };

  if (rle) {
    // Zero-filling gives skipped pixels index 0. Rows stay in stored order, and the copy below
    // flips them.
    std::vector<std::uint8_t> indexes(std::size_t{header.width} * header.height, 0);
    if (!DecodeRle(pixels, header, indexes.data())) {
      return false;
    }
    for (std::uint32_t row = 0; row < header.height; ++row) {
      std::copy_n(indexes.data() + std::size_t{row} * header.width, header.width, outputRow(row));
    }
  } else {
    for (std::uint32_t row = 0; row < header.height; ++row) {
      // The stride is 64-bit, so the offset is computed without 32-bit overflow, and the size
      // check above keeps every row inside pixels.
      const std::uint8_t* in = pixels.data() + row * stride;
      std::uint8_t* out = outputRow(row);
      if (indexed) {
        for (std::uint32_t x = 0; x < header.width; ++x) {
          out[x] = static_cast<std::uint8_t>(IndexAt(in, x, bits));
        }
      } else if (bits == 24) {
        for (std::uint32_t x = 0; x < header.width; ++x, in += 3, out += 3) {
          // Stored blue-green-red becomes red-green-blue.
          out[0] = in[2];
          out[1] = in[1];
          out[2] = in[0];
        }
      } else {
        DecodeMasked(in, header, channels, out);
      }
    }
  }
  if (indexed) {
    CoverPaletteIndexes(bitmap);
  }
  return true;
}

}  // namespace rt::picture

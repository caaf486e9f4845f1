// Test pictures decoded by the Linux build's codec layer.
#include "runtime/posix/picture/picture_codec.h"
#include "support/pictures.h"

namespace testing_support {

// Expands the codec's bitmap into one Rgba per pixel; a failed DecodePicture leaves width and
// height 0 and no pixels.
Decoded Decode(const rt::Bytes& file) {
  rt::picture::Bitmap bitmap;
  Decoded decoded;
  if (!rt::picture::DecodePicture(file, bitmap)) {
    return decoded;
  }
  decoded.width = bitmap.width;
  decoded.height = bitmap.height;
  // Multiplied in size_t so that a large width times height does not wrap in 32 bits.
  const std::size_t count = std::size_t{bitmap.width} * bitmap.height;
  decoded.pixels.reserve(count);
  for (std::size_t at = 0; at < count; ++at) {
    // Indexed and Gray pixels take one byte each, Rgb three and Argb four, so `at` is scaled to
    // the byte offset of its pixel.
    switch (bitmap.format) {
      case rt::picture::PixelFormat::Indexed: {
        const rt::picture::PaletteEntry& entry = bitmap.palette.at(bitmap.pixels[at]);
        decoded.pixels.push_back({entry.red, entry.green, entry.blue, entry.alpha});
        break;
      }
      case rt::picture::PixelFormat::Gray:
        // Gray spreads its one value over red, green and blue, fully opaque.
        decoded.pixels.push_back({bitmap.pixels[at], bitmap.pixels[at], bitmap.pixels[at], 255});
        break;
      case rt::picture::PixelFormat::Rgb:
        decoded.pixels.push_back(
            {bitmap.pixels[3 * at], bitmap.pixels[3 * at + 1], bitmap.pixels[3 * at + 2], 255});
        break;
      case rt::picture::PixelFormat::Argb:
        decoded.pixels.push_back({bitmap.pixels[4 * at], bitmap.pixels[4 * at + 1],
                                  bitmap.pixels[4 * at + 2], bitmap.pixels[4 * at + 3]});
        break;
    }
  }
  return decoded;
}

}  // namespace testing_support

// WebP through libwebp, called directly: a still picture decoded straight into 8-bit RGB.
#include <webp/decode.h>

#include "direct_codecs.h"

namespace bench {

bool DecodeWebpDirect(FileBytes file, RgbPicture& picture) {
  int width = 0, height = 0;
  if (WebPGetInfo(file.data(), file.size(), &width, &height) == 0 || width <= 0 || height <= 0) {
    return false;
  }
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  picture.pixels.resize(std::size_t{picture.width} * picture.height * 3);
  return WebPDecodeRGBInto(file.data(), file.size(), picture.pixels.data(), picture.pixels.size(),
                           width * 3) != nullptr;
}

}  // namespace bench

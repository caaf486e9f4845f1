// JPEG XL through libjxl, single-threaded, first frame only. The codestream's own orientation is
// applied by libjxl while decoding; an Exif box the file may carry is not read, so nothing is
// turned twice. Samples come out as 8 bits, rounded by libjxl from deeper ones.
#include <jxl/decode.h>

#include <memory>

#include "runtime/posix/picture/codecs.h"
#include "runtime/posix/picture/pixel_buffer.h"

namespace rt::picture {
namespace {

struct JxlDecoderDeleter {
  void operator()(JxlDecoder* decoder) const { JxlDecoderDestroy(decoder); }
};
using JxlDecoderPointer = std::unique_ptr<JxlDecoder, JxlDecoderDeleter>;

// libjxl holds every channel of a picture as a plane of 32-bit samples while decoding it. Those
// planes may take four times the pixel limit: as much as an RGBA picture at the limit needs.
constexpr std::uint64_t kMaxPlaneBytes = 4 * kMaxPixelBytes;

// What the basic information decides: the sides as shown (after orientation) and the layout.
struct JxlLayout {
  std::uint32_t width = 0, height = 0;
  PixelFormat format = PixelFormat::Rgb;
  std::uint32_t channels = 3;  // as libjxl writes them: gray and alpha come as 2
};

bool ReadLayout(const JxlDecoder* decoder, JxlLayout& layout) {
  JxlBasicInfo info;
  if (JxlDecoderGetBasicInfo(decoder, &info) != JXL_DEC_SUCCESS || info.xsize == 0 ||
      info.ysize == 0) {
    return false;
  }
  const bool swapsSides = info.orientation >= JXL_ORIENT_TRANSPOSE;
  layout.width = swapsSides ? info.ysize : info.xsize;
  layout.height = swapsSides ? info.xsize : info.ysize;
  const bool gray = info.num_color_channels == 1;
  const bool alpha = info.alpha_bits > 0;
  layout.format = alpha ? PixelFormat::Argb : gray ? PixelFormat::Gray : PixelFormat::Rgb;
  layout.channels = (gray ? 1 : 3) + (alpha ? 1 : 0);
  const std::uint64_t planes = std::uint64_t{info.num_color_channels} + info.num_extra_channels;
  return WithinDecodeLimit(layout.width, layout.height, layout.format) &&
         std::uint64_t{layout.width} * layout.height * planes * 4 <= kMaxPlaneBytes;
}

bool IsSrgb(const JxlColorEncoding& encoding) {
  const bool srgbColours =
      encoding.color_space == JXL_COLOR_SPACE_GRAY ||
      (encoding.color_space == JXL_COLOR_SPACE_RGB && encoding.primaries == JXL_PRIMARIES_SRGB);
  return srgbColours && encoding.white_point == JXL_WHITE_POINT_D65 &&
         encoding.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

// The profile of the pixels as libjxl delivers them; none when they are plain sRGB, as for a
// file of another format without a profile.
bool ReadColourProfile(const JxlDecoder* decoder, std::vector<std::uint8_t>& profile) {
  JxlColorEncoding encoding;
  if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                         &encoding) == JXL_DEC_SUCCESS &&
      IsSrgb(encoding)) {
    profile.clear();
    return true;
  }
  std::size_t size = 0;
  if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) !=
          JXL_DEC_SUCCESS ||
      size == 0) {
    return false;
  }
  profile.resize(size);
  return JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA,
                                        profile.data(), size) == JXL_DEC_SUCCESS;
}

// Gray and alpha pairs, held at the front of the pixel buffer, spread out into R, G, B, A.
void SpreadGrayAlpha(Bitmap& bitmap) {
  const std::size_t count = std::size_t{bitmap.width} * bitmap.height;
  std::uint8_t* pixels = bitmap.pixels.data();
  for (std::size_t i = count; i-- > 0;) {
    const std::uint8_t gray = pixels[i * 2];
    const std::uint8_t alpha = pixels[i * 2 + 1];
    pixels[i * 4] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = gray;
    pixels[i * 4 + 3] = alpha;
  }
}

}  // namespace

bool DecodeJxl(FileBytes file, Bitmap& bitmap) {
  const JxlDecoderPointer decoder(JxlDecoderCreate(nullptr));
  if (!decoder ||
      JxlDecoderSubscribeEvents(decoder.get(), JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                   JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetKeepOrientation(decoder.get(), JXL_FALSE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetUnpremultiplyAlpha(decoder.get(), JXL_TRUE) != JXL_DEC_SUCCESS ||
      JxlDecoderSetInput(decoder.get(), file.data(), file.size()) != JXL_DEC_SUCCESS) {
    return false;
  }
  // All of the file is there: running out of it is an error, not a wait for more.
  JxlDecoderCloseInput(decoder.get());

  JxlLayout layout;
  std::vector<std::uint8_t> profile;
  JxlPixelFormat pixelFormat{3, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
  for (;;) {
    switch (JxlDecoderProcessInput(decoder.get())) {
      case JXL_DEC_BASIC_INFO:
        if (!ReadLayout(decoder.get(), layout) ||
            !AllocatePixels(bitmap, layout.width, layout.height, layout.format)) {
          return false;
        }
        pixelFormat.num_channels = layout.channels;
        break;
      case JXL_DEC_COLOR_ENCODING:
        if (!ReadColourProfile(decoder.get(), profile)) {
          return false;
        }
        break;
      case JXL_DEC_NEED_IMAGE_OUT_BUFFER: {
        std::size_t size = 0;
        const std::size_t expected = std::size_t{layout.width} * layout.height * layout.channels;
        if (bitmap.pixels.empty() ||
            JxlDecoderImageOutBufferSize(decoder.get(), &pixelFormat, &size) != JXL_DEC_SUCCESS ||
            size != expected ||
            JxlDecoderSetImageOutBuffer(decoder.get(), &pixelFormat, bitmap.pixels.data(), size) !=
                JXL_DEC_SUCCESS) {
          return false;
        }
        break;
      }
      case JXL_DEC_FULL_IMAGE:  // the first frame is the picture
        if (layout.channels == 2) {
          SpreadGrayAlpha(bitmap);
        }
        bitmap.iccProfile = std::move(profile);
        return true;
      default:  // an error, the input running out, or the end before any picture
        return false;
    }
  }
}

}  // namespace rt::picture

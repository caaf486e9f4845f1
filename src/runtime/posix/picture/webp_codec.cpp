// WebP through libwebp: lossy and lossless pictures, with or without alpha, and the first frame
// of an animation as it shows on its canvas. The colour profile and the Exif orientation come
// from the container's ICCP and EXIF chunks; WebP has no orientation of its own, so the Exif one
// is applied as for JPEG.
#include <webp/decode.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "runtime/posix/picture/codecs.h"
#include "runtime/posix/picture/orientation.h"
#include "runtime/posix/picture/pixel_buffer.h"

namespace rt::picture {
namespace {

struct DemuxerDeleter {
  void operator()(WebPDemuxer* demuxer) const { WebPDemuxDelete(demuxer); }
};
struct AnimationDecoderDeleter {
  void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};
using Demuxer = std::unique_ptr<WebPDemuxer, DemuxerDeleter>;
using AnimationDecoder = std::unique_ptr<WebPAnimDecoder, AnimationDecoderDeleter>;

// A chunk iterator of the demuxer, released when it goes.
class ChunkIterator {
 public:
  ChunkIterator() = default;
  ~ChunkIterator() { WebPDemuxReleaseChunkIterator(&iterator_); }
  ChunkIterator(const ChunkIterator&) = delete;
  ChunkIterator& operator=(const ChunkIterator&) = delete;

  // The first chunk of this four-letter type, empty when there is none.
  std::span<const std::uint8_t> Find(const WebPDemuxer* demuxer, const char* type) {
    if (WebPDemuxGetChunk(demuxer, type, 1, &iterator_) == 0) {
      return {};
    }
    return {iterator_.chunk.bytes, iterator_.chunk.size};
  }

 private:
  WebPChunkIterator iterator_{};
};

bool DecodeStill(const WebPData& data, Bitmap& bitmap) {
  WebPDecoderConfig config;
  if (WebPInitDecoderConfig(&config) == 0) {
    return false;
  }
  config.output.colorspace = bitmap.format == PixelFormat::Argb ? MODE_RGBA : MODE_RGB;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = bitmap.pixels.data();
  config.output.u.RGBA.stride = static_cast<int>(RowBytes(bitmap));
  config.output.u.RGBA.size = bitmap.pixels.size();
  const VP8StatusCode status = WebPDecode(data.bytes, data.size, &config);
  WebPFreeDecBuffer(&config.output);
  return status == VP8_STATUS_OK;
}

// The first frame composed onto the canvas, which is transparent where the frame leaves it
// uncovered. Kept as RGB when nothing of it is transparent.
bool DecodeFirstFrame(const WebPData& data, Bitmap& bitmap) {
  WebPAnimDecoderOptions options;
  if (WebPAnimDecoderOptionsInit(&options) == 0) {
    return false;
  }
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  const AnimationDecoder decoder(WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  std::uint8_t* canvas = nullptr;
  int timestamp = 0;
  if (!decoder || WebPAnimDecoderGetInfo(decoder.get(), &info) == 0 ||
      info.canvas_width != bitmap.width || info.canvas_height != bitmap.height ||
      WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) == 0 || canvas == nullptr) {
    return false;
  }
  const std::size_t count = std::size_t{bitmap.width} * bitmap.height;
  bool opaque = true;
  for (std::size_t i = 0; i < count && opaque; ++i) {
    opaque = canvas[i * 4 + 3] == 255;
  }
  if (!opaque) {
    std::memcpy(bitmap.pixels.data(), canvas, count * 4);
    return true;
  }
  if (!AllocatePixels(bitmap, bitmap.width, bitmap.height, PixelFormat::Rgb)) {
    return false;
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(bitmap.pixels.data() + i * 3, canvas + i * 4, 3);
  }
  return true;
}

// Exif chunks hold a TIFF block, by some writers preceded by JPEG's "Exif\0\0" header.
std::span<const std::uint8_t> TiffBlock(std::span<const std::uint8_t> exif) {
  constexpr std::string_view kJpegHeader("Exif\0\0", 6);
  if (exif.size() >= kJpegHeader.size() &&
      std::equal(kJpegHeader.begin(), kJpegHeader.end(), exif.begin(),
                 [](char expected, std::uint8_t actual) {
                   return static_cast<std::uint8_t>(expected) == actual;
                 })) {
    return exif.subspan(kJpegHeader.size());
  }
  return exif;
}

}  // namespace

bool DecodeWebp(FileBytes file, Bitmap& bitmap) {
  const WebPData data{file.data(), file.size()};
  // The demuxer accepts only a whole, well-formed container, so a file cut short fails here.
  const Demuxer demuxer(WebPDemux(&data));
  WebPBitstreamFeatures features;
  if (!demuxer || WebPGetFeatures(data.bytes, data.size, &features) != VP8_STATUS_OK ||
      features.width <= 0 || features.height <= 0) {
    return false;
  }
  const bool animated = features.has_animation != 0;
  // An animation is composed on a 4-byte-per-pixel canvas whatever it holds.
  const PixelFormat format =
      animated || features.has_alpha != 0 ? PixelFormat::Argb : PixelFormat::Rgb;
  if (!AllocatePixels(bitmap, static_cast<std::uint32_t>(features.width),
                      static_cast<std::uint32_t>(features.height), format) ||
      !(animated ? DecodeFirstFrame(data, bitmap) : DecodeStill(data, bitmap))) {
    return false;
  }
  ChunkIterator profile;
  const std::span<const std::uint8_t> icc = profile.Find(demuxer.get(), "ICCP");
  bitmap.iccProfile.assign(icc.begin(), icc.end());
  ChunkIterator exif;
  MakeUpright(bitmap, ExifOrientation(TiffBlock(exif.Find(demuxer.get(), "EXIF"))));
  return true;
}

}  // namespace rt::picture

// HEIF pictures (HEIC over HEVC, AVIF over AV1) through libheif, which applies the file's
// rotation, mirroring and crop properties while decoding. Those properties are what orient a
// HEIF picture; an Exif block it may also carry is left alone, so nothing is turned twice.
#include <libheif/heif.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "runtime/posix/picture/codecs.h"
#include "runtime/posix/picture/pixel_buffer.h"

namespace rt::picture {
namespace {

struct HeifContextDeleter {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HeifHandleDeleter {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct HeifImageDeleter {
  void operator()(heif_image* image) const { heif_image_release(image); }
};
struct HeifOptionsDeleter {
  void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};
using HeifContext = std::unique_ptr<heif_context, HeifContextDeleter>;
using HeifHandle = std::unique_ptr<heif_image_handle, HeifHandleDeleter>;
using HeifImage = std::unique_ptr<heif_image, HeifImageDeleter>;
using HeifOptions = std::unique_ptr<heif_decoding_options, HeifOptionsDeleter>;

bool Succeeded(const heif_error& error) {
  return error.code == heif_error_Ok;
}

// Samples of more than 8 bits arrive as 16-bit little-endian values holding `bits` bits; each
// becomes the nearest 8-bit value.
void ReduceRow(const std::uint8_t* in, std::size_t samples, int bits, std::uint8_t* out) {
  const std::uint32_t largest = (std::uint32_t{1} << bits) - 1;
  for (std::size_t i = 0; i < samples; ++i, in += 2) {
    const std::uint32_t value = std::min<std::uint32_t>(in[0] | std::uint32_t{in[1]} << 8, largest);
    out[i] = static_cast<std::uint8_t>((value * 255 + largest / 2) / largest);
  }
}

// A picture coded with premultiplied alpha gets its colours back; fully transparent pixels keep 0.
void Unpremultiply(Bitmap& bitmap) {
  for (std::size_t i = 0; i < bitmap.pixels.size(); i += 4) {
    std::uint8_t* pixel = bitmap.pixels.data() + i;
    const std::uint32_t alpha = pixel[3];
    if (alpha == 0 || alpha == 255) {
      continue;
    }
    for (int c = 0; c < 3; ++c) {
      pixel[c] = static_cast<std::uint8_t>(
          std::min<std::uint32_t>(255, (pixel[c] * 255u + alpha / 2) / alpha));
    }
  }
}

// libheif hands a monochrome picture over as RGB with equal channels, and does not say before
// decoding that it is one; such a picture is kept as gray.
void NarrowToGray(Bitmap& bitmap) {
  const std::size_t count = std::size_t{bitmap.width} * bitmap.height;
  const std::uint8_t* rgb = bitmap.pixels.data();
  for (std::size_t i = 0; i < count; ++i, rgb += 3) {
    if (rgb[0] != rgb[1] || rgb[1] != rgb[2]) {
      return;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    bitmap.pixels[i] = bitmap.pixels[i * 3];
  }
  bitmap.pixels.resize(count);
  bitmap.pixels.shrink_to_fit();
  bitmap.format = PixelFormat::Gray;
}

bool CopyColourProfile(const heif_image_handle* handle, Bitmap& bitmap) {
  const heif_color_profile_type type = heif_image_handle_get_color_profile_type(handle);
  if (type != heif_color_profile_type_prof && type != heif_color_profile_type_rICC) {
    return true;  // none, or a coded colour description (nclx), which is no ICC profile
  }
  std::vector<std::uint8_t> profile(heif_image_handle_get_raw_color_profile_size(handle));
  if (profile.empty() ||
      !Succeeded(heif_image_handle_get_raw_color_profile(handle, profile.data()))) {
    return false;
  }
  bitmap.iccProfile = std::move(profile);
  return true;
}

// libheif decodes the coded picture before turning and cropping it, at 16 bits per sample for
// deep pictures: those buffers must stay within the limit as much as ours.
bool CodedPictureWithinLimit(const heif_image_handle* handle, PixelFormat format, bool deep) {
  const int width = heif_image_handle_get_ispe_width(handle);
  const int height = heif_image_handle_get_ispe_height(handle);
  if (width <= 0 || height <= 0) {
    return false;
  }
  const auto w = static_cast<std::uint32_t>(width);
  const auto h = static_cast<std::uint32_t>(height);
  const std::uint64_t sampleBytes = deep ? 2 : 1;
  return WithinDecodeLimit(w, h, format) &&
         std::uint64_t{w} * h * BytesPerPixel(format) * sampleBytes <= kMaxPixelBytes;
}

// Takes the decoded picture's interleaved samples into the bitmap, 8 bits each.
bool CopyPixels(const heif_image* image, PixelFormat format, bool deep, Bitmap& bitmap) {
  int stride = 0;
  const std::uint8_t* plane =
      heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(image, heif_channel_interleaved);
  const int height = heif_image_get_height(image, heif_channel_interleaved);
  const int range = heif_image_get_bits_per_pixel_range(image, heif_channel_interleaved);
  if (plane == nullptr || width <= 0 || height <= 0 || stride <= 0 ||
      (deep && (range <= 8 || range > 16)) ||
      !AllocatePixels(bitmap, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                      format)) {
    return false;
  }
  const std::size_t rowBytes = RowBytes(bitmap);
  if (static_cast<std::size_t>(stride) < rowBytes * (deep ? 2 : 1)) {
    return false;
  }
  for (std::size_t y = 0; y < bitmap.height; ++y) {
    const std::uint8_t* in = plane + y * static_cast<std::size_t>(stride);
    std::uint8_t* out = bitmap.pixels.data() + y * rowBytes;
    if (deep) {
      ReduceRow(in, rowBytes, range, out);
    } else {
      std::memcpy(out, in, rowBytes);
    }
  }
  return true;
}

}  // namespace

bool DecodeHeif(FileBytes file, Bitmap& bitmap) {
  const HeifContext context(heif_context_alloc());
  if (!context) {
    return false;
  }
  // libheif refuses larger sides while reading the file; the area is checked below.
  heif_context_set_maximum_image_size_limit(context.get(), static_cast<int>(kMaxPictureSide));
  heif_image_handle* primary = nullptr;
  if (!Succeeded(heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(),
                                                            nullptr)) ||
      !Succeeded(heif_context_get_primary_image_handle(context.get(), &primary))) {
    return false;
  }
  const HeifHandle handle(primary);
  const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
  const bool deep = heif_image_handle_get_luma_bits_per_pixel(handle.get()) > 8;
  const PixelFormat format = alpha ? PixelFormat::Argb : PixelFormat::Rgb;
  const HeifOptions options(heif_decoding_options_alloc());
  if (!CodedPictureWithinLimit(handle.get(), format, deep) || !options) {
    return false;
  }
  // Not strict: libheif 1.15 then takes a colour description it does not know for a warning.
  // Strictly, it fails there and leaks the decoded picture; a damaged stream fails either way.
  options->strict_decoding = 0;
  const heif_chroma chroma =
      deep ? (alpha ? heif_chroma_interleaved_RRGGBBAA_LE : heif_chroma_interleaved_RRGGBB_LE)
           : (alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB);
  heif_image* decoded = nullptr;
  if (!Succeeded(
          heif_decode_image(handle.get(), &decoded, heif_colorspace_RGB, chroma, options.get()))) {
    return false;
  }
  const HeifImage image(decoded);
  if (!CopyPixels(image.get(), format, deep, bitmap)) {
    return false;
  }
  if (alpha && heif_image_is_premultiplied_alpha(image.get()) != 0) {
    Unpremultiply(bitmap);
  }
  if (!alpha) {
    NarrowToGray(bitmap);
  }
  return CopyColourProfile(handle.get(), bitmap);
}

}  // namespace rt::picture

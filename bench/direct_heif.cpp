// HEIF through libheif, called directly: the primary image as 8-bit RGB, with libheif's defaults.
#include <libheif/heif.h>

#include <cstring>
#include <memory>

#include "direct_codecs.h"

namespace bench {
namespace {

// These deleters let the unique_ptrs free the context, handle and image on every return path,
// including the early ones.
struct ContextDeleter {
  void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
  void operator()(heif_image* image) const { heif_image_release(image); }
};

}  // namespace

bool DecodeHeifDirect(FileBytes file, RgbPicture& picture) {
  // The context reads the file without copying it, so `file` must outlive the context. It does,
  // because the context is freed when this function returns.
  const std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
  heif_image_handle* rawHandle = nullptr;
  if (!context ||
      heif_context_read_from_memory_without_copy(context.get(), file.data(), file.size(), nullptr)
              .code != heif_error_Ok ||
      heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) {
    return false;
  }
  // The handle is wrapped only after the call that fills it has succeeded.
  const std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);
  heif_image* rawImage = nullptr;
  if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                        nullptr)
          .code != heif_error_Ok) {
    return false;
  }
  const std::unique_ptr<heif_image, ImageDeleter> image(rawImage);
  int stride = 0;
  const std::uint8_t* plane =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  const int width = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int height = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (plane == nullptr || width <= 0 || height <= 0) {
    return false;
  }
  picture.width = static_cast<std::uint32_t>(width);
  picture.height = static_cast<std::uint32_t>(height);
  // libheif's stride may exceed width*3, so the rows are copied one at a time to drop any padding.
  // For example, width 3000 gives rowBytes 9000, whatever the stride is.
  const std::size_t rowBytes = std::size_t{picture.width} * 3;
  picture.pixels.resize(rowBytes * picture.height);
  for (std::size_t y = 0; y < picture.height; ++y) {
    std::memcpy(picture.pixels.data() + y * rowBytes, plane + y * static_cast<std::size_t>(stride),
                rowBytes);
  }
  return true;
}

}  // namespace bench

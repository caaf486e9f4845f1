// Test pictures decoded by GDI+, the Windows build's own picture library.
#include <windows.h>

#include "runtime/global_memory.h"
#include "runtime/memory_stream.h"
#include "runtime/picture_library.h"
#include "runtime/unique_handle.h"
#include "runtime/win32/dynamic_calls.h"
#include "support/pictures.h"

namespace testing_support {

// Starts GDI+ for this one decode and shuts it down before returning, on every path after a
// successful start; a failed start gives an empty picture.
Decoded Decode(const rt::Bytes& file) {
  Decoded decoded;
  rt::PictureToken token = 0;
  rt::PictureStartupInput startup{};
  startup.version = 1;
  if (rt::GdiplusStartup(&token, &startup, nullptr) != rt::PictureStatus::Ok) {
    return decoded;
  }
  {
    // The stream and picture live in this inner block so that they are released before
    // GdiplusShutdown below, as GDI+ requires of its objects.
    rt::UniqueStream stream;
    rt::UniquePicture picture;
    const rt::GlobalBlock block = rt::GlobalAlloc(rt::kGlobalFixed, file.size());
    if (block != nullptr && rt::CreateStreamOnHGlobal(block, true, stream.Receive()) == rt::kOk) {
      rt::CopyMemoryBytes(rt::GlobalLock(block), file.data(), file.size());
      rt::GlobalUnlock(block);
      rt::GdipCreateBitmapFromStream(stream.Get(), picture.Receive());
    }
    auto* const image = reinterpret_cast<Gdiplus::GpImage*>(picture.Get());
    UINT width = 0;
    UINT height = 0;
    // Whether anything was decoded is judged here: a missing picture or a failed size query leaves
    // width 0 and no pixels.
    if (image != nullptr && rt::win32::dll::GdipGetImageWidth(image, &width) == Gdiplus::Ok &&
        rt::win32::dll::GdipGetImageHeight(image, &height) == Gdiplus::Ok) {
      auto* const bitmap = reinterpret_cast<Gdiplus::GpBitmap*>(image);
      decoded.width = width;
      decoded.height = height;
      for (UINT y = 0; y < height; ++y) {
        for (UINT x = 0; x < width; ++x) {
          Gdiplus::ARGB argb = 0;
          rt::win32::dll::GdipBitmapGetPixel(bitmap, static_cast<INT>(x), static_cast<INT>(y),
                                             &argb);
          // GDI+ packs ARGB with alpha in the top byte, then red, green and blue, so the shifts
          // reorder it to red, green, blue, alpha; a pixel whose read failed stays 0.
          decoded.pixels.push_back(
              {static_cast<std::uint8_t>(argb >> 16U), static_cast<std::uint8_t>(argb >> 8U),
               static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24U)});
        }
      }
    }
  }
  rt::GdiplusShutdown(token);
  return decoded;
}

}  // namespace testing_support

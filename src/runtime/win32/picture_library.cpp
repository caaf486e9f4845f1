// The picture library is GDI+, through its flat API in gdiplus.dll.
#include "runtime/picture_library.h"

#include "runtime/win32/dynamic_calls.h"

namespace rt {
namespace {

// A Picture holds a GpImage pointer; decoded bitmaps are stored as their GpImage base, so every
// call here can take either.
Gdiplus::GpImage* Native(Picture picture) {
  return reinterpret_cast<Gdiplus::GpImage*>(picture);
}

// The library's status number passes through unchanged, so PictureStatus values must follow
// GpStatus's numbering.
PictureStatus StatusOf(Gdiplus::GpStatus status) {
  return static_cast<PictureStatus>(status);
}

}  // namespace

PictureStatus GdiplusStartup(PictureToken* token, const PictureStartupInput* input, void* output) {
  // The runtime's startup input and token are reinterpreted in place as the library's types, so
  // their sizes must match; a mismatch stops the build.
  static_assert(sizeof(PictureStartupInput) == sizeof(Gdiplus::GdiplusStartupInput));
  static_assert(sizeof(PictureToken) == sizeof(ULONG_PTR));
  return StatusOf(
      win32::dll::GdiplusStartup(reinterpret_cast<ULONG_PTR*>(token),
                                 reinterpret_cast<const Gdiplus::GdiplusStartupInput*>(input),
                                 static_cast<Gdiplus::GdiplusStartupOutput*>(output)));
}

void GdiplusShutdown(PictureToken token) {
  win32::dll::GdiplusShutdown(static_cast<ULONG_PTR>(token));
}

PictureStatus GdipCreateBitmapFromStream(Stream stream, Picture* picture) {
  Gdiplus::GpBitmap* decoded = nullptr;
  const Gdiplus::GpStatus status =
      win32::dll::GdipCreateBitmapFromStream(reinterpret_cast<IStream*>(stream), &decoded);
  // *picture is set only for Ok with a non-null bitmap; on any failure the caller's value, such as
  // an empty picture holder, stays.
  if (status == Gdiplus::Ok && decoded != nullptr) {
    *picture = reinterpret_cast<Picture>(static_cast<Gdiplus::GpImage*>(decoded));
  }
  return StatusOf(status);
}

PictureStatus GdipSaveImageToStream(Picture picture, Stream stream, const ClassId* encoder,
                                    const void* encoderParameters) {
  // The class id is reinterpreted as a CLSID and needs the same size; encoderParameters passes
  // straight through and may be null.
  static_assert(sizeof(ClassId) == sizeof(CLSID));
  return StatusOf(win32::dll::GdipSaveImageToStream(
      Native(picture), reinterpret_cast<IStream*>(stream), reinterpret_cast<const CLSID*>(encoder),
      static_cast<const Gdiplus::EncoderParameters*>(encoderParameters)));
}

PictureStatus GdipDisposeImage(Picture picture) {
  return StatusOf(win32::dll::GdipDisposeImage(Native(picture)));
}

PictureStatus GdipGetImageWidth(Picture picture, std::uint32_t* pixels) {
  UINT side = 0;
  const Gdiplus::GpStatus status = win32::dll::GdipGetImageWidth(Native(picture), &side);
  // The width is written only when the call succeeded and pixels is given; otherwise the caller
  // keeps its value, such as a 0 set beforehand.
  if (status == Gdiplus::Ok && pixels != nullptr) {
    *pixels = side;
  }
  return StatusOf(status);
}

PictureStatus GdipGetImageHeight(Picture picture, std::uint32_t* pixels) {
  UINT side = 0;
  const Gdiplus::GpStatus status = win32::dll::GdipGetImageHeight(Native(picture), &side);
  // The height is written under the same rule as the width.
  if (status == Gdiplus::Ok && pixels != nullptr) {
    *pixels = side;
  }
  return StatusOf(status);
}

}  // namespace rt

// The picture library: decodes a picture from a memory stream and encodes it into another one
// with the encoder named by a class id.
#pragma once

#include <cstdint>

#include "runtime/class_id.h"
#include "runtime/memory_stream.h"

namespace rt {

struct PictureTag;
using Picture = PictureTag*;

enum class PictureStatus : std::int32_t {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  UnknownImageFormat = 13,
  FileNotFound = 10,
};

// Four 32-bit fields, as the library's start-up takes them.
struct PictureStartupInput {
  std::uint32_t version = 0;
  std::uint32_t debugEventCallback = 0;  // never given here
  std::int32_t suppressBackgroundThread = 0;
  std::int32_t suppressExternalCodecs = 0;
};

using PictureToken = std::uintptr_t;

// No picture file the library decodes is larger: its largest picture stored uncompressed at 16
// bits a sample takes half of this. A larger file (a disk image, a video) is no picture to it,
// and need not be read to know that.
inline constexpr std::uint64_t kLargestPictureFileBytes = std::uint64_t{1} << 30;

PictureStatus GdiplusStartup(PictureToken* token, const PictureStartupInput* input, void* output);
// Only with a token that a start-up handed back.
void GdiplusShutdown(PictureToken token);
// Decodes the picture that the stream holds from its current position on; `picture` stays
// null when that fails.
PictureStatus GdipCreateBitmapFromStream(Stream stream, Picture* picture);
// Encodes with the encoder of `encoder`; an id that names no encoder writes nothing.
PictureStatus GdipSaveImageToStream(Picture picture, Stream stream, const ClassId* encoder,
                                    const void* encoderParameters);
PictureStatus GdipDisposeImage(Picture picture);
// The decoded picture's size in pixels; `pixels` is untouched unless the status is Ok.
PictureStatus GdipGetImageWidth(Picture picture, std::uint32_t* pixels);
PictureStatus GdipGetImageHeight(Picture picture, std::uint32_t* pixels);

}  // namespace rt

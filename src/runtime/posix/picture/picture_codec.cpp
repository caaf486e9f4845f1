/*
 * Sends a decode to the codec picked by the file's signature, and an encode to the codec the
 * caller names. Both work into temporaries, so the caller's bitmap or file changes only when the
 * codec succeeds. An allocation failure inside a codec is caught and turned into false.
 */
#include "runtime/posix/picture/picture_codec.h"

#include <new>
#include <utility>

#include "runtime/posix/picture/codecs.h"
#include "runtime/posix/picture/pixel_buffer.h"
#include "runtime/posix/picture/signature.h"

namespace rt::picture {
namespace {

bool DecodeByFormat(FileBytes file, Bitmap& bitmap) {
  switch (DetectFormat(file)) {
    case FileFormat::Bmp:
      return DecodeBmp(file, bitmap);
    case FileFormat::Gif:
      return DecodeGif(file, bitmap);
    case FileFormat::Jpeg:
      return DecodeJpeg(file, bitmap);
    case FileFormat::Png:
      return DecodePng(file, bitmap);
    case FileFormat::Tiff:
      return DecodeTiff(file, bitmap);
    case FileFormat::Ico:
      return DecodeIco(file, bitmap);
    case FileFormat::Heif:
      return DecodeHeif(file, bitmap);
    case FileFormat::Webp:
      return DecodeWebp(file, bitmap);
    case FileFormat::Jxl:
      return DecodeJxl(file, bitmap);
    // An unrecognised signature falls through to the false below.
    case FileFormat::Unknown:
      break;
  }
  return false;
}

bool EncodeByFormat(const Bitmap& bitmap, Encoder encoder, Output& file) {
  switch (encoder) {
    case Encoder::Bmp:
      return EncodeBmp(bitmap, file);
    case Encoder::Jpeg:
      return EncodeJpeg(bitmap, file);
    case Encoder::Gif:
      return EncodeGif(bitmap, file);
    case Encoder::Tiff:
      return EncodeTiff(bitmap, file);
    case Encoder::Png:
      return EncodePng(bitmap, file);
  }
  // This is reached only for a value outside the enumerators listed above.
  return false;
}

}  // namespace

bool DecodePicture(std::span<const std::uint8_t> file, Bitmap& bitmap) {
  // Only bad_alloc is caught here; any other exception leaves the function.
  try {
    Bitmap decoded;
    if (!DecodeByFormat(file, decoded)) {
      return false;
    }
    // The caller's bitmap is replaced only after a full decode, so on failure it keeps its old
    // contents.
    bitmap = std::move(decoded);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool EncodePicture(const Bitmap& bitmap, Encoder encoder, std::vector<std::uint8_t>& file) {
  try {
    // The bitmap is checked once here, before any encoder sees it.
    if (!IsConsistent(bitmap)) {
      return false;
    }
    Output encoded;
    if (!EncodeByFormat(bitmap, encoder, encoded)) {
      return false;
    }
    file = std::move(encoded);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace rt::picture

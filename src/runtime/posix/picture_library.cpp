// The picture library of the Linux build, over the codec layer.
#include "runtime/picture_library.h"

#include <array>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include "runtime/class_id.h"
#include "runtime/posix/global_block.h"
#include "runtime/posix/handle_counts.h"
#include "runtime/posix/handle_table.h"
#include "runtime/posix/picture/picture_codec.h"
#include "runtime/posix/stream_bytes.h"

namespace rt {

// Each decoded picture, owned by the library's handle table from GdipCreateBitmapFromStream until
// GdipDisposeImage removes it.
struct PictureTag {
  picture::Bitmap bitmap;
};

}  // namespace rt

namespace rt::posix {
namespace {

// GdipSaveImageToStream walks these pairs in order and uses the first whose class id equals the
// caller's.
struct EncoderEntry {
  ClassId id;
  picture::Encoder encoder;
};

// The library's built-in encoders and the class ids they are known by.
constexpr std::array<EncoderEntry, 5> kEncoders{{
    {ClassIdOf(kBmpEncoderClassId), picture::Encoder::Bmp},
    {ClassIdOf(kJpegEncoderClassId), picture::Encoder::Jpeg},
    {ClassIdOf(kGifEncoderClassId), picture::Encoder::Gif},
    {ClassIdOf(kTiffEncoderClassId), picture::Encoder::Tiff},
    {ClassIdOf(kPngEncoderClassId), picture::Encoder::Png},
}};

// Returned by the decode and save calls while no startup token is live.
constexpr PictureStatus kNotStarted = static_cast<PictureStatus>(18);
// Returned by GdiplusStartup for any input version other than 1.
constexpr PictureStatus kUnsupportedVersion = static_cast<PictureStatus>(17);

// Conversions on several threads start and shut the library down each for itself.
struct Library {
  std::mutex mutex;  // guards the tokens
  // Each startup takes the next value, so the first token issued is 1.
  PictureToken lastToken = 0;
  // The library counts as started while any token remains here, so one caller's shutdown leaves
  // the others' conversions working. For example, tokens 1 and 2 are issued, 1 is shut down, and
  // Started() is still true.
  std::set<PictureToken> liveTokens;
  HandleTable<PictureTag> pictures;
};

// A function-local static is built once, on first use, even when several threads call at the same
// time.
Library& TheLibrary() {
  static Library library;
  return library;
}

bool Started() {
  const std::scoped_lock lock(TheLibrary().mutex);
  return !TheLibrary().liveTokens.empty();
}

std::size_t LiveStartups() {
  const std::scoped_lock lock(TheLibrary().mutex);
  return TheLibrary().liveTokens.size();
}

PictureTag* LivePicture(Picture picture) {
  return TheLibrary().pictures.Live(picture);
}

}  // namespace

// Gathers the live counts of blocks, streams, pictures and startup tokens into one record.
HandleCounts CurrentHandleCounts() {
  return {LiveBlockCount(), LiveStreamCount(), TheLibrary().pictures.Count(), LiveStartups()};
}

}  // namespace rt::posix

namespace rt {

using posix::TheLibrary;

PictureStatus GdiplusStartup(PictureToken* token, const PictureStartupInput* input, void* output) {
  if (token == nullptr || input == nullptr) {
    return PictureStatus::InvalidParameter;
  }
  if (input->version != 1) {
    return posix::kUnsupportedVersion;
  }
  // Without the background thread a caller must take the hooks the output record gives.
  if (input->suppressBackgroundThread != 0 && output == nullptr) {
    return PictureStatus::InvalidParameter;
  }
  // Inserting into the set may throw bad_alloc, and then *token is left as the caller passed it.
  try {
    const std::scoped_lock lock(TheLibrary().mutex);
    const PictureToken issued = ++TheLibrary().lastToken;
    TheLibrary().liveTokens.insert(issued);
    *token = issued;
    return PictureStatus::Ok;
  } catch (const std::bad_alloc&) {
    return PictureStatus::OutOfMemory;
  }
}

// Erasing an unknown or already-shut-down token changes nothing.
void GdiplusShutdown(PictureToken token) {
  const std::scoped_lock lock(TheLibrary().mutex);
  TheLibrary().liveTokens.erase(token);
}

PictureStatus GdipCreateBitmapFromStream(Stream stream, Picture* picture) {
  if (picture == nullptr) {
    return PictureStatus::InvalidParameter;
  }
  // The pointer is checked before startup, so a null picture pointer gives InvalidParameter even
  // before startup.
  if (!posix::Started()) {
    return posix::kNotStarted;
  }
  try {
    auto decoded = std::make_unique<PictureTag>();
    // The decoder gets the stream's unread bytes. On failure nothing is added, and *picture keeps
    // its old value.
    if (!picture::DecodePicture(posix::UnreadBytes(stream), decoded->bitmap)) {
      return PictureStatus::UnknownImageFormat;
    }
    *picture = TheLibrary().pictures.Add(std::move(decoded));
    return PictureStatus::Ok;
  } catch (const std::bad_alloc&) {
    return PictureStatus::OutOfMemory;
  }
}

PictureStatus GdipSaveImageToStream(Picture picture, Stream stream, const ClassId* encoder,
                                    const void* /*encoderParameters*/) {
  // The handle and the encoder are checked before startup. The encoder parameters are ignored.
  const PictureTag* const live = posix::LivePicture(picture);
  if (live == nullptr || encoder == nullptr) {
    return PictureStatus::InvalidParameter;
  }
  if (!posix::Started()) {
    return posix::kNotStarted;
  }
  for (const posix::EncoderEntry& entry : posix::kEncoders) {
    if (entry.id != *encoder) {
      continue;
    }
    std::vector<std::uint8_t> encoded;
    if (!picture::EncodePicture(live->bitmap, entry.encoder, encoded)) {
      return PictureStatus::GenericError;
    }
    // A failed write to the stream is reported as OutOfMemory.
    return posix::WriteBytes(stream, std::move(encoded)) ? PictureStatus::Ok
                                                         : PictureStatus::OutOfMemory;
  }
  // A class id that matches none of the five built-in encoders ends up here.
  return PictureStatus::FileNotFound;
}

// Disposing does not require a live startup. A handle that is unknown or already removed gives
// InvalidParameter.
PictureStatus GdipDisposeImage(Picture picture) {
  return TheLibrary().pictures.Remove(picture) ? PictureStatus::Ok
                                               : PictureStatus::InvalidParameter;
}

namespace {

// Shared by the width and height getters. The flag picks which side of the bitmap is copied out.
PictureStatus GetSide(Picture picture, std::uint32_t* pixels, bool width) {
  const PictureTag* const live = posix::LivePicture(picture);
  if (live == nullptr || pixels == nullptr) {
    return PictureStatus::InvalidParameter;
  }
  *pixels = width ? live->bitmap.width : live->bitmap.height;
  return PictureStatus::Ok;
}

}  // namespace

PictureStatus GdipGetImageWidth(Picture picture, std::uint32_t* pixels) {
  return GetSide(picture, pixels, true);
}

PictureStatus GdipGetImageHeight(Picture picture, std::uint32_t* pixels) {
  return GetSide(picture, pixels, false);
}

}  // namespace rt

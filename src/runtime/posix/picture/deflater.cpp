/*
 * Wraps one zlib deflate stream. The constructor sets level, strategy and framing, a dictionary
 * may be set before the first Add, and each Add compresses onto the end of a vector in 64 KiB
 * steps. A failed initialisation leaves ready_ false, which fails every call and skips deflateEnd.
 */
#include "runtime/posix/picture/deflater.h"

#include <limits>

namespace rt::picture {
namespace {

// zlib's most memory: the largest hash table and the longest deflate blocks.
constexpr int kMemoryLevel = 9;
// Fifteen bits is zlib's 32 KiB window, the size kDeflateWindowBytes states.
constexpr int kWindowBits = 15;
constexpr std::size_t kOutputStep = std::size_t{64} * 1024;

}  // namespace

Deflater::Deflater(int level, int strategy, DeflateFraming framing) {
  // A negative window size makes zlib write bare deflate data with no header or trailer.
  const int windowBits = framing == DeflateFraming::Raw ? -kWindowBits : kWindowBits;
  ready_ = deflateInit2(&stream_, level, Z_DEFLATED, windowBits, kMemoryLevel, strategy) == Z_OK;
}

Deflater::~Deflater() {
  if (ready_) {
    deflateEnd(&stream_);
  }
}

bool Deflater::SetDictionary(std::span<const std::uint8_t> dictionary) {
  return ready_ && dictionary.size() <= kDeflateWindowBytes &&
         deflateSetDictionary(&stream_, dictionary.data(), static_cast<uInt>(dictionary.size())) ==
             Z_OK;
}

bool Deflater::Add(std::span<const std::uint8_t> input, int flush, std::vector<std::uint8_t>& out) {
  if (!ready_ || input.size() > std::numeric_limits<uInt>::max()) {
    return false;
  }
  stream_.next_in = input.data();
  stream_.avail_in = static_cast<uInt>(input.size());
  // Written straight into the output, which grows a step at a time: a reserved output keeps
  // its room.
  std::size_t used = out.size();
  for (;;) {
    const std::size_t room = kOutputStep;
    out.resize(used + room);
    stream_.next_out = out.data() + used;
    stream_.avail_out = static_cast<uInt>(room);
    const int status = deflate(&stream_, flush);
    // Only the bytes zlib wrote are kept, so unused room never stays in the output.
    used = static_cast<std::size_t>(stream_.next_out - out.data());
    out.resize(used);
    if (status == Z_STREAM_ERROR) {
      return false;
    }
    // Without Z_FINISH, the call is done once all input is consumed and zlib left room unused; a
    // full step may mean more output is still pending.
    if (flush == Z_FINISH ? status == Z_STREAM_END
                          : stream_.avail_in == 0 && stream_.avail_out != 0) {
      return true;
    }
  }
}

}  // namespace rt::picture

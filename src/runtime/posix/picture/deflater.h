// One deflate stream through zlib, compressed onto the end of a growing output.
#pragma once

#define ZLIB_CONST
#include <zlib.h>

#include <cstdint>
#include <span>
#include <vector>

namespace rt::picture {

// zlib's window: how far back a match may reach, and so the most a dictionary can hold.
inline constexpr std::size_t kDeflateWindowBytes = std::size_t{32} * 1024;

enum class DeflateFraming {
  Zlib,  // with zlib's header and Adler-32 trailer
  Raw,   // bare deflate data: the caller frames it
};

class Deflater {
 public:
  Deflater(int level, int strategy, DeflateFraming framing);
  ~Deflater();
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  bool ready() const { return ready_; }

  // Lets the first bytes match into `dictionary` as if it had come just before them. Raw only,
  // before the first Add.
  bool SetDictionary(std::span<const std::uint8_t> dictionary);

  // Compresses `input` onto the end of `out`, then flushes as `flush` says (Z_NO_FLUSH,
  // Z_SYNC_FLUSH, Z_FINISH).
  bool Add(std::span<const std::uint8_t> input, int flush, std::vector<std::uint8_t>& out);

 private:
  z_stream stream_{};
  bool ready_ = false;
};

}  // namespace rt::picture

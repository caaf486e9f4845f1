#include "runtime/posix/picture/png_idat.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "runtime/posix/picture/deflater.h"
#include "runtime/posix/picture/parallel_pieces.h"

namespace rt::picture {
namespace {

// On photographs, zlib's run-length strategy compresses filtered rows as well as a full match
// search or better (they hold few long repeats), in a fraction of its time. Pictures of flat
// areas and repeated shapes (screenshots, drawings) compress far better with the full search.
// Trials of both on the first rows tell the two kinds apart: the full search is taken when it
// saves a tenth there.
constexpr int kCompressionLevel = 6;
constexpr std::size_t kTrialBytes = std::size_t{64} * 1024;

// The two bytes zlib writes ahead of a stream: deflate with a 32 KiB window, and the level as
// zlib states it, which for the run-length and Huffman-only strategies is the fastest.
std::array<std::uint8_t, 2> ZlibHeader(int strategy) {
  static_assert(kCompressionLevel == 6, "zlib states level 6 as its default");
  const unsigned statedLevel = strategy >= Z_HUFFMAN_ONLY ? 0 : 2;
  unsigned header = (0x78u << 8) | (statedLevel << 6);
  header += 31 - header % 31;  // the check bits
  return {static_cast<std::uint8_t>(header >> 8), static_cast<std::uint8_t>(header)};
}

std::size_t FilteredBytes(const PngRows& rows) {
  return (rows.rowBytes + 1) * rows.height;
}

// Bytes [begin, end) of the filtered picture, filtered from the rows that hold them.
std::vector<std::uint8_t> FilterRange(const PngRows& rows, std::size_t begin, std::size_t end) {
  const std::size_t stride = rows.rowBytes + 1;
  std::vector<std::uint8_t> out(end - begin);
  PngRowFilter filter(rows.rowBytes, rows.bytesPerPixel, rows.filter);
  for (std::size_t y = begin / stride; y * stride < end; ++y) {
    const std::uint8_t* const row = rows.data + y * rows.rowBytes;
    const std::span<const std::uint8_t> filtered =
        filter.Filter(row, y > 0 ? row - rows.rowBytes : nullptr);
    const std::size_t rowStart = y * stride;
    const std::size_t from = std::max(begin, rowStart);
    const std::size_t to = std::min(end, rowStart + stride);
    std::memcpy(out.data() + (from - begin), filtered.data() + (from - rowStart), to - from);
  }
  return out;
}

// The strategy for the whole picture, from trials on its first whole rows.
int ChooseStrategy(const PngRows& rows) {
  const std::size_t stride = rows.rowBytes + 1;
  const std::size_t trialEnd =
      std::min(FilteredBytes(rows), (kTrialBytes + stride - 1) / stride * stride);
  const std::vector<std::uint8_t> input = FilterRange(rows, 0, trialEnd);
  const auto compressedSize = [&](int strategy) {
    Output compressed;
    Deflater deflater(kCompressionLevel, strategy, DeflateFraming::Zlib);
    deflater.Add(input, Z_FINISH, compressed);
    return compressed.size();
  };
  const std::size_t withRuns = compressedSize(Z_RLE);
  return compressedSize(Z_DEFAULT_STRATEGY) * 10 < withRuns * 9 ? Z_DEFAULT_STRATEGY : Z_RLE;
}

// Compresses one block onto the end of an output, and gives the Adler-32 of its filtered data.
class BlockCompressor {
 public:
  BlockCompressor(const PngRows& rows, int strategy)
      : rows_(rows), strategy_(strategy), total_(FilteredBytes(rows)) {}

  std::size_t count() const { return (total_ + kPngBlockBytes - 1) / kPngBlockBytes; }
  std::size_t LengthOf(std::size_t index) const {
    return std::min(total_, (index + 1) * kPngBlockBytes) - index * kPngBlockBytes;
  }

  bool Compress(std::size_t index, Output& out, uLong& adler) const {
    const std::size_t begin = index * kPngBlockBytes;
    const std::size_t end = begin + LengthOf(index);
    const std::size_t primedFrom = begin - std::min(begin, kDeflateWindowBytes);
    const std::vector<std::uint8_t> input = FilterRange(rows_, primedFrom, end);
    const std::span<const std::uint8_t> all(input);
    const std::span<const std::uint8_t> data = all.subspan(begin - primedFrom);
    Deflater deflater(kCompressionLevel, strategy_, DeflateFraming::Raw);
    if (begin > 0 && !deflater.SetDictionary(all.first(begin - primedFrom))) {
      return false;
    }
    // A sync flush ends the block's data on a byte boundary with nothing left open, so the
    // next block's data follows it as if one stream had gone on; the last block ends the stream.
    if (!deflater.Add(data, end == total_ ? Z_FINISH : Z_SYNC_FLUSH, out)) {
      return false;
    }
    adler = adler32_z(1, data.data(), data.size());
    return true;
  }

 private:
  const PngRows& rows_;
  const int strategy_;
  const std::size_t total_;
};

struct CompressedBlock {
  Output deflated;
  uLong adler = 1;
};

}  // namespace

bool AppendPngPictureData(const PngRows& rows, Output& out) {
  if (FilteredBytes(rows) == 0) {
    return false;
  }
  const int strategy = ChooseStrategy(rows);
  const BlockCompressor compressor(rows, strategy);
  std::vector<CompressedBlock> ahead(compressor.count());
  uLong adler = 1;
  const MakePiece make = [&](std::size_t index) {
    CompressedBlock& block = ahead[index];
    block.deflated.clear();
    return compressor.Compress(index, block.deflated, block.adler);
  };
  const TakePiece take = [&](std::size_t index, bool made) {
    uLong blockAdler = 1;
    if (made) {
      CompressedBlock& block = ahead[index];
      out.insert(out.end(), block.deflated.begin(), block.deflated.end());
      blockAdler = block.adler;
      Output().swap(block.deflated);
    } else if (!compressor.Compress(index, out, blockAdler)) {
      return false;
    }
    adler = index == 0 ? blockAdler
                       : adler32_combine(adler, blockAdler,
                                         static_cast<z_off_t>(compressor.LengthOf(index)));
    return true;
  };
  const std::array<std::uint8_t, 2> header = ZlibHeader(strategy);
  out.insert(out.end(), header.begin(), header.end());
  if (!TakePiecesInOrder(compressor.count(), make, take)) {
    return false;
  }
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<std::uint8_t>(adler >> shift));
  }
  return true;
}

}  // namespace rt::picture

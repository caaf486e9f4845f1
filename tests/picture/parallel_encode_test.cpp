// Large pictures encoded on lent cores: PNG and TIFF files are byte for byte the same whatever
// number of cores helped, readers take them, and every lent core is given back.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "picture_test_support.h"
#include "png_stream.h"
#include "runtime/posix/picture/pixel_buffer.h"
#include "runtime/posix/picture/png_idat.h"

namespace picture_test {
namespace {

using rt::picture::Bitmap;
using rt::picture::EncodePicture;
using rt::picture::Encoder;
using rt::picture::PixelFormat;

// A real photograph from Debian's mate-backgrounds (scripts/packages.txt installs it).
const char* const kPhotograph = "/usr/share/backgrounds/mate/nature/Storm.jpg";

// Noise over gradients, the same on every run: compresses like a photograph's texture.
Bitmap Synthetic(std::uint32_t width, std::uint32_t height, PixelFormat format) {
  Bitmap bitmap;
  bitmap.width = width;
  bitmap.height = height;
  bitmap.format = format;
  // Samples per pixel: 3 for Rgb, 4 for Argb, and 1 for every other format, Indexed and Gray
  // included.
  const std::size_t samples = format == PixelFormat::Rgb ? 3 : format == PixelFormat::Argb ? 4 : 1;
  bitmap.pixels.resize(std::size_t{width} * height * samples);
  // A fixed seed and a fixed linear congruential step, so each call with the same arguments yields
  // the same pixels.
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < bitmap.pixels.size(); ++i) {
    noise = noise * 1103515245u + 12345u;
    const std::size_t pixel = i / samples;
    const std::size_t x = pixel % width, y = pixel / width;
    // A gradient in x and y, with channels 40 apart, plus the top three bits of the noise (0 to
    // 7). At x=30, y=10, channel 1 and noise bits 5 it is 10+5+40+5 = 60.
    const unsigned value = static_cast<unsigned>(x / 3 + y / 2 + i % samples * 40 + (noise >> 29));
    // Indexed pixels become value/64 % 4, an index into the four-colour palette set below; other
    // formats keep the low 8 bits of value.
    bitmap.pixels[i] =
        static_cast<std::uint8_t>(format == PixelFormat::Indexed ? value / 64 % 4 : value);
  }
  if (format == PixelFormat::Indexed) {
    bitmap.palette = {{0, 0, 0, 255}, {200, 30, 30, 255}, {30, 200, 30, 255}, {250, 250, 250, 255}};
  }
  return bitmap;
}

// Uses EXPECT rather than ASSERT, so a photograph that fails to decode yields an empty bitmap and
// the tests stop at their width check.
Bitmap Photograph() {
  Bitmap bitmap;
  EXPECT_TRUE(rt::picture::DecodePicture(ReadFile(kPhotograph), bitmap))
      << kPhotograph << " (package mate-backgrounds) does not decode";
  return bitmap;
}

// The cores stay lent for the whole scope. AllBack is checked as soon as the encoding returns,
// while the cores are still lent.
Bytes EncodeWithLentCores(const Bitmap& bitmap, Encoder encoder, int cores) {
  const LentCores lent(cores);
  Bytes file;
  EXPECT_TRUE(EncodePicture(bitmap, encoder, file));
  EXPECT_TRUE(lent.AllBack()) << cores << " cores lent";
  return file;
}

// The file written with no core lent, checked to be the one written with 1 and with 7 lent.
Bytes SameWithAnyLentCores(const Bitmap& bitmap, Encoder encoder) {
  // The file written with no lent core is the reference; the files written with 1 and with 7 cores
  // must match it byte for byte.
  const Bytes alone = EncodeWithLentCores(bitmap, encoder, 0);
  for (const int cores : {1, 7}) {
    EXPECT_TRUE(EncodeWithLentCores(bitmap, encoder, cores) == alone) << cores << " lent";
  }
  return alone;
}

// True when `data` is one plain zlib stream of `filtered`, with either strategy the encoder
// chooses between.
bool IsOnePlainStream(const Bytes& data, const Bytes& filtered) {
  return data == PlainStream(filtered, Z_RLE) || data == PlainStream(filtered, Z_DEFAULT_STRATEGY);
}

// ---- Large pictures: the same file with any number of lent cores ---------------------------

struct LargePicture {
  // make builds the bitmap anew inside each test, so the photograph is decoded only when a test
  // runs.
  const char* name;
  Bitmap (*make)();
};

// Lets gtest print a parameter as its name.
void PrintTo(const LargePicture& c, std::ostream* out) {
  *out << c.name;
}

const LargePicture kLargePictures[] = {
    {"Photograph", Photograph},
    {"SyntheticRgb", [] { return Synthetic(1200, 1000, PixelFormat::Rgb); }},
    {"SyntheticArgb", [] { return Synthetic(900, 700, PixelFormat::Argb); }},
    {"SyntheticPackedPalette", [] { return Synthetic(3000, 3000, PixelFormat::Indexed); }},
};

class LargePictureTest : public testing::TestWithParam<LargePicture> {};

TEST_P(LargePictureTest, PngIsTheSameWithAnyLentCoresAndReadsBack) {
  const Bitmap bitmap = GetParam().make();
  ASSERT_GT(bitmap.width, 0u);
  const Bytes alone = SameWithAnyLentCores(bitmap, Encoder::Png);
  EXPECT_EQ(ReadWithLibpng(alone), ToRgba(bitmap));
  // Bits per row: 24 for Rgb, 32 for Argb, and 2 otherwise, which fits this table's four-colour
  // Indexed picture.
  const std::size_t bitsPerRow =
      std::size_t{bitmap.width} * (bitmap.format == PixelFormat::Rgb    ? 24
                                   : bitmap.format == PixelFormat::Argb ? 32
                                                                        : 2);
  // Each row rounds up to whole bytes and gains one filter byte. The 3000x3000 indexed picture
  // gives (6000/8 + 1) * 3000 = 2,253,000 bytes, and the assert below demands more than two
  // blocks' worth.
  const std::size_t filteredBytes = ((bitsPerRow + 7) / 8 + 1) * bitmap.height;
  ASSERT_GT(filteredBytes, 2 * rt::picture::kPngBlockBytes);
  Bytes filtered;
  EXPECT_TRUE(InflatesToExactly(PngPictureData(alone), filteredBytes, filtered));
}

TEST_P(LargePictureTest, TiffIsTheSameWithAnyLentCoresAndReadsBack) {
  const Bitmap bitmap = GetParam().make();
  ASSERT_GT(bitmap.width, 0u);
  const Bytes alone = SameWithAnyLentCores(bitmap, Encoder::Tiff);
  Bitmap decoded;
  ASSERT_TRUE(rt::picture::DecodePicture(alone, decoded));
  EXPECT_EQ(ToRgba(decoded), ToRgba(bitmap));
  if (bitmap.format != PixelFormat::Argb) {  // libtiff's RGBA reader premultiplies
    EXPECT_EQ(ReadWithLibtiff(alone), ToRgba(bitmap));
  }
}

INSTANTIATE_TEST_SUITE_P(Encoders, LargePictureTest, testing::ValuesIn(kLargePictures),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- PNG block boundaries -------------------------------------------------------------------

struct BlockEdge {
  const char* name;
  std::uint32_t width, height;
  PixelFormat format;
  std::int64_t pastBlock;  // filtered bytes beyond one block (negative: short of it)
};

void PrintTo(const BlockEdge& c, std::ostream* out) {
  *out << c.name;
}

class BlockEdgeTest : public testing::TestWithParam<BlockEdge> {};

TEST_P(BlockEdgeTest, StreamIsWholeAndOneBlockIsOnePlainStream) {
  const BlockEdge& edge = GetParam();
  const Bitmap bitmap = Synthetic(edge.width, edge.height, edge.format);
  // RowBytes plus one filter byte per row.
  const std::size_t stride = rt::picture::RowBytes(bitmap) + 1;
  const std::size_t filteredBytes = stride * bitmap.height;
  ASSERT_EQ(static_cast<std::int64_t>(filteredBytes),
            static_cast<std::int64_t>(rt::picture::kPngBlockBytes) + edge.pastBlock);

  const Bytes alone = SameWithAnyLentCores(bitmap, Encoder::Png);
  EXPECT_EQ(ReadWithLibpng(alone), ToRgba(bitmap));
  Bytes filtered;
  const Bytes data = PngPictureData(alone);
  ASSERT_TRUE(InflatesToExactly(data, filteredBytes, filtered));
  // Data that fits within one block must be a single plain zlib stream; data even one byte past it
  // must not be.
  EXPECT_EQ(IsOnePlainStream(data, filtered), edge.pastBlock <= 0);
}

// At one byte per gray sample and three per RGB sample, plus a filter byte per row, the first four
// cases multiply out to 1,048,575, 1,048,576 and twice 1,048,577 (ByteOverInsideARow is 61681 *
// 17, so its extra byte falls inside the last row). The last two cases give 2,097,151 and
// 2,097,153.
INSTANTIATE_TEST_SUITE_P(
    Png, BlockEdgeTest,
    testing::Values(BlockEdge{"ByteShort", 24, 41943, PixelFormat::Gray, -1},
                    BlockEdge{"Exactly", 31, 32768, PixelFormat::Gray, 0},
                    BlockEdge{"ByteOver", 16, 61681, PixelFormat::Gray, 1},
                    BlockEdge{"ByteOverInsideARow", 20560, 17, PixelFormat::Rgb, 1},
                    BlockEdge{"ByteShortOfTwo", 48, 42799, PixelFormat::Gray, 1048575},
                    BlockEdge{"ByteOverTwo", 42, 48771, PixelFormat::Gray, 1048577}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- Several conversions at once ------------------------------------------------------------

TEST(ParallelEncode, ConversionsAtOnceShareLentCoresAndWriteTheSameFiles) {
  const Bitmap bitmap = Synthetic(1000, 800, PixelFormat::Rgb);
  const Bytes png = EncodeWithLentCores(bitmap, Encoder::Png, 0);
  const Bytes tiff = EncodeWithLentCores(bitmap, Encoder::Tiff, 0);
  // Two lent cores shared by three conversions running at once.
  const LentCores lent(2);
  constexpr int kConversions = 3;
  std::vector<Bytes> pngs(kConversions), tiffs(kConversions);
  std::vector<int> encoded(kConversions, 0);
  {
    // The jthreads join when this block ends, so every slot is written before the checks below;
    // each thread writes only its own slot.
    std::vector<std::jthread> threads;
    for (int i = 0; i < kConversions; ++i) {
      threads.emplace_back([&, i] {
        const auto at = static_cast<std::size_t>(i);
        // Adds the two results, so 2 means PNG and TIFF were both encoded.
        encoded[at] = static_cast<int>(EncodePicture(bitmap, Encoder::Png, pngs[at])) +
                      static_cast<int>(EncodePicture(bitmap, Encoder::Tiff, tiffs[at]));
      });
    }
  }
  for (std::size_t i = 0; i < kConversions; ++i) {
    EXPECT_EQ(encoded[i], 2);
    // Each concurrent file must equal the one encoded alone with no core lent.
    EXPECT_TRUE(pngs[i] == png) << i;
    EXPECT_TRUE(tiffs[i] == tiff) << i;
  }
  EXPECT_TRUE(lent.AllBack());
}

}  // namespace
}  // namespace picture_test

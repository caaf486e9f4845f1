// Encoding: each encoder's output decodes back to the picture (exactly where the format is
// lossless and can hold the pixel format), and independent readers accept it.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>
#include <turbojpeg.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "picture_test_support.h"

namespace picture_test {
namespace {

using rt::picture::Bitmap;
using rt::picture::DecodePicture;
using rt::picture::EncodePicture;
using rt::picture::Encoder;
using rt::picture::PixelFormat;

// Gives each encoder the readable name used in failure messages and in generated test names. The
// "?" after the switch is reached only for a value outside the five listed enumerators.
const char* EncoderName(Encoder encoder) {
  switch (encoder) {
    case Encoder::Bmp:
      return "Bmp";
    case Encoder::Jpeg:
      return "Jpeg";
    case Encoder::Gif:
      return "Gif";
    case Encoder::Tiff:
      return "Tiff";
    case Encoder::Png:
      return "Png";
  }
  return "?";
}

// A failed encode is reported as a non-fatal failure that names the encoder, and the bytes are
// returned anyway. Later size, decode or PSNR checks in the caller then fail on the short or empty
// output.
Bytes Encode(const Bitmap& bitmap, Encoder encoder) {
  Bytes file;
  EXPECT_TRUE(EncodePicture(bitmap, encoder, file)) << EncoderName(encoder);
  return file;
}

// What a format can keep of a picture: GIF has one fully transparent index, JPEG no alpha.
Bytes ExpectedAfter(Encoder encoder, const Bytes& rgba) {
  // JPEG keeps no alpha, so the expected pixels are the source as OnWhite flattens it.
  if (encoder == Encoder::Jpeg) {
    return OnWhite(rgba);
  }
  Bytes expected = rgba;
  if (encoder == Encoder::Gif) {
    // Alpha is every fourth byte, starting at index 3. Values up to 127 become 0 and values from
    // 128 up become 255, because a GIF pixel is either the transparent index or opaque.
    for (std::size_t i = 3; i < expected.size(); i += 4) {
      expected[i] = expected[i] < 128 ? 0 : 255;
    }
  }
  return expected;
}

// ---- Round trips through our own decoder ----------------------------------------------------

struct RoundTrip {
  const char* source;
  Encoder encoder;
  // The format our decoder reports for the encoded file, which can differ from the source's. For
  // example, gray written as BMP comes back Indexed, and a palette with transparency written as
  // TIFF or BMP comes back Argb.
  PixelFormat decodedFormat;
  double minimumPsnr;  // 0: the pixels must come back exactly
};

// gtest finds this overload by argument-dependent lookup and uses it to describe a parameter in
// failure output instead of dumping its raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* out) {
  *out << c.source << " to " << EncoderName(c.encoder);
}

class RoundTripTest : public testing::TestWithParam<RoundTrip> {};

// Decodes the fixture, encodes it, then decodes the result again. That result is compared with the
// source after ExpectedAfter has removed what the target format cannot hold.
TEST_P(RoundTripTest, DecodesBackToThePicture) {
  const RoundTrip& c = GetParam();
  const Bitmap source = DecodeFixture(c.source);
  const Bytes file = Encode(source, c.encoder);
  Bitmap decoded;
  ASSERT_TRUE(DecodePicture(file, decoded));
  ASSERT_EQ(decoded.width, source.width);
  ASSERT_EQ(decoded.height, source.height);
  EXPECT_EQ(decoded.format, c.decodedFormat);
  const Bytes expected = ExpectedAfter(c.encoder, ToRgba(source));
  // A zero bound means every byte must match. Otherwise the PSNR must reach the bound, and the
  // measured value is recorded as a test property so the margin is visible in the XML report.
  if (c.minimumPsnr == 0) {
    EXPECT_EQ(MaxDifference(ToRgba(decoded), expected), 0);
  } else {
    EXPECT_GE(Psnr(ToRgba(decoded), expected), c.minimumPsnr);
    RecordProperty("psnr", std::to_string(Psnr(ToRgba(decoded), expected)));
  }
  // The palette is compared only when both sides are indexed and the encoder is not GIF, so a
  // GIF's palette order is never checked here.
  if (c.decodedFormat == PixelFormat::Indexed && source.format == PixelFormat::Indexed &&
      c.encoder != Encoder::Gif) {
    // The palette itself survives, order included; a TIFF colour map always has 2^bits entries.
    std::vector<rt::picture::PaletteEntry> palette = decoded.palette;
    // For example, a 4-bit source whose palette has 11 entries comes back with 16. The 5 extra
    // entries are cut off, so only the leading entries and their order are compared.
    if (c.encoder == Encoder::Tiff && palette.size() > source.palette.size()) {
      palette.resize(source.palette.size());
    }
    EXPECT_EQ(palette, source.palette);
  }
}

// Quality 75 with quarter-resolution chroma: photographs keep about 27 dB at this small size,
// and drawings with saturated red-blue edges lose more to the chroma subsampling.
constexpr double kJpegPsnr = 26;
// Used for sources with alpha, which are flattened on white and so gain hard edges, and for
// drawings with saturated colour edges.
constexpr double kJpegDrawingPsnr = 20;
// A photograph squeezed into a single GIF palette cannot return exactly, so it is held to a
// fidelity bound instead.
constexpr double kGifPhotoPsnr = 33;

// clang-format off
const RoundTrip kRoundTrips[] = {
    {"png-rgb-8.png",        Encoder::Png,  PixelFormat::Rgb,     0},
    {"png-rgba-8.png",       Encoder::Png,  PixelFormat::Argb,    0},
    {"png-gray-8.png",       Encoder::Png,  PixelFormat::Gray,    0},
    {"png-palette-1.png",    Encoder::Png,  PixelFormat::Indexed, 0},
    {"png-palette-4.png",    Encoder::Png,  PixelFormat::Indexed, 0},
    {"png-palette-trns.png", Encoder::Png,  PixelFormat::Indexed, 0},
    {"source-photo.png",     Encoder::Png,  PixelFormat::Rgb,     0},
    {"png-rgb-8.png",        Encoder::Tiff, PixelFormat::Rgb,     0},
    {"png-rgba-8.png",       Encoder::Tiff, PixelFormat::Argb,    0},
    {"png-gray-8.png",       Encoder::Tiff, PixelFormat::Gray,    0},
    {"png-palette-4.png",    Encoder::Tiff, PixelFormat::Indexed, 0},
    {"png-palette-trns.png", Encoder::Tiff, PixelFormat::Argb,    0},
    {"source-photo.png",     Encoder::Tiff, PixelFormat::Rgb,     0},
    {"png-rgb-8.png",        Encoder::Bmp,  PixelFormat::Rgb,     0},
    {"png-rgba-8.png",       Encoder::Bmp,  PixelFormat::Argb,    0},
    {"png-gray-8.png",       Encoder::Bmp,  PixelFormat::Indexed, 0},
    {"png-palette-1.png",    Encoder::Bmp,  PixelFormat::Indexed, 0},
    {"png-palette-4.png",    Encoder::Bmp,  PixelFormat::Indexed, 0},
    {"png-palette-8.png",    Encoder::Bmp,  PixelFormat::Indexed, 0},
    {"png-palette-trns.png", Encoder::Bmp,  PixelFormat::Argb,    0},
    {"png-rgb-8.png",        Encoder::Gif,  PixelFormat::Indexed, 0},
    {"png-rgba-8.png",       Encoder::Gif,  PixelFormat::Indexed, 0},
    {"png-gray-8.png",       Encoder::Gif,  PixelFormat::Indexed, 0},
    {"png-palette-4.png",    Encoder::Gif,  PixelFormat::Indexed, 0},
    {"png-palette-trns.png", Encoder::Gif,  PixelFormat::Indexed, 0},
    {"source-photo.png",     Encoder::Gif,  PixelFormat::Indexed, kGifPhotoPsnr},
    {"jpeg-baseline.jpg",    Encoder::Gif,  PixelFormat::Indexed, kGifPhotoPsnr},
    {"source-photo.png",     Encoder::Jpeg, PixelFormat::Rgb,     kJpegPsnr},
    {"png-rgba-8.png",       Encoder::Jpeg, PixelFormat::Rgb,     kJpegDrawingPsnr},
    {"png-gray-8.png",       Encoder::Jpeg, PixelFormat::Gray,    kJpegPsnr},
    {"png-palette-trns.png", Encoder::Jpeg, PixelFormat::Rgb,     kJpegDrawingPsnr},
    {"heic-alpha.heic",      Encoder::Png,  PixelFormat::Argb,    0},
    {"heic-alpha.heic",      Encoder::Jpeg, PixelFormat::Rgb,     kJpegDrawingPsnr},
    {"heic-gray.heic",       Encoder::Jpeg, PixelFormat::Gray,    kJpegPsnr},
    {"avif-alpha.avif",      Encoder::Tiff, PixelFormat::Argb,    0},
    {"webp-alpha.webp",      Encoder::Png,  PixelFormat::Argb,    0},
    {"webp-alpha.webp",      Encoder::Jpeg, PixelFormat::Rgb,     kJpegDrawingPsnr},
    {"webp-lossy.webp",      Encoder::Jpeg, PixelFormat::Rgb,     kJpegPsnr},
    {"jxl-alpha.jxl",        Encoder::Png,  PixelFormat::Argb,    0},
    {"jxl-gray-alpha.jxl",   Encoder::Jpeg, PixelFormat::Rgb,     kJpegDrawingPsnr},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Encoders, RoundTripTest, testing::ValuesIn(kRoundTrips),
                         [](const testing::TestParamInfo<RoundTrip>& param) {
                           // gtest requires unique names within a suite. Each source and encoder
                           // pair appears only once in kRoundTrips, so joining the two gives each
                           // case its own name.
                           return CaseName(param.param.source) + "_to_" +
                                  EncoderName(param.param.encoder);
                         });

// ---- Independent readers --------------------------------------------------------------------

Bytes ReadWithTurboJpeg(const Bytes& file) {
  // The deleter is tjDestroy, so the handle is freed on every return path, including both early
  // failures.
  const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  auto* data = const_cast<unsigned char*>(file.data());
  // The header gives the size needed for the output buffer. On failure an empty result is
  // returned, which the caller's size assertion then reports.
  if (tjDecompressHeader3(handle.get(), data, file.size(), &width, &height, &subsampling,
                          &colourspace) != 0) {
    return {};
  }
  // The size is computed in std::size_t so a large width times height cannot overflow int.
  Bytes rgba(std::size_t(width) * std::size_t(height) * 4);
  // A pitch of 0 means tightly packed rows. With TJPF_RGBA, TurboJPEG fills the fourth byte with
  // 255, since JPEG holds no alpha.
  if (tjDecompress2(handle.get(), data, file.size(), rgba.data(), width, 0, height, TJPF_RGBA, 0) !=
      0) {
    return {};
  }
  return rgba;
}

// An in-memory read cursor that giflib hands back to ReadGifBytes through the file's UserData.
struct GifReadState {
  const Bytes* file;
  std::size_t position;
};

// Copies at most the bytes that remain, so position never passes the file's end. For example, a
// 10-byte file read at position 8 for 4 bytes yields 2, and giflib sees the short count.
int ReadGifBytes(GifFileType* gif, GifByteType* out, int length) {
  auto* state = static_cast<GifReadState*>(gif->UserData);
  const std::size_t count =
      std::min(static_cast<std::size_t>(length), state->file->size() - state->position);
  std::memcpy(out, state->file->data() + state->position, count);
  state->position += count;
  return static_cast<int>(count);
}

// giflib's whole-file reader; transparency comes from the graphic control block.
Bytes ReadWithGiflib(const Bytes& file) {
  // The state lives on this stack frame, which outlasts every giflib call that reads through it,
  // because DGifCloseFile is called before returning.
  GifReadState state{&file, 0};
  int error = 0;
  GifFileType* gif = DGifOpen(&state, ReadGifBytes, &error);
  if (!gif) {
    return {};
  }
  Bytes rgba;
  // Only the first image is read, with colours from the global colour map. A failed slurp, a file
  // with no images or one without a global map all give an empty result.
  if (DGifSlurp(gif) == GIF_OK && gif->ImageCount >= 1 && gif->SColorMap) {
    GraphicsControlBlock control{};
    // The transparent index comes from the first image's graphic control extension. Pixels with
    // that index get alpha 0 and all others get 255.
    DGifSavedExtensionToGCB(gif, 0, &control);
    const SavedImage& image = gif->SavedImages[0];
    const std::size_t count =
        std::size_t(image.ImageDesc.Width) * std::size_t(image.ImageDesc.Height);
    for (std::size_t i = 0; i < count; ++i) {
      const int index = image.RasterBits[i];
      const GifColorType colour = gif->SColorMap->Colors[index];
      const bool clear = index == control.TransparentColor;
      rgba.insert(rgba.end(), {colour.Red, colour.Green, colour.Blue,
                               static_cast<std::uint8_t>(clear ? 0 : 255)});
    }
  }
  // This runs whether or not the slurp succeeded, so the GifFileType is always released.
  DGifCloseFile(gif, &error);
  return rgba;
}

// Like RoundTrip but without a decoded format, because each reader here returns plain RGBA bytes.
struct IndependentRead {
  const char* source;
  Encoder encoder;
  double minimumPsnr;  // 0: exact
};

void PrintTo(const IndependentRead& c, std::ostream* out) {
  *out << c.source << " to " << EncoderName(c.encoder);
}

class IndependentReaderTest : public testing::TestWithParam<IndependentRead> {};

// Encodes with our encoder and reads the result back with the format's own reference library, then
// compares the pixels with what the format can keep of the source.
TEST_P(IndependentReaderTest, OutputReadsTheSame) {
  const IndependentRead& c = GetParam();
  const Bitmap source = DecodeFixture(c.source);
  const Bytes file = Encode(source, c.encoder);
  Bytes read;
  switch (c.encoder) {
    case Encoder::Png:
      read = ReadWithLibpng(file);
      break;
    case Encoder::Tiff:
      read = ReadWithLibtiff(file);
      break;
    case Encoder::Jpeg:
      read = ReadWithTurboJpeg(file);
      break;
    case Encoder::Gif:
      read = ReadWithGiflib(file);
      break;
    // FAIL returns from the test at once. The table below has no BMP entry; BMP files are checked
    // by BmpFieldsTest instead.
    case Encoder::Bmp:
      FAIL() << "BMP output is checked field by field below";
  }
  const Bytes expected = ExpectedAfter(c.encoder, ToRgba(source));
  // A reader that failed returns empty bytes, so this assertion also catches a file the reader
  // could not read.
  ASSERT_EQ(read.size(), expected.size());
  if (c.minimumPsnr == 0) {
    EXPECT_EQ(MaxDifference(read, expected), 0);
  } else {
    EXPECT_GE(Psnr(read, expected), c.minimumPsnr);
  }
}

// clang-format off
const IndependentRead kIndependentReads[] = {
    {"png-rgb-8.png",        Encoder::Png,  0},
    {"png-rgba-8.png",       Encoder::Png,  0},
    {"png-gray-8.png",       Encoder::Png,  0},
    {"png-palette-4.png",    Encoder::Png,  0},
    {"png-palette-trns.png", Encoder::Png,  0},
    {"png-palette-1.png",    Encoder::Png,  0},
    {"png-rgb-8.png",        Encoder::Tiff, 0},
    {"png-gray-8.png",       Encoder::Tiff, 0},
    {"png-palette-4.png",    Encoder::Tiff, 0},
    {"source-photo.png",     Encoder::Jpeg, kJpegPsnr},
    {"png-gray-8.png",       Encoder::Jpeg, kJpegPsnr},
    {"png-rgb-8.png",        Encoder::Gif,  0},
    {"png-palette-trns.png", Encoder::Gif,  0},
    {"source-photo.png",     Encoder::Gif,  kGifPhotoPsnr},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Encoders, IndependentReaderTest, testing::ValuesIn(kIndependentReads),
                         [](const testing::TestParamInfo<IndependentRead>& param) {
                           return CaseName(param.param.source) + "_to_" +
                                  EncoderName(param.param.encoder);
                         });

// Reads back with libtiff and compares only the alpha byte of each pixel, naming the pixel's index
// on the first mismatch.
TEST(EncodeTiff, AlphaIsWrittenAsUnassociatedExtraSample) {
  const Bytes file = Encode(DecodeFixture("png-rgba-8.png"), Encoder::Tiff);
  const Bytes read = ReadWithLibtiff(file);
  const Bytes source = ToRgba(DecodeFixture("png-rgba-8.png"));
  ASSERT_EQ(read.size(), source.size());
  for (std::size_t i = 3; i < read.size(); i += 4) {
    ASSERT_EQ(read[i], source[i]) << "pixel " << i / 4;
  }
}

// Reads 1 to 4 bytes as a little-endian number, folding in from the highest byte down. For
// example, bytes 0x36 0x00 give 54. Using at() makes an out-of-range offset throw rather than read
// past the file.
std::uint32_t Le(const Bytes& file, std::size_t at, std::size_t bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = bytes; i > 0; --i) {
    value = value << 8 | file.at(at + i - 1);
  }
  return value;
}

// The expected header values. A header size of 40 is BITMAPINFOHEADER and 124 is BITMAPV5HEADER.
// Compression 3 is BI_BITFIELDS, and colours is the palette's entry count, or 0 when there is no
// palette.
struct BmpFields {
  const char* source;
  std::uint32_t headerSize, bitsPerPixel, compression, colours;
};

void PrintTo(const BmpFields& fields, std::ostream* out) {
  *out << fields.source;
}

class BmpFieldsTest : public testing::TestWithParam<BmpFields> {};

TEST_P(BmpFieldsTest, HeaderDescribesTheLayout) {
  const BmpFields& c = GetParam();
  const Bitmap source = DecodeFixture(c.source);
  const Bytes file = Encode(source, Encoder::Bmp);
  // 54 bytes covers the 14-byte file header plus a 40-byte info header, which holds every field
  // read below.
  ASSERT_GE(file.size(), 54u);
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le(file, 2, 4), file.size());
  EXPECT_EQ(Le(file, 14, 4), c.headerSize);
  EXPECT_EQ(Le(file, 18, 4), source.width);
  // The stored height must equal the picture's height exactly, so a negative, top-down height
  // would fail.
  EXPECT_EQ(Le(file, 22, 4), source.height);
  EXPECT_EQ(Le(file, 28, 2), c.bitsPerPixel);
  EXPECT_EQ(Le(file, 30, 4), c.compression);
  EXPECT_EQ(Le(file, 46, 4), c.colours);
  // Rows are padded to a multiple of 4 bytes. For example, a width of 37 at 24 bits gives (888 +
  // 31) / 32 * 4 = 112 bytes, where 37 * 3 is 111.
  const std::uint32_t stride = (source.width * c.bitsPerPixel + 31) / 32 * 4;
  // Pixel data is expected to end the file, so its offset must be the file size minus stride times
  // height.
  EXPECT_EQ(Le(file, 10, 4), file.size() - std::size_t{stride} * source.height);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Encoders, BmpFieldsTest, testing::Values(
    BmpFields{"png-rgb-8.png",        40, 24, 0, 0},
    BmpFields{"png-rgba-8.png",      124, 32, 3, 0},
    BmpFields{"png-gray-8.png",       40,  8, 0, 256},
    BmpFields{"png-palette-1.png",    40,  1, 0, 2},
    BmpFields{"png-palette-4.png",    40,  4, 0, 11},
    BmpFields{"png-palette-trns.png",124, 32, 3, 0}),
    [](const auto& param) { return CaseName(param.param.source); });
// clang-format on

// ---- Profiles, orientation, bad bitmaps -----------------------------------------------------

class ProfileThroughEncoderTest : public testing::TestWithParam<Encoder> {};

// The source must carry the sRGB profile, or the round-trip comparison below would prove nothing.
// Only encoders that can store a profile are listed.
TEST_P(ProfileThroughEncoderTest, ProfileFromJpegIsCarried) {
  const Bitmap source = DecodeFixture("jpeg-icc.jpg");
  ASSERT_EQ(source.iccProfile, ReadFixture("srgb.icc"));
  Bitmap decoded;
  ASSERT_TRUE(DecodePicture(Encode(source, GetParam()), decoded));
  EXPECT_EQ(decoded.iccProfile, source.iccProfile);
}

INSTANTIATE_TEST_SUITE_P(Encoders, ProfileThroughEncoderTest,
                         testing::Values(Encoder::Png, Encoder::Jpeg, Encoder::Tiff),
                         [](const auto& param) { return EncoderName(param.param); });

class UprightOutputTest : public testing::TestWithParam<Encoder> {};

TEST_P(UprightOutputTest, RotatedSourceIsWrittenUprightWithoutOrientation) {
  const Bitmap upright = DecodeFixture("jpeg-orientation-6.jpg");
  ASSERT_EQ(upright.width, 23u);  // stored 37 x 23, shown turned a quarter
  const Bytes file = Encode(upright, GetParam());
  const std::string_view text(reinterpret_cast<const char*>(file.data()), file.size());
  // Finding no "Exif" bytes means the output holds no orientation tag that a reader might apply a
  // second time.
  EXPECT_EQ(text.find("Exif"), std::string_view::npos);
  Bitmap decoded;
  ASSERT_TRUE(DecodePicture(file, decoded));
  EXPECT_EQ(decoded.width, 23u);
  EXPECT_EQ(decoded.height, 37u);
  // The loose JPEG drawing bound is applied to every encoder, including the lossless ones.
  EXPECT_GE(Psnr(ToRgba(decoded), ToRgba(upright)), kJpegDrawingPsnr);
}

INSTANTIATE_TEST_SUITE_P(Encoders, UprightOutputTest,
                         testing::Values(Encoder::Jpeg, Encoder::Tiff, Encoder::Png),
                         [](const auto& param) { return EncoderName(param.param); });

// One decompression handle serves both files, since only the header is read.
TEST(EncodeJpeg, UsesQuarterChromaForColourAndGrayForGray) {
  const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
  for (const auto& [source, subsampling] :
       {std::pair{"source-photo.png", TJSAMP_420}, std::pair{"png-gray-8.png", TJSAMP_GRAY}}) {
    Bytes file = Encode(DecodeFixture(source), Encoder::Jpeg);
    int width = 0, height = 0, actual = -1, colourspace = 0;
    ASSERT_EQ(tjDecompressHeader3(handle.get(), file.data(), file.size(), &width, &height, &actual,
                                  &colourspace),
              0);
    EXPECT_EQ(actual, subsampling) << source;
  }
}

// The quantisation tables in the file, each in the order the file stores it (zigzag), keyed by
// the table's number.
std::map<int, std::vector<int>> QuantisationTables(const Bytes& jpeg) {
  // The walk starts past the 2-byte start-of-image marker. It stops at start-of-scan (0xda),
  // because the entropy-coded data after it is not made of segments, and also at a byte that is
  // not 0xff or at the file's end.
  std::map<int, std::vector<int>> tables;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && jpeg[at] == 0xff && jpeg[at + 1] != 0xda) {
    // The segment length counts its own two bytes but not the marker, so the next segment begins
    // at at + 2 + length.
    const std::size_t length = (std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3];
    if (jpeg[at + 1] == 0xdb) {
      // One DQT segment may hold several tables, each 65 bytes: a precision-and-number byte
      // followed by 64 8-bit values. A later table with the same number replaces an earlier one.
      for (std::size_t table = at + 4; table + 65 <= at + 2 + length; table += 65) {
        const int precisionAndNumber = jpeg[table];
        EXPECT_EQ(precisionAndNumber >> 4, 0) << "8-bit tables";
        tables[precisionAndNumber & 15].assign(
            jpeg.begin() + static_cast<std::ptrdiff_t>(table + 1),
            jpeg.begin() + static_cast<std::ptrdiff_t>(table + 65));
      }
    }
    at += 2 + length;
  }
  return tables;
}

// The example tables of the JPEG standard (Annex K), in natural order, scaled to a quality as
// the IJG library scales them: by 5000 / quality below 50, by 200 - 2 * quality from 50 on.
std::vector<int> TableOfQuality(const std::array<int, 64>& base, int quality) {
  // Zigzag position -> natural position.
  constexpr std::array<int, 64> kNaturalOrder{
      0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
      41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
      30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};
  // At quality 75 the scale is 200 - 150 = 50, so a base of 16 gives (800 + 50) / 100 = 8 and 11
  // gives 6. At quality 90 the scale is 20, so 16 gives 3. The clamp keeps values within 1 to 255,
  // which 8-bit tables need; at quality 1, 16 would otherwise become 800.
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  std::vector<int> zigzag;
  // Emits the values in zigzag order so the result compares directly with what QuantisationTables
  // reads from a file.
  for (const int natural : kNaturalOrder) {
    zigzag.push_back(
        std::clamp((base[static_cast<std::size_t>(natural)] * scale + 50) / 100, 1, 255));
  }
  return zigzag;
}

constexpr std::array<int, 64> kLuminanceBase{
    16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
    14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
    18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};
constexpr std::array<int, 64> kChrominanceBase{
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The quality is pinned by the tables themselves: a fidelity bound cannot tell 75 from 90.
TEST(EncodeJpeg, QuantisesWithTheTablesOfQuality75) {
  const std::map<int, std::vector<int>> colour =
      QuantisationTables(Encode(DecodeFixture("source-photo.png"), Encoder::Jpeg));
  const std::map<int, std::vector<int>> gray =
      QuantisationTables(Encode(DecodeFixture("png-gray-8.png"), Encoder::Jpeg));

  // Comparing whole maps also catches extra tables: the colour file must hold exactly tables 0 and
  // 1, and the gray file only table 0.
  EXPECT_EQ(colour, (std::map<int, std::vector<int>>{{0, TableOfQuality(kLuminanceBase, 75)},
                                                     {1, TableOfQuality(kChrominanceBase, 75)}}));
  EXPECT_EQ(gray, (std::map<int, std::vector<int>>{{0, TableOfQuality(kLuminanceBase, 75)}}));
  // Shows that quality 90 would produce different tables, so the equalities above really pin
  // quality 75.
  EXPECT_NE(TableOfQuality(kLuminanceBase, 75), TableOfQuality(kLuminanceBase, 90));
}

// A picture of more colours than a GIF holds goes through the quantiser; its fully transparent
// pixels must come out transparent, and no other pixel may.
TEST(EncodeGif, ManyColoursKeepTheirTransparentPixels) {
  // A 64 x 64 gradient: red x*4, green y*4, blue (x+y)*2, each at most 252. That gives far more
  // than 256 colours, which forces the quantiser.
  Bitmap bitmap;
  bitmap.width = 64;
  bitmap.height = 64;
  bitmap.format = PixelFormat::Argb;
  for (std::uint32_t y = 0; y < bitmap.height; ++y) {
    for (std::uint32_t x = 0; x < bitmap.width; ++x) {
      // Clear 8x8 tiles are those where the tile column plus tile row is divisible by 3. That is
      // 21 of the 64 tiles, or 1344 pixels.
      const bool clear = (x / 8 + y / 8) % 3 == 0;
      bitmap.pixels.insert(
          bitmap.pixels.end(),
          {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
           static_cast<std::uint8_t>((x + y) * 2), static_cast<std::uint8_t>(clear ? 0 : 255)});
    }
  }

  const Bytes read = ReadWithGiflib(Encode(bitmap, Encoder::Gif));

  ASSERT_EQ(read.size(), bitmap.pixels.size());
  std::size_t clearPixels = 0;
  for (std::size_t i = 3; i < read.size(); i += 4) {
    // Source alpha is only 0 or 255, so the read alpha must match it exactly, with no pixel
    // gaining or losing transparency.
    EXPECT_EQ(read[i], bitmap.pixels[i]) << "pixel " << i / 4;
    clearPixels += bitmap.pixels[i] == 0 ? 1 : 0;
  }
  // Confirms the pattern really contains transparency, with 1344 clear pixels expected.
  EXPECT_GT(clearPixels, 1000U);
}

// A valid 2x2 picture with a two-entry palette. Each encoder must accept it first, so a later
// refusal comes only from the spoiling.
Bitmap SmallIndexed() {
  Bitmap bitmap;
  bitmap.width = 2;
  bitmap.height = 2;
  bitmap.format = PixelFormat::Indexed;
  bitmap.pixels = {0, 1, 1, 0};
  bitmap.palette = {{0, 0, 0, 255}, {255, 255, 255, 255}};
  return bitmap;
}

// The name becomes the test name, and spoil mutates a copy of the valid bitmap.
struct BadBitmap {
  const char* name;
  void (*spoil)(Bitmap&);
};

class BadBitmapTest : public testing::TestWithParam<BadBitmap> {};

TEST_P(BadBitmapTest, EveryEncoderRefusesAndLeavesOutputAlone) {
  Bitmap bitmap = SmallIndexed();
  for (const Encoder encoder :
       {Encoder::Bmp, Encoder::Jpeg, Encoder::Gif, Encoder::Tiff, Encoder::Png}) {
    Bytes file;
    ASSERT_TRUE(EncodePicture(bitmap, encoder, file)) << EncoderName(encoder);
    Bitmap spoilt = bitmap;
    GetParam().spoil(spoilt);
    // The output is preset to three known bytes, so any write or clearing on failure shows up.
    const Bytes before{1, 2, 3};
    Bytes untouched = before;
    EXPECT_FALSE(EncodePicture(spoilt, encoder, untouched)) << EncoderName(encoder);
    EXPECT_EQ(untouched, before);
  }
}

// The spoilings: pixels one byte short of width times height, zero width, index 2 into a two-entry
// palette, an empty palette, and Rgb declared over one byte per pixel.
INSTANTIATE_TEST_SUITE_P(
    Encoders, BadBitmapTest,
    testing::Values(BadBitmap{"ShortPixels", [](Bitmap& b) { b.pixels.pop_back(); }},
                    BadBitmap{"ZeroWidth", [](Bitmap& b) { b.width = 0; }},
                    BadBitmap{"IndexPastPalette", [](Bitmap& b) { b.pixels[0] = 2; }},
                    BadBitmap{"NoPalette", [](Bitmap& b) { b.palette.clear(); }},
                    BadBitmap{"WrongFormat", [](Bitmap& b) { b.format = PixelFormat::Rgb; }}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace picture_test

// Decoding every fixture of fixtures/MANIFEST and comparing with ImageMagick's decode of it.
#include <gtest/gtest.h>

#include <algorithm>

#include "picture_test_support.h"

namespace picture_test {
namespace {

using rt::picture::Bitmap;
using rt::picture::DecodePicture;
using rt::picture::PixelFormat;

class DecodeFixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(DecodeFixtureTest, MatchesIndependentDecode) {
  const FixtureCase& c = GetParam();
  const Bitmap bitmap = DecodeFixture(c.file);
  ASSERT_EQ(bitmap.width, c.width);
  ASSERT_EQ(bitmap.height, c.height);
  EXPECT_EQ(bitmap.format, c.format);
  if (bitmap.format == PixelFormat::Indexed) {
    EXPECT_LE(bitmap.palette.size(), 256u);
  }
  const Bytes reference = ReadFixture(c.reference);
  ASSERT_EQ(reference.size(), std::size_t{c.width} * c.height * 4);
  EXPECT_LE(MaxDifference(ToRgba(bitmap), reference), c.tolerance);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, DecodeFixtureTest, testing::ValuesIn(LoadManifest()),
                         [](const testing::TestParamInfo<FixtureCase>& param) {
                           return CaseName(param.param.file);
                         });

TEST(DecodeManifest, ListsEveryDecoder) {
  // Guards against a manifest that lost its lines, which would leave the table above empty.
  const auto cases = LoadManifest();
  for (const char* extension :
       {".png", ".jpg", ".bmp", ".gif", ".tif", ".ico", ".heic", ".avif", ".webp", ".jxl"}) {
    EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const FixtureCase& c) {
      return c.file.ends_with(extension);
    })) << extension;
  }
}

class ColourProfileTest : public testing::TestWithParam<const char*> {};

TEST_P(ColourProfileTest, EmbeddedProfileIsCarried) {
  const Bitmap bitmap = DecodeFixture(GetParam());
  EXPECT_EQ(bitmap.iccProfile, ReadFixture("srgb.icc"));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ColourProfileTest,
                         testing::Values("png-icc.png", "jpeg-icc.jpg", "tiff-icc.tif",
                                         "heic-icc.heic", "avif-icc.avif", "webp-icc.webp"),
                         [](const auto& param) { return CaseName(param.param); });

TEST(Decode, PictureWithoutProfileHasNone) {
  EXPECT_TRUE(DecodeFixture("png-rgb-8.png").iccProfile.empty());
}

TEST(Decode, JpegXlCarriesTheProfileOfItsDecodedPixels) {
  // The file describes its Adobe RGB colours by their primaries; the profile libjxl makes of
  // them is the one djxl writes beside its decode.
  const Bitmap bitmap = DecodeFixture("jxl-icc.jxl");
  EXPECT_FALSE(bitmap.iccProfile.empty());
  EXPECT_EQ(bitmap.iccProfile, ReadFixture("jxl-icc.icc"));
}

TEST(Decode, PremultipliedHeifComesOutWithStraightAlpha) {
  // Stored losslessly as colour times alpha; divided back, it shows on white as the source did,
  // to within the rounding of the two steps.
  const Bytes decoded = ToRgba(DecodeFixture("heic-premultiplied.heic"));
  const Bytes source = ReadFixture("png-rgba-8.rgba");
  ASSERT_EQ(decoded.size(), source.size());
  EXPECT_LE(MaxDifference(OnWhite(decoded), OnWhite(source)), 1);
  for (std::size_t i = 3; i < source.size(); i += 4) {
    ASSERT_EQ(decoded[i], source[i]) << "alpha of pixel " << i / 4;
  }
}

class PlainColoursTest : public testing::TestWithParam<const char*> {};

TEST_P(PlainColoursTest, SrgbOrUndescribedColoursGiveNoProfile) {
  EXPECT_TRUE(DecodeFixture(GetParam()).iccProfile.empty());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PlainColoursTest,
                         testing::Values("heic-8.heic", "avif-8.avif", "webp-lossless.webp",
                                         "jxl-lossless.jxl", "jxl-gray.jxl"),
                         [](const auto& param) { return CaseName(param.param); });

TEST(Decode, FormatIsFoundBySignatureNotName) {
  // A PNG handed over as if it were anything else still decodes as PNG.
  const Bytes png = ReadFixture("png-rgb-8.png");
  Bitmap bitmap;
  ASSERT_TRUE(DecodePicture(png, bitmap));
  EXPECT_EQ(bitmap.width, 37u);
  Bytes notAPicture = png;
  notAPicture[1] = 'Q';
  EXPECT_FALSE(DecodePicture(notAPicture, bitmap));
}

TEST(Decode, FailureLeavesBitmapUntouched) {
  Bitmap bitmap = DecodeFixture("png-palette-4.png");
  const Bitmap before = bitmap;
  Bytes truncated = ReadFixture("png-rgb-8.png");
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(DecodePicture(truncated, bitmap));
  EXPECT_EQ(bitmap.width, before.width);
  EXPECT_EQ(bitmap.format, before.format);
  EXPECT_EQ(bitmap.pixels, before.pixels);
  EXPECT_EQ(bitmap.palette, before.palette);
}

}  // namespace
}  // namespace picture_test

// The in-memory transcoder over the real picture library and codecs.
#include "transcode/transcode_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/bytes.h"
#include "state/app_state.h"
#include "support/pictures.h"

namespace {

using testing_support::MakeBmp24;

struct Signature {
  std::int32_t code;
  std::vector<std::uint8_t> leadingBytes;
};

const Signature kSignatures[] = {
    {1, {'B', 'M'}},        {2, {0xFF, 0xD8}},          {3, {'G', 'I', 'F', '8'}},
    {4, {'I', 'I', 42, 0}}, {5, {0x89, 'P', 'N', 'G'}},
};

bool StartsWith(const rt::Bytes& bytes, const std::vector<std::uint8_t>& leading) {
  return bytes.size() >= leading.size() &&
         std::equal(leading.begin(), leading.end(), bytes.begin());
}

class TranscodePictureTest : public ::testing::Test {
 protected:
  TranscodePictureTest() { AppState = AppStateRecord{}; }
};

TEST_F(TranscodePictureTest, EveryFormatCodeInTheTableEncodesTheSamePixels) {
  const rt::Bytes bmp = MakeBmp24(4, 3);
  for (const Signature& signature : kSignatures) {
    rt::Bytes result;
    ASSERT_TRUE(TranscodePicture(bmp, signature.code, result)) << signature.code;
    EXPECT_TRUE(StartsWith(result, signature.leadingBytes)) << signature.code;

    // Wine's GIF encoder writes a header and an empty image descriptor but no palette and no
    // pixels (24 bytes for any picture), where Windows and the Linux layer write the picture.
    if (signature.code == 3 && testing_support::RunsUnderWine()) {
      continue;
    }
    const testing_support::Decoded decoded = testing_support::Decode(result);
    ASSERT_EQ(decoded.width, 4U) << signature.code;
    EXPECT_EQ(decoded.height, 3U) << signature.code;
    if (signature.code == 2) {
      continue;  // JPEG is lossy
    }
    // The other formats give the last pixel, (x, y) = (3, 2), back exactly; GIF through the
    // palette it holds this picture's twelve colours in.
    EXPECT_EQ(decoded.At(3, 2), (testing_support::Rgba{180, 180, 200, 255})) << signature.code;
  }
}

TEST_F(TranscodePictureTest, FailuresLeaveTheResultBufferAsItWas) {
  const rt::Bytes bmp = MakeBmp24(4, 3);
  const std::string text = "This is a text file, not a picture.\n";
  const rt::Bytes textFile(text.begin(), text.end());
  rt::Bytes truncated = bmp;
  truncated.resize(30);
  struct Case {
    const char* name;
    const rt::Bytes& input;
    std::int32_t code;
  };
  const rt::Bytes empty;
  const Case cases[] = {
      {"empty input", empty, 2}, {"text file", textFile, 5}, {"truncated picture", truncated, 5},
      {"code 0", bmp, 0},        {"code 6", bmp, 6},         {"code -1", bmp, -1},
  };
  for (const Case& c : cases) {
    rt::Bytes result{1, 2, 3};
    EXPECT_FALSE(TranscodePicture(c.input, c.code, result)) << c.name;
    EXPECT_EQ(result, (rt::Bytes{1, 2, 3})) << c.name;
  }
}

TEST(ToWideBytes, GivesUtf16LittleEndianWithOneZeroUnit) {
  const rt::Bytes classId = ToWideBytes("{557CF400-1A04-11D3-9A73-0000F81EF32E}");
  ASSERT_EQ(classId.size(), 78U);
  EXPECT_EQ(classId[0], '{');
  EXPECT_EQ(classId[1], 0);
  EXPECT_EQ(classId[74], '}');
  EXPECT_EQ(classId[76], 0);
  EXPECT_EQ(classId[77], 0);

  EXPECT_TRUE(ToWideBytes("").empty());
}

}  // namespace

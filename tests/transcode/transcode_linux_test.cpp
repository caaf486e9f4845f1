// What the transcoder does over the Linux picture layer in particular: its handles are counted,
// and the system code page is UTF-8.
#include <gtest/gtest.h>

#include <cstdint>

#include "runtime/bytes.h"
#include "runtime/posix/handle_counts.h"
#include "state/app_state.h"
#include "support/pictures.h"
#include "transcode/transcode_picture.h"

namespace {

using testing_support::MakeBmp24;

class TranscodeOnLinuxTest : public ::testing::Test {
 protected:
  TranscodeOnLinuxTest() { AppState = AppStateRecord{}; }
};

TEST_F(TranscodeOnLinuxTest, ConversionsInARowEachStartAndShutDownAndLetGoOfEverything) {
  const rt::Bytes bmp = MakeBmp24(5, 5);
  const rt::posix::HandleCounts before = rt::posix::CurrentHandleCounts();
  rt::Bytes first;
  rt::Bytes second;
  ASSERT_TRUE(TranscodePicture(bmp, 1, first));
  const std::uintptr_t firstToken = AppState.gdiplusToken;
  ASSERT_TRUE(TranscodePicture(first, 1, second));  // a picture into its own format
  EXPECT_NE(AppState.gdiplusToken, firstToken);
  EXPECT_TRUE(second.size() >= 2 && second[0] == 'B' && second[1] == 'M');
  rt::Bytes failed;
  EXPECT_FALSE(TranscodePicture(rt::Bytes{}, 3, failed));
  EXPECT_EQ(rt::posix::CurrentHandleCounts(), before);
  EXPECT_EQ(before.libraryStartups, 0U);
}

TEST(ToWideBytesOnLinux, ReadsTheUtf8CodePage) {
  // U+56FE and U+1F600 (a surrogate pair) from their UTF-8 bytes.
  EXPECT_EQ(ToWideBytes("图\xF0\x9F\x98\x80"),
            (rt::Bytes{0xFE, 0x56, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00}));
}

}  // namespace

// Reading one value: file bytes, section and key in, buffer bytes and count out.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "ini_cases.h"
#include "runtime/profile.h"
#include "support/wine.h"
#include "temp_folder.h"

namespace profile_test {
namespace {

// Each ReadCase gives the file bytes (or no file), the section, key, default and buffer size for
// one read, and the bytes that read must leave in the buffer.
class ProfileRead : public testing::TestWithParam<ReadCase> {};

TEST_P(ProfileRead, GivesExpectedBytes) {
  const ReadCase& c = GetParam();
  const TempFolder folder;
  const std::string path = folder.PathOf("config.ini");
  if (c.file) {
    WriteFileBytes(path, *c.file);
  }

  // ReadInto fills the buffer with 0x0C first, so a byte the read did not write shows as 0x0C and
  // cannot pass for the terminating zero.
  const ReadResult result = ReadInto(c.bufferSize, c.section, c.key, c.defaultValue, path);
  // The read runs before the skip, so under Wine the call is still made and only its result goes
  // unchecked.
  if (c.wine != nullptr && testing_support::RunsUnderWine()) {
    GTEST_SKIP() << "Wine differs from Windows here: " << c.wine
                 << "; the Linux build checks this case";
  }

  // A case that sets expectedCount overrides the default, which is the length of expected; for
  // "abc" the count must be 3.
  EXPECT_EQ(result.count, c.expectedCount.value_or(c.expected.size()));
  // The bytes must be followed by a zero; for "ab" the first three buffer bytes must be 'a', 'b',
  // 0.
  const std::string expectedBytes = std::string(c.expected) + '\0';
  // A buffer shorter than the expected bytes and their zero stops the test here, before the slice
  // below could compare a shorter string.
  ASSERT_LE(expectedBytes.size(), result.buffer.size());
  EXPECT_EQ(result.buffer.substr(0, expectedBytes.size()), expectedBytes);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRead, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& tested) {
                           // Googletest requires each generated name to be unique and made only of
                           // letters, digits and underscores, so every case name in kWriteCases
                           // and kReadCases must be too.
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace profile_test

// Writing one value: file bytes before, the write, and the exact file bytes after.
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

class ProfileWrite : public testing::TestWithParam<WriteCase> {};

// A case with no `before` starts without any file at the path, so the write has to create one.
TEST_P(ProfileWrite, LeavesExpectedBytes) {
  const WriteCase& c = GetParam();
  const TempFolder folder;
  const std::string path = folder.PathOf("config.ini");
  if (c.before) {
    WriteFileBytes(path, *c.before);
  }

  // The write runs before the Wine skip, so the call is still made there and only its outcome goes
  // unchecked.
  const bool succeeded = rt::WriteProfileValue(c.section, c.key, c.value, path);
  if (c.wine != nullptr && testing_support::RunsUnderWine()) {
    GTEST_SKIP() << "Wine differs from Windows here: " << c.wine
                 << "; the Linux build checks this case";
  }
  // The return value is checked separately from the file, since a failing write can still be
  // expected to leave particular bytes.
  EXPECT_EQ(succeeded, c.succeeds);

  const std::optional<std::string> after = ReadFileBytes(path);
  // A case whose `after` is empty expects no regular file at the path afterwards; a file there, or
  // a missing one the case expects, stops the test.
  ASSERT_EQ(after.has_value(), c.after.has_value());
  if (after) {
    EXPECT_EQ(*after, *c.after);
  }
  // Nothing but the file itself is left in the folder.
  const std::vector<std::string> expectedEntries =
      after ? std::vector<std::string>{"config.ini"} : std::vector<std::string>{};
  // FolderEntries is sorted and the expected list is either just the file or empty, so any
  // temporary or backup file a write leaves next to the file fails here.
  EXPECT_EQ(FolderEntries(folder.Path()), expectedEntries);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWrite, testing::ValuesIn(kWriteCases),
                         [](const testing::TestParamInfo<WriteCase>& tested) {
                           return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace profile_test

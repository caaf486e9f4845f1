// Where config.ini lives: beside the program wherever the program may write its folder, and in
// the user's settings folder ($XDG_CONFIG_HOME/picbatch/) for an installed copy, whose folder it
// may not write. The folder is made read-only by a read-only bind mount, which binds root too.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <string>

#include "state/app_state.h"
#include "state/config_file.h"
#include "support/program_folder_test.h"

namespace {

using testing_support::Exists;
using testing_support::ProgramFolderTest;
using testing_support::ReadWholeFile;

// The folder stays read-only while this lives.
class ReadOnlyFolder {
 public:
  explicit ReadOnlyFolder(const std::string& folder) : folder_(folder) {
    mounted_ = ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
    if (mounted_ &&
        ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
      ::umount(folder.c_str());
      mounted_ = false;
    }
  }
  ~ReadOnlyFolder() {
    if (mounted_) {
      ::umount(folder_.c_str());
    }
  }
  ReadOnlyFolder(const ReadOnlyFolder&) = delete;
  ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;
  bool Made() const { return mounted_; }

 private:
  std::string folder_;
  bool mounted_ = false;
};

class ConfigLocationTest : public ProgramFolderTest {
 protected:
  ConfigLocationTest() { AppState.runFolder = programFolder.Path() + "/"; }
  std::string UserConfig() const { return userSettings.File("picbatch/config.ini"); }
};

TEST_F(ConfigLocationTest, AWritableProgramFolderKeepsTheFileBesideTheProgram) {
  AppState.formatCode = 4;
  StoreFormatCode(4);
  EXPECT_EQ(ConfigFilePath(), ConfigPath());
  EXPECT_TRUE(Exists(ConfigPath()));
  EXPECT_FALSE(Exists(userSettings.File("picbatch")));
}

TEST_F(ConfigLocationTest, AnInstalledCopyKeepsItsSettingsInTheUsersFolderAndLosesNoStore) {
  const ReadOnlyFolder installed(programFolder.Path());
  if (!installed.Made()) {
    GTEST_SKIP() << "a read-only bind mount needs root";
  }
  AppState.formatCode = 0;
  OnMainWindowCreated();  // loading creates nothing
  EXPECT_FALSE(Exists(userSettings.File("picbatch")));
  EXPECT_EQ(AppState.formatCode, 3);

  StoreSaveFolder("/srv/out");
  StoreFormatCode(5);
  EXPECT_EQ(ConfigFilePath(), UserConfig());
  EXPECT_FALSE(Exists(ConfigPath()));
  EXPECT_EQ(ReadWholeFile(UserConfig()),
            "[\xC5\xE4\xD6\xC3]\r\n\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC=/srv/out\r\n"
            "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD=5\r\n");

  // The next start reads them back from there.
  AppState = AppStateRecord{};
  AppState.runFolder = programFolder.Path() + "/";
  OnMainWindowCreated();
  EXPECT_EQ(AppState.saveFolder, "/srv/out");
  EXPECT_EQ(AppState.formatCode, 5);
}

}  // namespace

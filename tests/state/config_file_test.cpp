// The configuration file, against real files in a temporary program folder and the real
// profile layer.
#include "state/config_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "support/program_folder_test.h"
#include "support/wine.h"

namespace {

using testing_support::Exists;
using testing_support::NoteWineShortfall;
using testing_support::PathIn;
using testing_support::ProgramFolderTest;
using testing_support::ReadWholeFile;
using testing_support::RunsUnderWine;
using testing_support::WriteWholeFile;

// The section and key names in GBK, as they stand in the file.
const std::string kSection = "[\xC5\xE4\xD6\xC3]";
const std::string kSaveFolderKey = "\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC";
const std::string kFormatCodeKey = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD";

// A save folder spelt in the system code page: "\图片\输出" in GBK on Windows, "/图片/输出" in
// UTF-8 on Linux.
#ifdef _WIN32
const std::string kChineseFolder = "\\\xCD\xBC\xC6\xAC\\\xCA\xE4\xB3\xF6";
#else
const std::string kChineseFolder = "/图片/输出";
#endif

class ConfigFileTest : public ProgramFolderTest {
 protected:
  ConfigFileTest() { AppState.runFolder = PathIn(programFolder.Path(), ""); }

  // The creation handler's load, with state left from an earlier load overwritten.
  void Load() {
    AppState.saveFolder = "left over";
    AppState.formatCode = -77;
    OnMainWindowCreated();
  }
};

TEST_F(ConfigFileTest, PathIsTheRunFolderFollowedByTheFileName) {
  EXPECT_EQ(ConfigFilePath(), programFolder.File("config.ini"));
}

TEST_F(ConfigFileTest, MissingFileLoadsAnEmptyFolderAndGifAndCreatesNothing) {
  Load();
  EXPECT_EQ(AppState.saveFolder, "");
  EXPECT_EQ(AppState.formatCode, 3);
  EXPECT_FALSE(Exists(ConfigPath()));
}

TEST_F(ConfigFileTest, FormatCodeLoadsThroughTheNumberRule) {
  struct Case {
    std::string line;  // the key's line in the file, or none
    int expected;
  };
  const Case cases[] = {
      {"", 3},  // key missing
      {kFormatCodeKey + "=", 3},
      {kFormatCodeKey + "=0", 3},
      {kFormatCodeKey + "=-2", 3},
      {kFormatCodeKey + "=abc", 3},
      {kFormatCodeKey + "=0x4", 3},
      {kFormatCodeKey + "= 4", 4},
      {kFormatCodeKey + "=4abc", 4},
      {kFormatCodeKey + "=4.9", 4},
      {kFormatCodeKey + "=+4", 4},
      {kFormatCodeKey + "=\xA3\xB4", 4},  // full-width four
      {kFormatCodeKey + "=\xA3\xAD"
                        "4",
       3},                                                     // full-width minus: negative, so GIF
      {kFormatCodeKey + "=9", 9},                              // above the table, kept
      {kFormatCodeKey + "=4294967298", 2},                     // wraps in 32 bits
      {kFormatCodeKey + "=1\r\n" + kFormatCodeKey + "=2", 1},  // the first of two wins
  };
  for (const Case& c : cases) {
    WriteWholeFile(ConfigPath(), kSection + "\r\n" + c.line + "\r\n");
    Load();
    EXPECT_EQ(AppState.formatCode, c.expected) << c.line;
  }
}

TEST_F(ConfigFileTest, SaveFolderLoadsUnchangedAndCutTo10239Bytes) {
  const std::string longFolder = "/" + std::string(10300, 'd');
  struct Case {
    std::string value;
    std::string expected;
  };
  const Case cases[] = {
      {"/srv/out/", "/srv/out/"},
      {"/no/such/folder", "/no/such/folder"},
      {"relative", "relative"},
      {kChineseFolder, kChineseFolder},
      {longFolder, longFolder.substr(0, 10239)},
  };
  for (const Case& c : cases) {
    WriteWholeFile(ConfigPath(), kSection + "\r\n" + kSaveFolderKey + "=" + c.value + "\r\n");
    Load();
    EXPECT_EQ(AppState.saveFolder, c.expected) << c.value.substr(0, 40);
  }
}

TEST_F(ConfigFileTest, StoresCreateTheFileWithExactlyTheirLines) {
  StoreSaveFolder("");
  EXPECT_EQ(ReadWholeFile(ConfigPath()), kSection + "\r\n" + kSaveFolderKey + "=\r\n");

  StoreFormatCode(4);
  StoreSaveFolder(kChineseFolder);
  EXPECT_EQ(ReadWholeFile(ConfigPath()), kSection + "\r\n" + kSaveFolderKey + "=" + kChineseFolder +
                                             "\r\n" + kFormatCodeKey + "=4\r\n");

  StoreSaveFolder("");
  Load();
  EXPECT_EQ(AppState.saveFolder, "");
  EXPECT_EQ(AppState.formatCode, 4);
}

// Blanks and quotes at a value's ends would be lost on reading; such a folder is stored quoted
// and loads back byte for byte. Every other folder is stored as it is.
TEST_F(ConfigFileTest, SaveFolderLoadsBackAsItWasStored) {
  struct Case {
    std::string folder;
    std::string stored;  // the key's value as it stands in the file
  };
  const Case cases[] = {
      {"/srv/out", "/srv/out"},
      {" /srv/out", "\" /srv/out\""},
      {"/srv/out ", "\"/srv/out \""},
      {"\t/srv/out\t", "\"\t/srv/out\t\""},
      {"/srv/out\v", "\"/srv/out\v\""},
      {"/srv/a b", "/srv/a b"},
      {"\"/srv/quoted\"", "\"\"/srv/quoted\"\""},
      {"'/srv/quoted'", "\"'/srv/quoted'\""},
      {"\"/srv/half", "\"/srv/half"},
      {"'/srv/mixed\"", "'/srv/mixed\""},
      {"\"", "\""},
      {" ", "\" \""},
  };
  for (const Case& c : cases) {
    StoreSaveFolder(c.folder);
    EXPECT_EQ(ReadWholeFile(ConfigPath()),
              kSection + "\r\n" + kSaveFolderKey + "=" + c.stored + "\r\n")
        << c.folder;
    Load();
    EXPECT_EQ(AppState.saveFolder, c.folder);
  }
}

TEST_F(ConfigFileTest, OnlyValuesWithoutLineBreaksCanBeStored) {
  EXPECT_TRUE(CanBeStored("/srv/out"));
  EXPECT_TRUE(CanBeStored(" \t\v/a b"));
  EXPECT_FALSE(CanBeStored("/srv/two\nlines"));
  EXPECT_FALSE(CanBeStored("/srv/two\rlines"));
}

// A config.ini saved as UTF-16 with its byte order mark, as Windows' own editors save it: the GBK
// names are found in it, and a store writes UTF-16 back into the same section.
TEST_F(ConfigFileTest, Utf16FileIsReadAndWrittenAsUtf16) {
  const auto utf16 = [](std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
      bytes.push_back(static_cast<char>(unit & 0xFF));
      bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
  };
  WriteWholeFile(ConfigPath(), utf16(u"; \u8F6C\u6362\u8BBE\u7F6E\r\n[\u914D\u7F6E]\r\n"
                                     u"\u4FDD\u5B58\u76EE\u5F55=/srv/\u56FE\u7247\r\n"
                                     u"\u8F6C\u6362\u683C\u5F0F=2\r\n"));

  // Values arrive in the system's code page: GBK on Windows, UTF-8 on Linux.
#ifdef _WIN32
  const std::string pictures = "/srv/\xCD\xBC\xC6\xAC";  // 图片
  const std::string output = " /srv/\xCA\xE4\xB3\xF6";   // 输出
#else
  const std::string pictures = "/srv/图片";
  const std::string output = " /srv/输出";
#endif
  Load();
  EXPECT_EQ(AppState.saveFolder, pictures);
  EXPECT_EQ(AppState.formatCode, 2);

  StoreSaveFolder(output);
  StoreFormatCode(5);
  EXPECT_EQ(ReadWholeFile(ConfigPath()),
            utf16(u"; \u8F6C\u6362\u8BBE\u7F6E\r\n[\u914D\u7F6E]\r\n"
                  u"\u4FDD\u5B58\u76EE\u5F55=\" /srv/\u8F93\u51FA\"\r\n"
                  u"\u8F6C\u6362\u683C\u5F0F=5\r\n"));
  Load();
  EXPECT_EQ(AppState.saveFolder, output);
  EXPECT_EQ(AppState.formatCode, 5);
}

TEST_F(ConfigFileTest, FormatCodesAreStoredAsPlainDecimalText) {
  for (const auto& [code, text] :
       {std::pair{1.0, "1"}, std::pair{3.0, "3"}, std::pair{5.0, "5"}, std::pair{-1.0, "-1"},
        std::pair{123456789012.0, "123456789012"}}) {
    StoreFormatCode(code);
    EXPECT_EQ(ReadWholeFile(ConfigPath()),
              kSection + "\r\n" + kFormatCodeKey + "=" + text + "\r\n");
  }
}

TEST_F(ConfigFileTest, StoreKeepsEveryOtherByteOfAHandWrittenFile) {
  const std::string before =
      "; written by hand\r\n"
      "[other]\r\nkey=value ; not a comment\r\n\r\n" +
      kSection + "\r\n" + kSaveFolderKey + "=/old\r\n" +
      "; trailing comment\r\n"
      "[last]\nunix=line\n";
  WriteWholeFile(ConfigPath(), before);

  StoreSaveFolder("/new");
  StoreFormatCode(2);

  const std::string after = ReadWholeFile(ConfigPath());
  if (!RunsUnderWine()) {
    EXPECT_EQ(after,
              "; written by hand\r\n"
              "[other]\r\nkey=value ; not a comment\r\n\r\n" +
                  kSection + "\r\n" + kSaveFolderKey + "=/new\r\n" + kFormatCodeKey + "=2\r\n" +
                  "; trailing comment\r\n" + "[last]\nunix=line\n");
    return;
  }
  // Wine rewrites the whole file: every line ends in CRLF, blank lines go, and a new key goes
  // after the section's trailing comment. Every other line stays, in its order.
  NoteWineShortfall("a store rewrites the whole configuration file");
  EXPECT_EQ(after,
            "; written by hand\r\n"
            "[other]\r\nkey=value ; not a comment\r\n" +
                kSection + "\r\n" + kSaveFolderKey + "=/new\r\n" + "; trailing comment\r\n" +
                kFormatCodeKey + "=2\r\n" + "[last]\r\nunix=line\r\n");
  Load();
  EXPECT_EQ(AppState.saveFolder, "/new");
  EXPECT_EQ(AppState.formatCode, 2);
}

// A damaged or odd file loads as the profile rules read it and a later store keeps what the
// file held: the missing section is added after it.
TEST_F(ConfigFileTest, BadFilesLoadSafelyAndStoresKeepTheirContent) {
  const std::string goodLines = kSection + "\r\n" + kFormatCodeKey + "=4\r\n";
  std::string garbage;
  for (int i = 0; i < 4096; ++i) {
    garbage.push_back(static_cast<char>((i * 7919) % 256));
  }
  struct Case {
    std::string name;
    std::string bytes;
    int expectedCode;
    bool storeReadsBack = true;
    // What Wine, which rewrites the whole file on a store, loses of it where Windows keeps it.
    const char* wineLoses = nullptr;
  };
  const Case cases[] = {
      {"binary garbage", garbage, 3, true, "zero bytes and lone line breaks of binary garbage"},
      {"UTF-8 byte-order mark hides the first section", "\xEF\xBB\xBF" + goodLines, 3, true,
       "the GBK names of a file that starts with a UTF-8 byte-order mark, which it reads as "
       "UTF-8"},
      {"megabyte line", std::string(1 << 20, 'x') + "\r\n" + goodLines, 4},
      {"no final line break", kSection + "\r\n" + kFormatCodeKey + "=4", 4},
      {"only zero bytes", std::string(100, '\0'), 3, true, "a file of zero bytes"},
      // UTF-16 text: GBK names have no form in it on this system, so the store cannot be read
      // back, but it must not destroy what the file held.
      {"UTF-16 text", std::string("\xFF\xFE[\0x\0]\0\r\0\n\0a\0=\0b\0", 18), 3, false},
  };
  for (const Case& c : cases) {
    WriteWholeFile(ConfigPath(), c.bytes);
    Load();
    EXPECT_EQ(AppState.saveFolder, "") << c.name;
    EXPECT_EQ(AppState.formatCode, c.expectedCode) << c.name;

    StoreSaveFolder("/out");
    const std::string after = ReadWholeFile(ConfigPath());
    if (RunsUnderWine() && c.wineLoses != nullptr) {
      NoteWineShortfall(std::string("a store loses ") + c.wineLoses);
    } else {
      EXPECT_EQ(after.substr(0, c.bytes.size()), c.bytes) << c.name;
    }
    if (c.storeReadsBack) {
      Load();
      EXPECT_EQ(AppState.saveFolder, "/out") << c.name;
    }
  }
}

TEST_F(ConfigFileTest, ConfigurationThatIsAFolderLoadsDefaultsAndIsNotReplaced) {
  testing_support::MakeFolder(ConfigPath());
  Load();
  EXPECT_EQ(AppState.saveFolder, "");
  EXPECT_EQ(AppState.formatCode, 3);

  StoreFormatCode(5);
  EXPECT_TRUE(std::filesystem::is_directory(testing_support::FileSystemPath(ConfigPath())));
}

TEST_F(ConfigFileTest, UnwritableFolderLeavesTheValueInMemoryOnly) {
  // A program folder that has vanished cannot take a new file.
  AppState.runFolder = PathIn(programFolder.File("gone"), "");
  AppState.formatCode = 4;
  StoreFormatCode(4);
  EXPECT_FALSE(Exists(programFolder.File("gone")));
  EXPECT_EQ(AppState.formatCode, 4);
}

}  // namespace

#include "state/config_file.h"

#include <array>
#include <cstdio>
#include <string>

#include "runtime/platform.h"
#include "runtime/profile.h"
#include "state/app_state.h"
#include "state/text_to_integer.h"

namespace {

// The section and key names are GBK bytes on every platform, so one file serves every build.
constexpr std::string_view kSection = "\xC5\xE4\xD6\xC3";                        // 配置
constexpr std::string_view kSaveFolderKey = "\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC";  // 保存目录
constexpr std::string_view kFormatCodeKey = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD";  // 转换格式

constexpr std::int32_t kDefaultFormatCode = 3;  // GIF

// A value arrives cut to the first 10239 bytes of what the file holds.
constexpr std::size_t kValueBufferSize = 10240;

std::string ReadValue(std::string_view key) {
  std::array<char, kValueBufferSize> buffer{};
  rt::ReadProfileValue(kSection, key, "", buffer, ConfigFilePath());
  return std::string(buffer.data());  // texts end at their zero byte
}

// The profile functions drop blanks around a value and one pair of matching quotes on reading.
// A value that would lose something that way is stored inside double quotes, which the reading
// removes again, so that it loads back byte for byte.
std::string AsStoredValue(std::string_view value) {
  const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\v'; };
  const auto isQuote = [](char c) { return c == '"' || c == '\''; };
  const bool losesBlanks = !value.empty() && (isBlank(value.front()) || isBlank(value.back()));
  const bool losesQuotes =
      value.size() >= 2 && isQuote(value.front()) && value.front() == value.back();
  if (!losesBlanks && !losesQuotes) {
    return std::string(value);
  }
  // Appended piece by piece: GCC 12 for Windows takes a literal put before a string for an
  // overlapping copy.
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

}  // namespace

std::string ConfigFilePath() {
  return rt::SettingsFolder(AppState.runFolder, false) + "config.ini";
}

std::string ConfigFilePathForStore() {
  return rt::SettingsFolder(AppState.runFolder, true) + "config.ini";
}

void OnMainWindowCreated() {
  LoadConfiguration();
}

void LoadConfiguration() {
  std::string saveFolder = ReadValue(kSaveFolderKey);
  AppState.saveFolder.swap(saveFolder);

  AppState.formatCode = TextToInteger(ReadValue(kFormatCodeKey));
  if (AppState.formatCode <= 0) {
    AppState.formatCode = kDefaultFormatCode;
  }
}

void StoreSaveFolder(std::string_view folder) {
  rt::WriteProfileValue(kSection, kSaveFolderKey, AsStoredValue(folder), ConfigFilePathForStore());
}

bool CanBeStored(std::string_view value) {
  return value.find_first_of("\r\n") == std::string_view::npos;
}

void StoreFormatCode(double code) {
  std::array<char, 32> text{};
  const int length = std::snprintf(text.data(), text.size(), "%.13g", code);
  if (length <= 0 || static_cast<std::size_t>(length) >= text.size()) {
    return;
  }
  rt::WriteProfileValue(kSection, kFormatCodeKey,
                        std::string_view(text.data(), static_cast<std::size_t>(length)),
                        ConfigFilePathForStore());
}

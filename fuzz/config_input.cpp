#include "config_input.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/profile.h"
#include "state/app_state.h"
#include "state/config_file.h"

namespace fuzz {
namespace {

// "配置", "保存目录" and "转换格式" in GBK.
constexpr std::string_view kSection = "\xC5\xE4\xD6\xC3";
constexpr std::string_view kSaveFolderKey = "\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC";
constexpr std::string_view kFormatCodeKey = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD";

[[noreturn]] void Broken(const char* promise) {
  std::fprintf(stderr, "config fuzz: %s\n", promise);
  std::abort();
}

// One folder for the whole process, removed at its end; every input replaces its config.ini. On
// a memory file system where there is one: a store syncs the file, which on a disk would take
// most of the time.
class FuzzFolder {
 public:
  FuzzFolder() {
    for (const char* const base : {"/dev/shm", "/tmp"}) {
      std::string pattern = std::string(base) + "/picbatch-config-fuzz-XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) {
        path_ = pattern + "/";
        return;
      }
    }
  }
  ~FuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

const std::string& ProgramFolder() {
  static const FuzzFolder folder;
  return folder.Path();
}

std::vector<std::string> SplitNames(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const std::size_t end = list.find('\0');
    names.emplace_back(list.substr(0, end));
    list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
  }
  return names;
}

std::string Read(rt::ProfileName section, rt::ProfileName key) {
  std::vector<char> buffer(1 << 16);
  const std::size_t count =
      rt::ReadProfileValue(section, key, "(missing)", buffer, ConfigFilePath());
  return std::string(buffer.data(), count);
}

std::string_view WithoutOuterSpaces(std::string_view name) {
  const std::size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    return {};
  }
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

struct Entry {
  std::string section, key, value;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// Every key of every section as the profile functions find them, duplicates included.
std::vector<Entry> Contents() {
  std::vector<Entry> entries;
  for (const std::string& section : SplitNames(Read(std::nullopt, std::nullopt))) {
    for (const std::string& key : SplitNames(Read(section, std::nullopt))) {
      entries.push_back({section, key, Read(section, key)});
    }
  }
  return entries;
}

}  // namespace

void RunConfigInput(std::span<const std::uint8_t> input) {
  if (input.size() < 2 || ProgramFolder().empty()) {
    return;
  }
  const bool storesSaveFolder = input[0] % 2 == 0;
  const std::size_t valueLength = std::min<std::size_t>(input[1] % 32, input.size() - 2);
  std::string value;
  for (std::size_t i = 0; i < valueLength; ++i) {
    value.push_back(static_cast<char>(0x20 + input[2 + i] % 0x5F));
  }
  const std::span<const std::uint8_t> file = input.subspan(2 + valueLength);

  AppState = AppStateRecord{};
  AppState.runFolder = ProgramFolder();
  std::ofstream(ConfigFilePath(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  OnMainWindowCreated();
  const std::vector<Entry> before = Contents();

  if (storesSaveFolder) {
    StoreSaveFolder(value);
  } else {
    StoreFormatCode(static_cast<double>(valueLength));
  }
  const std::vector<Entry> after = Contents();

  // Everything the store did not aim at is there as it was, in the same order: only the stored
  // key of the section "配置" may change, or come into being. A listed name is looked up as the
  // profile functions take a name, without spaces at its ends, so " 配置" names "配置" too.
  const std::string_view storedKey = storesSaveFolder ? kSaveFolderKey : kFormatCodeKey;
  const auto aimedAt = [&](const Entry& entry) {
    return WithoutOuterSpaces(entry.section) == kSection &&
           WithoutOuterSpaces(entry.key) == storedKey;
  };
  std::vector<Entry> keptBefore;
  std::vector<Entry> keptAfter;
  for (const Entry& entry : before) {
    if (!aimedAt(entry)) {
      keptBefore.push_back(entry);
    }
  }
  for (const Entry& entry : after) {
    if (!aimedAt(entry)) {
      keptAfter.push_back(entry);
    }
  }
  if (keptBefore != keptAfter) {
    Broken("a store changed a key it was not aimed at");
  }
  if (storesSaveFolder) {
    AppState = AppStateRecord{};
    AppState.runFolder = ProgramFolder();
    OnMainWindowCreated();
    if (AppState.saveFolder != value) {
      Broken("the stored save folder does not load back as it was");
    }
  }
}

}  // namespace fuzz

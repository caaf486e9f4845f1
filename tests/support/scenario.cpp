/*
 * Helpers of ScenarioTest that lay out a scenario and run it: folders and BMP pictures in the
 * test's work folder, and a config.ini written and read back in the program's CRLF layout. Its
 * script adds pictures through the file dialog, records the list box, and ends by closing the main
 * window.
 */
#include "support/scenario.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "runtime/controls.h"
#include "support/pictures.h"
#include "ui/main_window.h"

namespace testing_support {
namespace {

// "配置", "保存目录" and "转换格式" in GBK.
const std::string kSection = "\xC5\xE4\xD6\xC3";
const std::string kSaveFolderKey = "\xB1\xA3\xB4\xE6\xC4\xBF\xC2\xBC";
const std::string kFormatCodeKey = "\xD7\xAA\xBB\xBB\xB8\xF1\xCA\xBD";

// Finds a key only at the start of a line after the first; the value runs to the next CRLF or,
// without one, to the end, and an absent key reads as "(none)".
std::string ValueOf(const std::string& file, const std::string& key) {
  const std::string line = "\r\n" + key + "=";
  const std::size_t at = file.find(line);
  if (at == std::string::npos) {
    return "(none)";
  }
  const std::size_t start = at + line.size();
  return file.substr(start, file.find("\r\n", start) - start);
}

}  // namespace

std::string ScenarioTest::Folder(std::string_view name) const {
  const std::string path = work.File(name);
  MakeFolder(path);
  return path;
}

// Every picture is three rows high; only width and seed vary.
std::string ScenarioTest::Picture(const std::string& folder, std::string_view name,
                                  std::uint32_t width, std::uint8_t seed) const {
  const std::string path = PathIn(folder, name);
  WriteBmp24(path, width, 3, seed);
  return path;
}

void ScenarioTest::StoreSettings(const std::string& saveFolder, int formatCode) const {
  WriteWholeFile(ConfigPath(), "[" + kSection + "]\r\n" + kSaveFolderKey + "=" + saveFolder +
                                   "\r\n" + kFormatCodeKey + "=" + std::to_string(formatCode) +
                                   "\r\n");
}

// Sorted, since directory_iterator gives no order of its own.
std::vector<std::string> ScenarioTest::FileNames(const std::string& folder) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(folder))) {
    names.push_back(CodePageText(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ScenarioTest::StoredSaveFolder() const {
  return ValueOf(ReadWholeFile(ConfigPath()), kSaveFolderKey);
}

std::string ScenarioTest::StoredFormatCode() const {
  return ValueOf(ReadWholeFile(ConfigPath()), kFormatCodeKey);
}

void ScenarioTest::AddThroughFileDialog(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    // One toolbar click and one file dialog for each path.
    script.Click(工具条1, toolbar::kAddPicture).ChooseFile(path);
  }
}

void ScenarioTest::LookAtList() {
  // The lambda runs when the script reaches this step, so listSeen holds the snapshots in script
  // order.
  script.Look([this] {
    ListSnapshot seen;
    for (int position = 0; position < rt::ListCount(列表框1); ++position) {
      seen.entries.push_back(rt::ListText(列表框1, position));
    }
    seen.selection = rt::ListSelection(列表框1);
    listSeen.push_back(std::move(seen));
  });
}

int ScenarioTest::Run() {
  rt::person::Setup setup = SetupInProgramFolder();
  script.Close(MainWindow);  // ignored when the script closed it already
  setup.script = script;
  return RunProgram(std::move(setup));
}

}  // namespace testing_support

#include "ui/run_conversion.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/bytes.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/files.h"
#include "runtime/gui.h"
#include "runtime/path.h"
#include "runtime/picture_library.h"
#include "state/app_state.h"
#include "transcode/output_format.h"
#include "transcode/transcode_picture.h"
#include "ui/main_window.h"
#include "ui/run_outcome.h"

namespace {

// Writes the converted picture into `folder` under the first free number from `number` on,
// with the extension of the entry's own format. Messages run between the tries; the folder and
// the extension are taken by value, so that every alternative keeps those of the first try,
// whatever the messages change. Nothing is ever replaced: a name that another program takes at
// the last moment only sends the search on. True when the picture was written.
// NOLINTNEXTLINE(performance-unnecessary-value-param): the copies are the point, see above
bool WriteUnderFreeName(const std::string folder, std::int64_t number, const std::string extension,
                        const rt::Bytes& picture) {
  for (bool firstTry = true;; firstTry = false, ++number) {
    if (!firstTry) {
      rt::LetPendingMessagesRun();
    }
    std::string name = folder;
    name += rt::kPathSeparator;
    name += std::to_string(number);
    name += extension;
    if (rt::FileExists(name)) {
      continue;
    }
    if (const rt::NewFileResult result = rt::WriteNewFile(name, picture);
        result != rt::NewFileResult::NameTaken) {
      return result == rt::NewFileResult::Written;  // a failure left nothing behind
    }
  }
}

// Converts the file of the entry with `number` and writes it; false with the reason when it was
// not written.
bool ConvertEntry(int number, const std::string& path, rt::Bytes& output, EntryFailure& why) {
  rt::Bytes input;
  const rt::FileReadResult read = rt::ReadWholeFileUpTo(path, rt::kLargestPictureFileBytes, input);
  // The code is read once for both the conversion and the extension; no messages run between.
  const std::int32_t code = AppState.formatCode;
  const bool converted = read == rt::FileReadResult::Read && TranscodePicture(input, code, output);
  std::string_view extension;
  const bool formatKnown = ExtensionOfCode(code, extension);
  if (formatKnown) {
    AppState.outputExtension = extension;
  }
  if (path.empty()) {
    why = EntryFailure::NotInList;
  } else if (read == rt::FileReadResult::TooLarge) {
    why = EntryFailure::TooLarge;
  } else if (read == rt::FileReadResult::Unreadable) {
    why = EntryFailure::CannotRead;
  } else if (!formatKnown) {
    why = EntryFailure::NoFormat;
  } else if (!converted) {
    why = EntryFailure::NotAPicture;  // never the bytes of an earlier picture
  } else if (AppState.saveFolder.empty() ||
             !WriteUnderFreeName(AppState.saveFolder, number, AppState.outputExtension, output)) {
    why = EntryFailure::CannotWrite;
  } else {
    return true;
  }
  return false;
}

// The main window's title shows how far the run is ("墨岚图片格式批量转换器 — 7/20") and is
// plain again when the run ends, however it ends.
class ProgressInTitle {
 public:
  ProgressInTitle() = default;
  ~ProgressInTitle() { Clear(); }
  ProgressInTitle(const ProgressInTitle&) = delete;
  ProgressInTitle& operator=(const ProgressInTitle&) = delete;

  static void Show(int number, int count) {
    std::string title(MainWindow.title);
    title += " — ";
    title += std::to_string(number);
    title += '/';
    title += std::to_string(count);
    rt::SetWindowTitle(MainWindow, title);
  }
  static void Clear() { rt::SetWindowTitle(MainWindow, MainWindow.title); }
};

}  // namespace

void RunConversion() {
  if (AppState.saveFolder.empty()) {
    rt::ShowMessage("请先选择图片保存目录.", "温馨提示!");
    OnToolbarClick(toolbar::kSaveFolder);  // exactly as a click on "保存目录"
    // Without a save folder nothing could be written anywhere; saying so beats a run that
    // fails every entry.
    if (AppState.saveFolder.empty()) {
      rt::ShowMessage("没有选择图片保存目录, 未转换任何图片.");
      return;
    }
  }

  const int entryCount = rt::ListCount(列表框1);
  rt::Bytes output;
  RunOutcome outcome;
  const ProgressInTitle progress;
  for (int number = 1; number <= entryCount; ++number) {
    ProgressInTitle::Show(number, entryCount);
    // Read now, not at the start: entries may have been added, removed or cleared meanwhile.
    const std::string path = rt::ListText(列表框1, number - 1);
    if (EntryFailure why{}; ConvertEntry(number, path, output, why)) {
      outcome.EntryWritten();
    } else {
      outcome.EntryFailed(number, path, why);
    }
    rt::LetPendingMessagesRun();
    // The main window, and with it the list, may have been closed in the message step.
    if (!rt::ControlExists(列表框1)) {
      return;
    }
  }
  ProgressInTitle::Clear();
  rt::ShowMessage(outcome.EndMessage());
}

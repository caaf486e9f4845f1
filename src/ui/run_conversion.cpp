#include "ui/run_conversion.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/background_write.h"
#include "engine/conversion.h"
#include "engine/free_names.h"
#include "engine/parallel_converter.h"
#include "runtime/controls.h"
#include "runtime/dialogs.h"
#include "runtime/files.h"
#include "runtime/gui.h"
#include "state/app_state.h"
#include "transcode/output_format.h"
#include "ui/main_window.h"
#include "ui/run_outcome.h"

namespace {

// Names that a run waiting for its entry's conversion or write means to write. While it waits,
// messages run, and a run started by them must not take the name the waiting entry would have
// taken had it been written before the messages ran.
std::vector<std::string>& NamesAwaited() {
  static std::vector<std::string> names;
  return names;
}

// Marks the name that the entry waits to be written under, for as long as it waits.
class AwaitedName {
 public:
  explicit AwaitedName(std::string name) { NamesAwaited().push_back(std::move(name)); }
  ~AwaitedName() { NamesAwaited().pop_back(); }
  AwaitedName(const AwaitedName&) = delete;
  AwaitedName& operator=(const AwaitedName&) = delete;
};

// True for a name that a run further out waits to write: to a run inside it, it is taken.
bool IsAwaited(const std::string& name) {
  const std::vector<std::string>& awaited = NamesAwaited();
  return std::find(awaited.begin(), awaited.end(), name) != awaited.end();
}

// Everything an entry's turn uses, taken at the turn before any message runs.
struct Turn {
  ConversionJob job;
  std::string saveFolder;
};

// Converts the entry of `turn`, using the worker's early conversion when it is still what
// converting now would give, and writes it; false with the reason when it was not written.
bool ConvertEntry(int number, const Turn& turn, ParallelConverter& converter, FreeNameSearch& names,
                  EntryFailure& why) {
  const ParallelConverter::WaitStep whileBusy = [] {
    rt::LetMessagesRunWhileBusy();
    return true;
  };
  Conversion conversion;
  std::string_view extension;
  const bool formatKnown = ExtensionOfCode(turn.job.formatCode, extension);
  {
    const AwaitedName awaited(
        formatKnown ? OutputName(turn.saveFolder, number, std::string(extension)) : std::string());
    if (!converter.Take(static_cast<std::size_t>(number - 1), conversion, whileBusy) ||
        !StillCurrent(conversion, turn.job)) {
      // The entry, the format or the file changed since the worker converted it.
      converter.ConvertNow(turn.job, conversion, whileBusy);
    }
  }
  if (conversion.read == rt::FileReadResult::Read) {
    AppState.gdiplusToken = conversion.libraryToken;  // the token of the latest conversion
  }
  if (formatKnown) {
    AppState.outputExtension = extension;
  }
  if (FailureOf(conversion, why)) {
    return false;  // never the bytes of an earlier picture
  }
  // Messages run between the tries; the folder and the extension stay those of the turn,
  // whatever the messages change. The file is written on another thread while the window
  // answers; meanwhile its name is taken to any run those messages start.
  NameSearchHooks hooks;
  hooks.betweenTries = rt::LetPendingMessagesRun;
  hooks.takenAnyway = IsAwaited;
  hooks.writeNewFile = [](const std::string& name, const rt::Bytes& picture) {
    const AwaitedName awaited(name);
    return WriteNewFileWhileWaiting(name, picture, rt::LetMessagesRunWhileBusy);
  };
  std::string written;
  const std::string outputExtension = AppState.outputExtension;
  if (turn.saveFolder.empty() ||
      !names.Write(turn.saveFolder, number, outputExtension, conversion.output, hooks, written)) {
    why = EntryFailure::CannotWrite;
    return false;
  }
  return true;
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
  // Workers convert the entries as they stand now, ahead of their turns; each turn checks that
  // its entry, the format and the file are still what the worker used.
  std::vector<ConversionJob> early;
  early.reserve(static_cast<std::size_t>(std::max(entryCount, 0)));
  for (int position = 0; position < entryCount; ++position) {
    early.push_back({rt::ListText(列表框1, position), AppState.formatCode});
  }
  ParallelConverter converter(std::move(early), DefaultWorkers());
  FreeNameSearch names;
  RunOutcome outcome;
  const ProgressInTitle progress;
  for (int number = 1; number <= entryCount; ++number) {
    ProgressInTitle::Show(number, entryCount);
    // Read now, not at the start: entries may have been added, removed or cleared meanwhile.
    // The format code and the save folder are the turn's too, whatever runs while it waits.
    const Turn turn{{rt::ListText(列表框1, number - 1), AppState.formatCode}, AppState.saveFolder};
    const std::string& path = turn.job.path;
    if (EntryFailure why{}; ConvertEntry(number, turn, converter, names, why)) {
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

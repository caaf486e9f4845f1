/*
 * RunCommandLine parses the arguments and answers --help and --version before entering the
 * platform. It then settles the format code and save folder, taking command-line values first and
 * config.ini for whatever is missing, and checks the folder before any input is listed. It expands
 * the inputs into entries, wires a BatchReport into the BatchObserver callbacks, runs the batch
 * and maps the counts to the exit statuses of cli_program.h. A parse or setup problem returns 2
 * with one line on standard error.
 */
#include "cli/cli_program.h"

#include <string_view>

#include "cli/batch_report.h"
#include "cli/command_line.h"
#include "cli/inputs.h"
#include "engine/batch_run.h"
#include "runtime/console.h"
#include "runtime/files.h"
#include "runtime/path.h"
#include "runtime/platform.h"
#include "state/app_state.h"
#include "state/config_file.h"
#include "transcode/output_format.h"

#ifndef PICBATCH_VERSION
#error "the build names the version"
#endif

namespace {

// The platform's hold on the process (OLE and the bound libraries on Windows), let go at the end.
class PlatformScope {
 public:
  PlatformScope() { rt::EnterPlatform(); }
  ~PlatformScope() { rt::LeavePlatform(); }
  PlatformScope(const PlatformScope&) = delete;
  PlatformScope& operator=(const PlatformScope&) = delete;
};

int SetupError(std::string_view problem) {
  std::string text = "picbatch-cli: ";
  text += problem;
  text += '\n';
  rt::WriteToConsole(rt::ConsoleStream::Error, text);
  return kExitUsageError;
}

// Same as SetupError, with a hint toward --help on a second line.
int UsageError(std::string_view problem) {
  return SetupError(std::string(problem) + "\nTry 'picbatch-cli --help' for more information.");
}

// The stored settings, read as the desktop program reads them, from the config.ini it uses.
void LoadStoredSettings() {
  // If no program folder is found, AppState keeps its defaults.
  std::string folder;
  if (!rt::FindProgramFolder(folder)) {
    return;  // nowhere to look: the defaults hold
  }
  // Gives the folder the trailing separator that StartUp gives it, so config.ini is looked up as
  // the desktop program looks it up.
  if (folder.empty() || folder.back() != rt::kPathSeparator) {
    folder.push_back(rt::kPathSeparator);
  }
  AppState.runFolder.swap(folder);
  LoadConfiguration();
}

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments) {
  CommandLine commandLine;
  if (std::string problem; !ParseCommandLine(arguments, commandLine, problem)) {
    return UsageError(problem);
  }
  if (commandLine.help) {
    rt::WriteToConsole(rt::ConsoleStream::Output, UsageText());
    return kExitAllConverted;
  }
  if (commandLine.version) {
    rt::WriteToConsole(rt::ConsoleStream::Output, "picbatch-cli " PICBATCH_VERSION "\n");
    return kExitAllConverted;
  }

  // Declared before the setup checks, so every later return, setup errors included, leaves the
  // platform through the destructor.
  const PlatformScope platform;
  // config.ini is read only when the format or the save folder is missing; with both given it is
  // not touched.
  if (!commandLine.formatCode || !commandLine.saveFolder) {
    LoadStoredSettings();
  }
  const std::int32_t formatCode = commandLine.formatCode.value_or(AppState.formatCode);
  // A stored code is checked too: config.ini may hold a code that names no format.
  if (std::string_view extension; !ExtensionOfCode(formatCode, extension)) {
    return SetupError("the stored format code " + std::to_string(formatCode) +
                      " names no format; choose one with --format");
  }
  // Each check has its own message: empty, then missing, then not writable.
  const std::string saveFolder = commandLine.saveFolder.value_or(AppState.saveFolder);
  if (saveFolder.empty()) {
    return SetupError("no save folder: give one with --output, or choose one in picbatch");
  }
  if (!rt::FolderExists(saveFolder)) {
    return SetupError("the save folder " + saveFolder + " does not exist");
  }
  if (!rt::FolderWritable(saveFolder)) {
    return SetupError("cannot write into the save folder " + saveFolder);
  }

  const std::vector<std::string> entries =
      EntriesOfInputs(commandLine.inputs, commandLine.recursive);
  rt::NoteInterrupts();
  // Progress is drawn only when standard error, where it goes, is a terminal.
  BatchReport report(entries.size(), {commandLine.quiet, commandLine.json,
                                      rt::IsTerminal(rt::ConsoleStream::Error)});
  BatchSettings settings;
  settings.saveFolder = saveFolder;
  settings.formatCode = formatCode;
  settings.firstNumber = commandLine.firstNumber;
  settings.threads = commandLine.jobs.value_or(rt::UsableCores());
  BatchObserver observer;
  observer.entryDone = [&](const EntryReport& entry) { report.EntryDone(entry); };
  // The batch polls stopRequested to stop early and calls waiting while it waits, which lets the
  // progress line redraw between entries.
  observer.stopRequested = [] { return rt::InterruptRequested(); };
  observer.waiting = [&] { report.Tick(); };
  const BatchCounts counts = RunBatch(settings, entries, observer);
  report.Finish(counts);
  // An interruption gives 130 even when some entries also failed.
  if (counts.interrupted) {
    return kExitInterrupted;
  }
  return counts.failed > 0 ? kExitSomeFailed : kExitAllConverted;
}

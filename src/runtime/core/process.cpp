// The life of the process around the program: the runtime's start, the program's entry, the
// orderly end and the fatal error report.
#include "runtime/process.h"

#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/fault_handover.h"
#include "runtime/core/seam.h"
#include "runtime/core/state.h"
#include "runtime/core/user_input.h"
#include "runtime/platform.h"

namespace rt {

using core::Record;
using core::TheState;

namespace {

// Memory kept back from the start, and let go when the fatal report is shown, so that the
// report's window has room when memory is gone.
constexpr std::size_t kReserveBytes = std::size_t{4} << 20;

std::unique_ptr<char[]>& Reserve() {
  static std::unique_ptr<char[]> reserve;
  return reserve;
}

// Memory that fails inside a conversion or a file read fails only that; the codecs and the
// files catch it. Memory that fails anywhere else reaches no handler, and is a fault the
// program cannot go on from.
[[noreturn]] void OnUncaughtException() {
  const std::exception_ptr fault = std::current_exception();
  // With no exception in flight, the runtime could not even make the one thrown: memory is gone.
  if (!fault) {
    ShowFatalErrorAndExit("memory cannot be obtained");
  }
  try {
    std::rethrow_exception(fault);
  } catch (const std::bad_alloc&) {
    ShowFatalErrorAndExit("memory cannot be obtained");
  } catch (...) {
  }
  std::abort();
}

}  // namespace

int RunProcess(ProgramEntry entry, std::vector<std::string> arguments) {
  // A run starts from nothing, so that runs in one test process stay apart.
  core::State& state = TheState();
  state = core::State{};
  state.arguments = std::move(arguments);
  seam::RunBegins();
  core::SetUserInterfaceThread();
  std::set_terminate(OnUncaughtException);
  if (!Reserve()) {
    Reserve() = std::make_unique<char[]>(kReserveBytes);  // zeroed, so its pages are really held
  }

  EnterPlatform();
  // Paths on the command line mean the folder the program was started in, which it leaves now.
  for (std::string& argument : state.arguments) {
    argument = AbsolutePath(std::move(argument));
  }
  if (!EnterProgramFolder(seam::ProgramPath(), state.programFolder)) {
    ShowFatalErrorAndExit("the program's own path cannot be read");
  }
  if (std::string fault; !backend::StartGui(fault)) {
    ShowFatalErrorAndExit(fault);
  }
  if (!seam::DescriptionsReady()) {
    ShowFatalErrorAndExit("the window descriptions cannot be loaded");
  }

  entry();

  Record(event::ExitRoutineRuns());
  if (state.exitRoutine != nullptr) {
    state.exitRoutine();
  }
  // Windows still open when the program returned go with the toolkit, without a quit.
  for (const auto& live : state.windows) {
    backend::DestroyNativeWindow(live->native);
  }
  state.windows.clear();
  backend::StopGui();
  LeavePlatform();
  return 0;
}

void RegisterExitRoutine(ExitRoutine routine) {
  TheState().exitRoutine = routine;
}

std::vector<std::string> ProgramArguments() {
  return TheState().arguments;
}

std::string ProgramFolder() {
  return TheState().programFolder;
}

void ShowFatalErrorAndExit(std::string_view fault) {
  if (!core::OnUserInterfaceThread()) {
    core::HandOverFault(fault);  // the windows are the user-interface thread's
  }
  // The written report allocates nothing, so it is there even when memory is gone; the window
  // and the journal get the reserve, and do without when even that is not enough.
  WriteFatalReport(fault);
  Reserve().reset();
  try {
    Record(event::Fatal(fault));
    seam::ShowFatalReport(fault);
  } catch (...) {
  }
  std::_Exit(-1);
}

}  // namespace rt

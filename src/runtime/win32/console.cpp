// The console on Windows: the standard handles and the console's control events.
#include "runtime/console.h"

#include <windows.h>

#include <atomic>

namespace rt {
namespace {

// Written by the control handler on a thread of its own and read by polling; relaxed order
// suffices since no other data rides on the flag.
std::atomic<bool> interrupted{false};

// Returning TRUE marks the event handled, so Ctrl+C and Ctrl+Break do not end the process; other
// events go on to the next handler.
BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
      interrupted.store(true, std::memory_order_relaxed);
      return TRUE;
    default:
      return FALSE;
  }
}

HANDLE HandleOf(ConsoleStream stream) {
  return ::GetStdHandle(stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

}  // namespace

// GetConsoleMode fails on a handle redirected to a file or pipe.
bool IsTerminal(ConsoleStream stream) {
  DWORD mode = 0;
  return ::GetConsoleMode(HandleOf(stream), &mode) != FALSE;
}

// Loops because WriteFile may take fewer bytes than asked; zero written ends with false rather
// than looping forever.
bool WriteToConsole(ConsoleStream stream, std::string_view text) {
  const HANDLE handle = HandleOf(stream);
  while (!text.empty()) {
    DWORD written = 0;
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE ||
        ::WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ==
            FALSE ||
        written == 0) {
      return false;
    }
    text.remove_prefix(written);
  }
  return true;
}

void NoteInterrupts() {
  ::SetConsoleCtrlHandler(OnControlEvent, TRUE);
}

bool InterruptRequested() {
  return interrupted.load(std::memory_order_relaxed);
}

}  // namespace rt

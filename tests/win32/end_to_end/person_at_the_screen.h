// The person at the screen of a running picbatch.exe, played from another process as a person
// would: through the windows, the toolbar, the dialogs and the message boxes it shows.
#pragma once

#include <windows.h>

#include <chrono>
#include <string>

namespace end_to_end {

class PersonAtTheScreen {
 public:
  // Starts `program` with its working folder and the given extra environment variables
  // ("NAME=value", each ending in a zero; empty for none).
  PersonAtTheScreen(const std::wstring& program, const std::wstring& extraEnvironment);
  ~PersonAtTheScreen();
  PersonAtTheScreen(const PersonAtTheScreen&) = delete;
  PersonAtTheScreen& operator=(const PersonAtTheScreen&) = delete;

  bool Started() const { return process_.hProcess != nullptr; }

  // The program's top-level window titled `title` once it shows; null after `patience`.
  HWND WaitForWindow(const std::wstring& title) const;
  // The dialog or message box the program shows next; null after `patience`.
  HWND WaitForDialog() const;

  // Clicks the toolbar button at `index` of the main window, separators counted.
  void ClickToolbar(HWND mainWindow, int index) const;
  // Picks `item` in the drop-down list of `window`.
  void Pick(HWND window, int item) const;
  // Types `text` into the dialog's name field and presses OK; an empty text only presses OK.
  void Confirm(HWND dialog, const std::wstring& text) const;
  void Close(HWND window) const;
  // Presses Esc while `control` has the focus.
  void PressEscape(HWND control) const;
  // `window` once it is gone; null when it is still there after `patience`.
  HWND WaitForWindowGone(HWND window) const;

  // The exit code once the process has ended; -2 when it has not ended within `patience`.
  long ExitCode() const;

  static std::wstring TextOf(HWND window);
  // The text a message box shows.
  static std::wstring MessageText(HWND box);

  std::chrono::milliseconds patience{20000};

 private:
  PROCESS_INFORMATION process_{};
};

}  // namespace end_to_end

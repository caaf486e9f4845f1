// The standard dialogs of the system as a person answers them: found on the screen, typed
// into, closed with OK or Cancel. The scripted user of the tests and the end-to-end test's
// driver, which plays the person from another process, both answer through these.
#pragma once

#include <windows.h>

#include <string_view>

namespace rt::win32gui {

// The dialog (a message box, the file dialog or the folder chooser) of thread `thread` that
// takes input now; null when none is open.
HWND FindOpenDialog(DWORD thread);

// Closes `dialog` as its OK button would, with the file `text` typed into its name field or
// the folder `text` picked in its tree first, or as its Cancel button would.
void AnswerOpenDialog(HWND dialog, bool confirm, std::wstring_view text);

}  // namespace rt::win32gui

// The Win32 backend's one state record and the pieces its files share. Only files of this
// backend include it.
#pragma once

#include <windows.h>
// windows.h first: the headers below rely on its types.
#include <commctrl.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/backend.h"

namespace rt::backend {

struct NativeWindow {
  const WindowDescription* description = nullptr;
  HWND window = nullptr;
  std::vector<HWND> controls;  // by the description's index; none for the file dialog
  HIMAGELIST toolbarPictures = nullptr;
};

}  // namespace rt::backend

namespace rt::win32gui {

// Toolbar entry i reports itself through the command id kFirstToolbarCommand + i; other
// controls through kFirstControlId + their index in the description.
inline constexpr int kFirstControlId = 100;
inline constexpr int kFirstToolbarCommand = 1000;

inline constexpr UINT kWakeMessage = WM_APP + 1;
inline constexpr UINT_PTR kIdleTimer = 1;

struct State {
  HINSTANCE instance = nullptr;
  HWND runtimeWindow = nullptr;  // hidden: owns the windows without a taskbar button
  HFONT font = nullptr;
  int dpi = 96;
  std::vector<std::unique_ptr<backend::NativeWindow>> windows;
  std::deque<std::function<void()>> idleTasks;
};

State& TheState();

// A length of the descriptions' 96-dots-per-inch design in the screen's pixels.
int Scaled(int designPixels);

// The window of ours that holds `handle`, a window or one of its controls; null for others.
backend::NativeWindow* WindowOf(HWND handle);

// Makes the native control `index` of `window`; null for the file dialog.
HWND MakeControl(backend::NativeWindow& window, std::size_t index);
// Drops `paths` onto `window` as the shell drops files.
void SendDrop(HWND window, const std::vector<std::string>& paths);
// Turns a WM_COMMAND of a control into the user's input for the core.
void ControlCommand(backend::NativeWindow& window, WORD id, WORD code, HWND control);

// Runs one message: Esc closes the program's window it was meant for, whichever control has
// the focus; everything else is dispatched.
void Pump(const MSG& message);

}  // namespace rt::win32gui

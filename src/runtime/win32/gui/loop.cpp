// The Win32 backend's life and message loop. The core decides when the program's loop ends;
// no WM_QUIT is ever posted, so a dialog's own loop can never swallow one.
#include <windows.h>
// windows.h first: the headers below rely on its types.
#include <commctrl.h>
#include <uxtheme.h>

#include "runtime/core/user_input.h"
#include "runtime/win32/gui/state.h"

namespace rt::win32gui {
namespace {

constexpr wchar_t kRuntimeWindowClass[] = L"picbatch runtime";

LRESULT CALLBACK RuntimeWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_TIMER && wParam == kIdleTimer) {
    // One task per turn of the loop; the next one waits for the thread to be idle again.
    State& state = TheState();
    ::KillTimer(window, kIdleTimer);
    if (state.idleTasks.empty()) {
      return 0;
    }
    const std::function<void()> task = std::move(state.idleTasks.front());
    state.idleTasks.pop_front();
    if (!state.idleTasks.empty()) {
      ::SetTimer(window, kIdleTimer, USER_TIMER_MINIMUM, nullptr);
    }
    task();
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Esc closes the program window that the key was meant for, as its close button would.
bool EscapeCloses(const MSG& message) {
  if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) {
    return false;
  }
  const backend::NativeWindow* const window = WindowOf(message.hwnd);
  if (window == nullptr || !window->description->escCloses) {
    return false;
  }
  // A drop-down whose list is open closes the list first.
  if (::SendMessageW(message.hwnd, CB_GETDROPPEDSTATE, 0, 0) != 0) {
    return false;
  }
  core::CloseRequested(*window->description);
  return true;
}

}  // namespace

State& TheState() {
  static State state;
  return state;
}

int Scaled(int designPixels) {
  return ::MulDiv(designPixels, TheState().dpi, USER_DEFAULT_SCREEN_DPI);
}

void Pump(const MSG& message) {
  if (EscapeCloses(message)) {
    return;
  }
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

}  // namespace rt::win32gui

namespace rt::backend {

using win32gui::TheState;

bool StartGui(std::string& fault) {
  win32gui::State& state = TheState();
  state = win32gui::State{};
  state.instance = ::GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  const HDC screen = ::GetDC(nullptr);
  state.dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  state.font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));

  WNDCLASSEXW runtimeClass{};
  runtimeClass.cbSize = sizeof runtimeClass;
  runtimeClass.lpfnWndProc = win32gui::RuntimeWindowProcedure;
  runtimeClass.hInstance = state.instance;
  runtimeClass.lpszClassName = win32gui::kRuntimeWindowClass;
  ::RegisterClassExW(&runtimeClass);
  state.runtimeWindow = ::CreateWindowExW(0, win32gui::kRuntimeWindowClass, L"", WS_POPUP, 0, 0, 0,
                                          0, nullptr, nullptr, state.instance, nullptr);
  if (state.runtimeWindow == nullptr) {
    fault = "the runtime's windows cannot be created";
    return false;
  }
  return true;
}

void StopGui() {
  win32gui::State& state = TheState();
  if (state.runtimeWindow != nullptr) {
    ::DestroyWindow(state.runtimeWindow);
  }
  state = win32gui::State{};
}

bool ApplyThemedLook(int scheme) {
  // The visual styles of the common controls 6 (the program's manifest asks for them) draw the
  // themed look; the system's colour scheme tints it.
  ::SetThemeAppProperties(scheme == 0 ? 0 : STAP_ALLOW_NONCLIENT | STAP_ALLOW_CONTROLS);
  return true;
}

Size ScreenSize() {
  // In the design's pixels, so that a window opens centred at any display scaling.
  const int dpi = TheState().dpi > 0 ? TheState().dpi : USER_DEFAULT_SCREEN_DPI;
  return {::MulDiv(::GetSystemMetrics(SM_CXSCREEN), USER_DEFAULT_SCREEN_DPI, dpi),
          ::MulDiv(::GetSystemMetrics(SM_CYSCREEN), USER_DEFAULT_SCREEN_DPI, dpi)};
}

void DispatchPending() {
  MSG message{};
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
    win32gui::Pump(message);
  }
}

void WaitForEvents(const std::function<bool()>& finished) {
  MSG message{};
  while (!finished()) {
    if (::GetMessageW(&message, nullptr, 0, 0) <= 0) {
      return;
    }
    win32gui::Pump(message);
  }
}

void WakeWaits() {
  ::PostMessageW(TheState().runtimeWindow, win32gui::kWakeMessage, 0, 0);
}

void PostIdleTask(std::function<void()> task) {
  win32gui::State& state = TheState();
  state.idleTasks.push_back(std::move(task));
  // A timer's message comes only when nothing else waits, in whichever loop runs then.
  ::SetTimer(state.runtimeWindow, win32gui::kIdleTimer, USER_TIMER_MINIMUM, nullptr);
}

}  // namespace rt::backend

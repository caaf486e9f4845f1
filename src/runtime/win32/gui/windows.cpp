// Windows of the Win32 backend: built from their descriptions, shown, enabled, destroyed.
#include <windows.h>
// windows.h first: the headers below rely on its types.
#include <commctrl.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/core/user_input.h"
#include "runtime/win32/dynamic_calls.h"
#include "runtime/win32/gui/state.h"
#include "runtime/win32/text.h"

namespace rt::win32gui {
namespace {

constexpr wchar_t kProgramWindowClass[] = L"picbatch window";

// Files and folders dropped from the shell, by path in the system's code page.
void TakeDrop(const backend::NativeWindow& window, HDROP drop) {
  std::vector<std::string> paths;
  const UINT count = win32::dll::DragQueryFileW(drop, 0xFFFFFFFFU, nullptr, 0U);
  for (UINT file = 0; file < count; ++file) {
    const UINT length = win32::dll::DragQueryFileW(drop, file, nullptr, 0U);
    std::wstring path(length + 1, L'\0');
    win32::dll::DragQueryFileW(drop, file, path.data(), length + 1);
    path.resize(length);
    paths.push_back(win32::SystemFromWide(path));
  }
  win32::dll::DragFinish(drop);
  core::PathsDropped(*window.description, paths);
}

LRESULT CALLBACK ProgramWindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
  backend::NativeWindow* const window =
      reinterpret_cast<backend::NativeWindow*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (window == nullptr) {
    return ::DefWindowProcW(handle, message, wParam, lParam);
  }
  switch (message) {
    case WM_CLOSE:
      // The core destroys the window, or keeps it when it takes no input now.
      core::CloseRequested(*window->description);
      return 0;
    case WM_DROPFILES:
      TakeDrop(*window, reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_COMMAND:
      ControlCommand(*window, LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_CTLCOLORSTATIC: {
      // Labels: black text straight on the window's face.
      const auto context = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(context, RGB(0, 0, 0));
      ::SetBkMode(context, TRANSPARENT);
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    }
    case WM_CTLCOLORLISTBOX: {
      const auto context = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(context, RGB(0, 0, 0));
      ::SetBkColor(context, RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(::GetStockObject(WHITE_BRUSH));
    }
    default:
      return ::DefWindowProcW(handle, message, wParam, lParam);
  }
}

void RegisterProgramWindowClass(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = ProgramWindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = ::GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kProgramWindowClass;
  // Registering again fails harmlessly: the class outlives a run.
  ::RegisterClassExW(&windowClass);
}

DWORD StyleOf(const WindowDescription& description) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  if (description.captionButtons == CaptionButtons::CloseAndMinimize) {
    style |= WS_MINIMIZEBOX;
  }
  if (!description.fixedFrame) {
    style |= WS_THICKFRAME;
  }
  return style;
}

// The icon resource of that name, at the sizes of the caption and of the taskbar. Shared icons
// are the system's to free.
void SetIcons(HWND window, std::string_view name) {
  if (name.empty()) {
    return;
  }
  const std::wstring resource = win32::ResourceName(name);
  for (const auto& [size, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, {ICON_BIG, SM_CXICON}}) {
    const int pixels = ::GetSystemMetrics(metric);
    const HANDLE icon =
        ::LoadImageW(TheState().instance, resource.c_str(), IMAGE_ICON, pixels, pixels, LR_SHARED);
    ::SendMessageW(window, WM_SETICON, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(icon));
  }
}

void SetFont(HWND window) {
  ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(TheState().font), FALSE);
}

}  // namespace

backend::NativeWindow* WindowOf(HWND handle) {
  const HWND root = handle == nullptr ? nullptr : ::GetAncestor(handle, GA_ROOT);
  for (const auto& window : TheState().windows) {
    if (window->window != nullptr && window->window == root) {
      return window.get();
    }
  }
  return nullptr;
}

}  // namespace rt::win32gui

namespace rt::backend {

using win32gui::Scaled;
using win32gui::TheState;

NativeWindow* MakeWindow(const WindowDescription& description, Point place) {
  win32gui::State& state = TheState();
  win32gui::RegisterProgramWindowClass(state.instance);

  // The controls fill the client area as designed; the frame is the system's own.
  const DWORD style = win32gui::StyleOf(description);
  const DWORD extendedStyle = description.taskbarButton ? WS_EX_APPWINDOW : 0;
  const Size client = ClientSizeOf(description.outerSize);
  RECT outer{0, 0, Scaled(client.width), Scaled(client.height)};
  ::AdjustWindowRectEx(&outer, style, FALSE, extendedStyle);
  // A window without a taskbar button is owned by the runtime's hidden window.
  const HWND owner = description.taskbarButton ? nullptr : state.runtimeWindow;

  auto made = std::make_unique<NativeWindow>();
  made->description = &description;
  const std::wstring title = win32::WideFromUtf8(description.title);
  made->window =
      ::CreateWindowExW(extendedStyle, win32gui::kProgramWindowClass, title.c_str(), style,
                        Scaled(place.left), Scaled(place.top), outer.right - outer.left,
                        outer.bottom - outer.top, owner, nullptr, state.instance, nullptr);
  if (made->window == nullptr) {
    return nullptr;
  }
  win32gui::SetIcons(made->window, description.icon);
  win32gui::SetFont(made->window);
  for (std::size_t index = 0; index < description.controls.size(); ++index) {
    const HWND control = win32gui::MakeControl(*made, index);
    if (control != nullptr) {
      win32gui::SetFont(control);
    }
    made->controls.push_back(control);
  }
  if (description.onPathsDropped != nullptr) {
    win32::dll::DragAcceptFiles(made->window, TRUE);
  }
  // From here on the window's messages reach the core.
  ::SetWindowLongPtrW(made->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made.get()));
  state.windows.push_back(std::move(made));
  return state.windows.back().get();
}

void DestroyNativeWindow(NativeWindow* window) {
  auto& windows = TheState().windows;
  const auto found = std::find_if(windows.begin(), windows.end(),
                                  [&](const auto& made) { return made.get() == window; });
  if (found == windows.end()) {
    return;
  }
  const std::unique_ptr<NativeWindow> destroyed = std::move(*found);
  windows.erase(found);
  // No message of the window reaches the core any more, also those its destruction sends.
  ::SetWindowLongPtrW(destroyed->window, GWLP_USERDATA, 0);
  ::DestroyWindow(destroyed->window);
  if (destroyed->toolbarPictures != nullptr) {
    ::ImageList_Destroy(destroyed->toolbarPictures);
  }
}

void ShowNativeWindow(NativeWindow* window) {
  ::ShowWindow(window->window, SW_SHOW);
  ::SetForegroundWindow(window->window);
  ::SetActiveWindow(window->window);
}

void SetNativeWindowTitle(NativeWindow* window, std::string_view title) {
  const std::wstring caption = win32::WideFromUtf8(title);
  ::SetWindowTextW(window->window, caption.c_str());
}

void EnableNativeWindow(NativeWindow* window, bool enabled) {
  ::EnableWindow(window->window, enabled ? TRUE : FALSE);
}

bool IsNativeWindowActive(const NativeWindow* window) {
  return window->window != nullptr && ::GetActiveWindow() == window->window;
}

}  // namespace rt::backend

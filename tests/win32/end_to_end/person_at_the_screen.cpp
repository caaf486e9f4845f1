/*
 * Drives a separately started program the way a person at the screen would: it starts the program
 * in its own folder with an extended environment, finds its windows by polling, and sends clicks,
 * picks, keys and closes as posted window messages. Every wait goes through Poll with the same
 * patience and returns null when time runs out instead of failing, so callers assert on the
 * handle. Dialog finding and answering use the runtime's own helpers, keyed by the main thread id
 * taken at process creation. The destructor ends a program that is still running, so ExitCode must
 * be asked before the object goes away.
 */
#include "end_to_end/person_at_the_screen.h"

#include <array>
#include <thread>
#include <vector>

#include "runtime/win32/gui/dialog_answers.h"
#include "runtime/win32/gui/state.h"

namespace end_to_end {
namespace {

// Asks `found` again every few milliseconds until it gives a window or patience runs out.
template <typename Look>
HWND Poll(std::chrono::milliseconds patience, Look found) {
  // Checks before each 50 ms sleep, so a window already there is returned at once; zero patience
  // returns null without a single check.
  const auto until = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < until) {
    if (const HWND window = found(); window != nullptr) {
      return window;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return nullptr;
}

// Carries the title in and the found window out through EnumThreadWindows' LPARAM.
struct TitledWindow {
  DWORD thread;
  const std::wstring* title;
  HWND found;
};

// Returning FALSE stops the enumeration at the first visible window with exactly that title;
// hidden windows are skipped.
BOOL CALLBACK TakeTitled(HWND window, LPARAM search) {
  auto& looking = *reinterpret_cast<TitledWindow*>(search);
  if (::IsWindowVisible(window) != FALSE && PersonAtTheScreen::TextOf(window) == *looking.title) {
    looking.found = window;
    return FALSE;
  }
  return TRUE;
}

// The process's environment with `extra` added in front: the first of a name counts.
std::vector<wchar_t> EnvironmentWith(const std::wstring& extra) {
  // The block is entries each ending in L'\0', closed by an empty entry; `extra` must end each of
  // its entries in L'\0' for the join to hold. With own "A=1\0B=2\0\0" and no extra, the block is
  // "A=1\0B=2\0\0\0", and the first empty entry ends it.
  std::vector<wchar_t> block(extra.begin(), extra.end());
  wchar_t* const own = ::GetEnvironmentStringsW();
  const wchar_t* const start = own;
  const wchar_t* end = own;
  while (*end != L'\0') {
    end += std::wcslen(end) + 1;
  }
  block.insert(block.end(), start, end);
  ::FreeEnvironmentStringsW(own);
  block.push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

}  // namespace

PersonAtTheScreen::PersonAtTheScreen(const std::wstring& program,
                                     const std::wstring& extraEnvironment) {
  std::wstring commandLine = L"\"" + program + L"\"";
  // Everything before the last backslash, so C:\t\picbatch.exe runs in C:\t and keeps its
  // config.ini there.
  const std::wstring folder = program.substr(0, program.rfind(L'\\'));
  std::vector<wchar_t> environment = EnvironmentWith(extraEnvironment);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                       CREATE_UNICODE_ENVIRONMENT, environment.data(), folder.c_str(), &startup,
                       &process_) == FALSE) {
    // On failure process_ is zeroed, so the destructor sees a null process handle and does
    // nothing.
    process_ = {};
  }
}

PersonAtTheScreen::~PersonAtTheScreen() {
  if (process_.hProcess == nullptr) {
    return;
  }
  // A program that is still there when the test ends is ended with it.
  if (::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.hProcess, 1);
  }
  ::CloseHandle(process_.hThread);
  ::CloseHandle(process_.hProcess);
}

// Only windows of the program's main thread are searched.
HWND PersonAtTheScreen::WaitForWindow(const std::wstring& title) const {
  return Poll(patience, [&] {
    TitledWindow search{process_.dwThreadId, &title, nullptr};
    ::EnumThreadWindows(process_.dwThreadId, TakeTitled, reinterpret_cast<LPARAM>(&search));
    return search.found;
  });
}

HWND PersonAtTheScreen::WaitForDialog() const {
  return Poll(patience, [&] { return rt::win32gui::FindOpenDialog(process_.dwThreadId); });
}

// Posts the WM_COMMAND the toolbar sends for a button click, with command id kFirstToolbarCommand
// plus `index`; posting returns before the program handles it.
void PersonAtTheScreen::ClickToolbar(HWND mainWindow, int index) const {
  const HWND toolbar = ::FindWindowExW(mainWindow, nullptr, L"ToolbarWindow32", nullptr);
  ::PostMessageW(mainWindow, WM_COMMAND,
                 MAKEWPARAM(rt::win32gui::kFirstToolbarCommand + index, BN_CLICKED),
                 reinterpret_cast<LPARAM>(toolbar));
}

// The selection is set with SendMessage first, so the posted CBN_SELENDOK finds the zero-based
// `item` already selected.
void PersonAtTheScreen::Pick(HWND window, int item) const {
  const HWND dropDown = ::FindWindowExW(window, nullptr, L"ComboBox", nullptr);
  ::SendMessageW(dropDown, CB_SETCURSEL, static_cast<WPARAM>(item), 0);
  ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(dropDown), CBN_SELENDOK),
                 reinterpret_cast<LPARAM>(dropDown));
}

void PersonAtTheScreen::Confirm(HWND dialog, const std::wstring& text) const {
  rt::win32gui::AnswerOpenDialog(dialog, true, text);
  // The dialog is gone once the program took the answer.
  WaitForWindowGone(dialog);
}

void PersonAtTheScreen::Close(HWND window) const {
  ::PostMessageW(window, WM_CLOSE, 0, 0);
}

void PersonAtTheScreen::PressEscape(HWND control) const {
  // lParam holds repeat count 1 and the scan code in bits 16 to 23; key-up also sets bits 30 and
  // 31, previous state down and transition up.
  const UINT scanCode = ::MapVirtualKeyW(VK_ESCAPE, MAPVK_VK_TO_VSC);
  ::PostMessageW(control, WM_KEYDOWN, VK_ESCAPE, static_cast<LPARAM>(1U | (scanCode << 16U)));
  ::PostMessageW(control, WM_KEYUP, VK_ESCAPE,
                 static_cast<LPARAM>(1U | (scanCode << 16U) | (3U << 30U)));
}

// Returns the window itself once it is destroyed, so non-null means gone and null means still
// there when patience ran out.
HWND PersonAtTheScreen::WaitForWindowGone(HWND window) const {
  return Poll(patience, [&] { return ::IsWindow(window) == FALSE ? window : nullptr; });
}

long PersonAtTheScreen::ExitCode() const {
  // -2 when the program does not end within patience, and also when no process was started, as the
  // wait fails on a null handle. Since long is 32 bits on Windows, an exit status of 0xFFFFFFFF
  // reads as -1.
  if (::WaitForSingleObject(process_.hProcess, static_cast<DWORD>(patience.count())) !=
      WAIT_OBJECT_0) {
    return -2;
  }
  DWORD code = 0;
  ::GetExitCodeProcess(process_.hProcess, &code);
  return static_cast<long>(code);
}

std::wstring PersonAtTheScreen::TextOf(HWND window) {
  std::array<wchar_t, 1024> text{};
  // Text longer than 1023 characters is cut; empty text or a failure gives an empty string.
  const int length = ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
  return std::wstring(text.data(), static_cast<std::size_t>(length > 0 ? length : 0));
}

std::wstring PersonAtTheScreen::MessageText(HWND box) {
  constexpr int kMessageTextId = 0xFFFF;  // the static control that shows a box's message
  return TextOf(::GetDlgItem(box, kMessageTextId));
}

}  // namespace end_to_end

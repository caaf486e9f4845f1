#include "runtime/win32/gui/dialog_answers.h"

#include <array>
#include <string>

namespace rt::win32gui {
namespace {

constexpr wchar_t kDialogClass[] = L"#32770";

bool IsClass(HWND window, std::wstring_view name) {
  std::array<wchar_t, 64> found{};
  const int length = ::GetClassNameW(window, found.data(), static_cast<int>(found.size()));
  return std::wstring_view(found.data(), static_cast<std::size_t>(length)) == name;
}

BOOL CALLBACK TakeOpenDialog(HWND window, LPARAM found) {
  if (IsClass(window, kDialogClass) && ::IsWindowVisible(window) != FALSE &&
      ::IsWindowEnabled(window) != FALSE) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

BOOL CALLBACK TakeEditField(HWND window, LPARAM found) {
  if (IsClass(window, L"Edit") && ::IsWindowVisible(window) != FALSE) {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// The field a person types a file or folder name into: the file dialog's name box, or the
// folder chooser's edit field; null for a message box.
HWND NameField(HWND dialog) {
  constexpr int kFileNameBox = 0x47C;   // the file dialog's name combo box (cmb13)
  constexpr int kFileNameEdit = 0x480;  // its older single-line edit (edt1)
  for (const int id : {kFileNameBox, kFileNameEdit}) {
    if (const HWND field = ::GetDlgItem(dialog, id); field != nullptr) {
      return field;
    }
  }
  HWND edit = nullptr;
  ::EnumChildWindows(dialog, TakeEditField, reinterpret_cast<LPARAM>(&edit));
  return edit;
}

}  // namespace

HWND FindOpenDialog(DWORD thread) {
  HWND found = nullptr;
  ::EnumThreadWindows(thread, TakeOpenDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

void AnswerOpenDialog(HWND dialog, bool confirm, std::wstring_view text) {
  if (confirm && !text.empty()) {
    if (const HWND field = NameField(dialog); field != nullptr) {
      const std::wstring typed(text);
      ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    }
  }
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(confirm ? IDOK : IDCANCEL, BN_CLICKED), 0);
}

}  // namespace rt::win32gui

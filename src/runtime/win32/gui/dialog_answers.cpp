#include "runtime/win32/gui/dialog_answers.h"

#include <shlobj.h>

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

// The field a person types a file name into: the file dialog's name box; null for a message
// box.
HWND NameField(HWND dialog) {
  constexpr int kFileNameBox = 0x47C;   // the file dialog's name combo box (cmb13)
  constexpr int kFileNameEdit = 0x480;  // its older single-line edit (edt1)
  for (const int id : {kFileNameBox, kFileNameEdit}) {
    if (const HWND field = ::GetDlgItem(dialog, id); field != nullptr) {
      return field;
    }
  }
  return nullptr;
}

// The folder chooser: a person picks the folder in its tree. The path goes to the dialog in
// memory of the dialog's own process, since the chooser may run in another one.
bool SelectFolderInTree(HWND dialog, std::wstring_view folder) {
  if (::FindWindowExW(dialog, nullptr, L"SysTreeView32", nullptr) == nullptr) {
    return false;
  }
  DWORD processId = 0;
  ::GetWindowThreadProcessId(dialog, &processId);
  const HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
  if (process == nullptr) {
    return false;
  }
  const std::wstring path(folder);
  const std::size_t bytes = (path.size() + 1) * sizeof(wchar_t);
  void* const remote = ::VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
  if (remote != nullptr) {
    if (::WriteProcessMemory(process, remote, path.c_str(), bytes, nullptr) != FALSE) {
      ::SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(remote));
    }
    ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  }
  ::CloseHandle(process);
  return true;
}

}  // namespace

HWND FindOpenDialog(DWORD thread) {
  HWND found = nullptr;
  ::EnumThreadWindows(thread, TakeOpenDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

void AnswerOpenDialog(HWND dialog, bool confirm, std::wstring_view text) {
  if (confirm && !text.empty()) {
    if (SelectFolderInTree(dialog, text)) {
      // The folder's name field follows the tree's selection.
    } else if (const HWND field = NameField(dialog); field != nullptr) {
      const std::wstring typed(text);
      ::SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
    }
  }
  ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(confirm ? IDOK : IDCANCEL, BN_CLICKED), 0);
}

}  // namespace rt::win32gui

// The standard dialogs of Windows: the file dialog, the shell's folder chooser, message boxes.
// Their own loops run while they are open; the core has disabled every window of the program.
#include <windows.h>
// windows.h first: the headers below rely on its types.
#include <commdlg.h>

#include <array>
#include <string>

#include "runtime/win32/dynamic_calls.h"
#include "runtime/win32/gui/dialog_answers.h"
#include "runtime/win32/gui/state.h"
#include "runtime/win32/text.h"

namespace rt::win32gui {
namespace {

// Paths are handed out in the system's code page, at most 259 bytes as the program's buffers
// hold them; a longer one counts as no answer.
constexpr std::size_t kLongestPath = MAX_PATH - 1;

// The program's window that was active when the dialog opened owns it.
HWND Owner() {
  const backend::NativeWindow* const window = WindowOf(::GetActiveWindow());
  return window == nullptr ? nullptr : window->window;
}

backend::DialogResult OpenFile(const backend::DialogRequest& request) {
  std::array<wchar_t, MAX_PATH> fileName{};
  const std::wstring opening = win32::WideFromSystem(request.fileName);
  if (opening.size() < fileName.size()) {
    opening.copy(fileName.data(), opening.size());
  }
  // Its one type names every file and lists every file.
  std::wstring types = win32::WideFromUtf8(request.fileTypeCaption);
  types += L'\0';
  types += L"*.*";
  types += L'\0';
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = Owner();
  dialog.lpstrFilter = types.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = fileName.data();
  dialog.nMaxFile = static_cast<DWORD>(fileName.size());
  dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (::GetOpenFileNameW(&dialog) == FALSE) {
    return {};
  }
  std::string chosen = win32::SystemFromWide(fileName.data());
  if (chosen.empty() || chosen.size() > kLongestPath) {
    return {};
  }
  return {true, std::move(chosen)};
}

backend::DialogResult ChooseFolder(const backend::DialogRequest& request) {
  const std::wstring prompt = win32::WideFromUtf8(request.text);
  std::array<wchar_t, MAX_PATH> displayName{};
  BROWSEINFOW browse{};
  browse.hwndOwner = Owner();
  browse.pszDisplayName = displayName.data();
  browse.lpszTitle = prompt.c_str();
  browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE | BIF_NONEWFOLDERBUTTON;
  LPITEMIDLIST const chosen = win32::dll::SHBrowseForFolderW(&browse);
  if (chosen == nullptr) {
    return {};
  }
  // An item without a file-system path (the Control Panel) gives an empty folder.
  std::array<wchar_t, MAX_PATH> path{};
  std::string folder;
  if (win32::dll::SHGetPathFromIDListW(chosen, path.data()) != FALSE) {
    folder = win32::SystemFromWide(path.data());
  }
  win32::dll::CoTaskMemFree(chosen);
  if (folder.size() > kLongestPath) {
    folder.clear();
  }
  return {true, std::move(folder)};
}

}  // namespace
}  // namespace rt::win32gui

namespace rt::backend {

DialogResult RunDialog(const DialogRequest& request) {
  switch (request.kind) {
    case DialogKind::OpenFile:
      return win32gui::OpenFile(request);
    case DialogKind::FolderChooser:
      return win32gui::ChooseFolder(request);
    case DialogKind::MessageBox:
      break;
  }
  // One OK button, no icon, no owner.
  const std::wstring text = win32::WideFromUtf8(request.text);
  const std::wstring title = win32::WideFromUtf8(request.title);
  ::MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_SETFOREGROUND);
  return {true, {}};
}

void CloseDialog(bool confirm, std::string_view text) {
  if (const HWND dialog = win32gui::FindOpenDialog(::GetCurrentThreadId()); dialog != nullptr) {
    win32gui::AnswerOpenDialog(dialog, confirm, win32::WideFromSystem(text));
  }
}

void ShowFatalReport(std::string_view fault) {
  const std::wstring text = win32::WideFromUtf8(fault);
  ::MessageBoxW(nullptr, text.c_str(), L"picbatch", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace rt::backend

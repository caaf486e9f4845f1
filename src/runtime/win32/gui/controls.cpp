// Controls of the Win32 backend: the list box, the drop-down list, the label and the toolbar,
// the changes the core makes to them, and what the user does with them.
#include <windows.h>
// windows.h first: the headers below rely on its types.
#include <commctrl.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/core/user_input.h"
#include "runtime/win32/gui/state.h"
#include "runtime/win32/text.h"

namespace rt::win32gui {
namespace {

HWND MakeChild(const backend::NativeWindow& window, std::size_t index, const wchar_t* windowClass,
               DWORD style, DWORD extendedStyle, const std::wstring& text, int height) {
  const ControlDescription& description = window.description->controls[index];
  if (description.visible) {
    style |= WS_VISIBLE;
  }
  if (description.tabStop) {
    style |= WS_TABSTOP;
  }
  return ::CreateWindowExW(extendedStyle, windowClass, text.c_str(), WS_CHILD | style,
                           Scaled(description.place.left), Scaled(description.place.top),
                           Scaled(description.size.width), Scaled(height), window.window,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)),
                           TheState().instance, nullptr);
}

// Rows `extra` pixels higher than the control's own (measured with the window's font).
void RaiseRows(HWND control, UINT getHeight, UINT setHeight, WPARAM row, int extra) {
  const LRESULT height = ::SendMessageW(control, getHeight, row, 0);
  if (height > 0 && extra != 0) {
    ::SendMessageW(control, setHeight, row, height + Scaled(extra));
  }
}

HWND MakeListBox(const backend::NativeWindow& window, std::size_t index) {
  const ControlDescription& description = window.description->controls[index];
  // Not rounded to whole rows: the last row may show in part.
  const HWND list =
      MakeChild(window, index, L"LISTBOX", WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                WS_EX_CLIENTEDGE, L"", description.size.height);
  ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(TheState().font), FALSE);
  RaiseRows(list, LB_GETITEMHEIGHT, LB_SETITEMHEIGHT, 0, description.extraRowHeight);
  return list;
}

HWND MakeDropDown(const backend::NativeWindow& window, std::size_t index) {
  const ControlDescription& description = window.description->controls[index];
  // A drop-down list's height is that of the control with its list dropped down.
  const int height = std::max(description.size.height, description.droppedHeight);
  const HWND dropDown =
      MakeChild(window, index, L"COMBOBOX", WS_VSCROLL | CBS_DROPDOWNLIST, 0, L"", height);
  ::SendMessageW(dropDown, WM_SETFONT, reinterpret_cast<WPARAM>(TheState().font), FALSE);
  for (const std::string_view item : description.items) {
    const std::wstring text = win32::WideFromUtf8(item);
    ::SendMessageW(dropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  RaiseRows(dropDown, CB_GETITEMHEIGHT, CB_SETITEMHEIGHT, 0, description.extraRowHeight);
  ::SendMessageW(dropDown, CB_SETCURSEL, static_cast<WPARAM>(description.initialSelection), 0);
  return dropDown;
}

HWND MakeLabel(const backend::NativeWindow& window, std::size_t index) {
  const ControlDescription& description = window.description->controls[index];
  return MakeChild(window, index, L"STATIC", SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX, 0,
                   win32::WideFromUtf8(description.caption), description.size.height);
}

// The picture strip of the toolbar, 32 x 32 pictures side by side in a 32-bit bitmap with
// alpha, from the program's resources.
HIMAGELIST LoadPictureStrip(std::string_view name) {
  const std::wstring resource = win32::ResourceName(name);
  const auto strip = static_cast<HBITMAP>(
      ::LoadImageW(TheState().instance, resource.c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (strip == nullptr) {
    return nullptr;
  }
  BITMAP size{};
  ::GetObjectW(strip, sizeof size, &size);
  constexpr int kPicture = 32;
  const HIMAGELIST pictures =
      ::ImageList_Create(kPicture, kPicture, ILC_COLOR32, size.bmWidth / kPicture, 0);
  ::ImageList_Add(pictures, strip, nullptr);
  ::DeleteObject(strip);
  return pictures;
}

// The toolbar's height follows its buttons, but it never reaches into the control below it (the
// picture list, placed by design): the buttons give up the spare room below their captions.
void KeepAboveTheOtherControls(const backend::NativeWindow& window, std::size_t index,
                               HWND toolbar) {
  int room = Scaled(window.description->outerSize.height);
  for (std::size_t other = 0; other < window.description->controls.size(); ++other) {
    const ControlDescription& control = window.description->controls[other];
    if (other != index && control.visible) {
      room = std::min(room, Scaled(control.place.top));
    }
  }
  RECT shown{};
  ::GetWindowRect(toolbar, &shown);
  const int excess = (shown.bottom - shown.top) - room;
  if (excess <= 0) {
    return;
  }
  const auto button = static_cast<DWORD>(::SendMessageW(toolbar, TB_GETBUTTONSIZE, 0, 0));
  const int height = std::max(0, static_cast<int>(HIWORD(button)) - excess);
  ::SendMessageW(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(LOWORD(button), height));
  ::SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
}

HWND MakeToolbar(backend::NativeWindow& window, std::size_t index) {
  const ControlDescription& description = window.description->controls[index];
  // Along the top edge, as wide as the window, as high as its buttons; flat, captions below
  // the pictures, wrapping when the width does not suffice, no divider, no tool tips.
  const HWND toolbar = ::CreateWindowExW(
      0, TOOLBARCLASSNAMEW, L"",
      WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_WRAPABLE | CCS_TOP | CCS_NODIVIDER, 0, 0, 0, 0,
      window.window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)),
      TheState().instance, nullptr);
  if (toolbar == nullptr) {
    return nullptr;
  }
  ::SendMessageW(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  ::SendMessageW(toolbar, WM_SETFONT, reinterpret_cast<WPARAM>(TheState().font), FALSE);
  ::SendMessageW(toolbar, TB_SETINDENT, 0, 0);
  window.toolbarPictures = LoadPictureStrip(description.pictureStrip);
  ::SendMessageW(toolbar, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(window.toolbarPictures));

  // The captions live until the buttons are added: the toolbar copies them.
  std::vector<std::wstring> captions;
  captions.reserve(description.toolbarEntries.size());
  std::vector<TBBUTTON> buttons;
  for (std::size_t entry = 0; entry < description.toolbarEntries.size(); ++entry) {
    const ToolbarEntry& shown = description.toolbarEntries[entry];
    captions.push_back(win32::WideFromUtf8(shown.caption));
    TBBUTTON button{};
    button.idCommand = kFirstToolbarCommand + static_cast<int>(entry);
    if (shown.separator) {
      button.fsStyle = BTNS_SEP;
    } else {
      button.iBitmap = shown.picture;
      button.fsState = TBSTATE_ENABLED;
      button.fsStyle = BTNS_BUTTON;
      button.iString = reinterpret_cast<INT_PTR>(captions.back().c_str());
    }
    buttons.push_back(button);
  }
  ::SendMessageW(toolbar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
  ::SendMessageW(toolbar, TB_AUTOSIZE, 0, 0);
  KeepAboveTheOtherControls(window, index, toolbar);
  return toolbar;
}

ControlRef RefOf(const backend::NativeWindow& window, std::size_t index) {
  return {window.description, index};
}

}  // namespace

HWND MakeControl(backend::NativeWindow& window, std::size_t index) {
  switch (window.description->controls[index].kind) {
    case ControlKind::ListBox:
      return MakeListBox(window, index);
    case ControlKind::DropDown:
      return MakeDropDown(window, index);
    case ControlKind::Label:
      return MakeLabel(window, index);
    case ControlKind::Toolbar:
      return MakeToolbar(window, index);
    case ControlKind::FileDialog:
      break;  // shown only while it is open
  }
  return nullptr;
}

void ControlCommand(backend::NativeWindow& window, WORD id, WORD code, HWND control) {
  const std::size_t controls = window.description->controls.size();
  if (id >= kFirstToolbarCommand) {
    // Toolbar buttons report through their command id.
    for (std::size_t index = 0; index < controls; ++index) {
      if (window.controls[index] == control &&
          window.description->controls[index].kind == ControlKind::Toolbar) {
        core::ToolbarClicked(RefOf(window, index), id - kFirstToolbarCommand);
        return;
      }
    }
    return;
  }
  if (id < kFirstControlId || id >= kFirstControlId + controls) {
    return;
  }
  const std::size_t index = id - kFirstControlId;
  switch (window.description->controls[index].kind) {
    case ControlKind::ListBox:
      if (code == LBN_SELCHANGE) {
        const auto row = static_cast<int>(::SendMessageW(control, LB_GETCURSEL, 0, 0));
        core::RowSelected(RefOf(window, index), row);
      }
      return;
    case ControlKind::DropDown: {
      // A pick ends with the list closing on an item (the one already selected too); with
      // the list closed, the arrow keys pick as they move.
      const bool dropped = ::SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
      if (code == CBN_SELENDOK || (code == CBN_SELCHANGE && !dropped)) {
        const auto item = static_cast<int>(::SendMessageW(control, CB_GETCURSEL, 0, 0));
        core::ItemPicked(RefOf(window, index), item);
      }
      return;
    }
    default:
      return;
  }
}

void SendDrop(HWND window, const std::vector<std::string>& paths) {
  // What the shell hands a window on a drop: a DROPFILES header, then the wide paths, each
  // ending in a zero, and one zero more.
  std::wstring names;
  for (const std::string& path : paths) {
    names += win32::WideFromSystem(path);
    names += L'\0';
  }
  names += L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  const HGLOBAL block = ::GlobalAlloc(GHND, bytes);
  auto* const header = static_cast<DROPFILES*>(::GlobalLock(block));
  if (header == nullptr) {
    ::GlobalFree(block);
    return;
  }
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<std::uint8_t*>(header) + sizeof(DROPFILES), names.data(),
              names.size() * sizeof(wchar_t));
  ::GlobalUnlock(block);
  // The window's DragFinish frees the block.
  ::SendMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

}  // namespace rt::win32gui

namespace rt::backend {

void ChangeControl(NativeWindow* window, std::size_t control, const ControlChange& change) {
  const HWND handle = window->controls.at(control);
  const bool isList = window->description->controls[control].kind == ControlKind::ListBox;
  switch (change.kind) {
    case ControlChange::Kind::Append: {
      // List entries are paths, in the system's code page.
      const std::wstring text = win32::WideFromSystem(change.text);
      ::SendMessageW(handle, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      return;
    }
    case ControlChange::Kind::Remove:
      ::SendMessageW(handle, LB_DELETESTRING, static_cast<WPARAM>(change.position), 0);
      return;
    case ControlChange::Kind::RemoveAll:
      ::SendMessageW(handle, LB_RESETCONTENT, 0, 0);
      return;
    case ControlChange::Kind::Select:
      ::SendMessageW(handle, isList ? LB_SETCURSEL : CB_SETCURSEL,
                     static_cast<WPARAM>(change.position), 0);
      return;
  }
}

void SimulateInput(NativeWindow* window, const SimulatedInput& input) {
  const HWND control =
      input.control < window->controls.size() ? window->controls[input.control] : nullptr;
  const auto command = [&](int id, WORD code) {
    ::SendMessageW(window->window, WM_COMMAND, MAKEWPARAM(id, code),
                   reinterpret_cast<LPARAM>(control));
  };
  const int controlId = win32gui::kFirstControlId + static_cast<int>(input.control);
  const ControlRef ref{window->description, input.control};
  switch (input.kind) {
    case SimulatedInput::Kind::Close:
      ::SendMessageW(window->window, WM_CLOSE, 0, 0);
      return;
    case SimulatedInput::Kind::Drop:
      win32gui::SendDrop(window->window, input.paths);
      return;
    case SimulatedInput::Kind::ToolbarClick:
      command(win32gui::kFirstToolbarCommand + input.position, BN_CLICKED);
      return;
    case SimulatedInput::Kind::Pick:
      // A window that takes no input keeps its selection, as under a real user's click.
      if (core::TakesInput(ref, ControlKind::DropDown, input.position)) {
        ::SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(input.position), 0);
        command(controlId, CBN_SELENDOK);
      }
      return;
    case SimulatedInput::Kind::SelectRow:
      if (core::TakesInput(ref, ControlKind::ListBox, input.position)) {
        ::SendMessageW(control, LB_SETCURSEL, static_cast<WPARAM>(input.position), 0);
        command(controlId, LBN_SELCHANGE);
      }
      return;
  }
}

}  // namespace rt::backend

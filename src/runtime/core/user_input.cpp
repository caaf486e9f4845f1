// The user's input as the backends deliver it, and what the scripted user may ask of it.
#include "runtime/core/user_input.h"

#include "runtime/core/state.h"

namespace rt::core {
namespace {

// True when `position` indexes one of `count` entries; the sign is tested before the cast, so -1
// (no selection) is refused instead of turning into a huge unsigned value.
bool Inside(int position, std::size_t count) {
  return position >= 0 && static_cast<std::size_t>(position) < count;
}

}  // namespace

bool TakesInput(const WindowDescription& window) {
  const LiveWindow* const live = FindWindow(window);
  return live != nullptr && live->enabled;
}

// FindControl gives null when the window is gone, the index is past its controls or the control is
// of another kind, so a mismatched kind refuses the input too.
bool TakesInput(ControlRef control, ControlKind kind, int position) {
  const LiveControl* const live = FindControl(control, kind);
  if (live == nullptr || !TakesInput(*control.window)) {
    return false;
  }
  // Drop-downs and lists are bounded by their live items, which the program may have changed;
  // toolbar entries come from the description alone.
  if (kind != ControlKind::Toolbar) {
    return Inside(position, live->items.size());
  }
  // Separators cannot be clicked.
  const auto entries = live->description->toolbarEntries;
  return Inside(position, entries.size()) && !entries[static_cast<std::size_t>(position)].separator;
}

backend::NativeWindow* NativeWindowOf(const WindowDescription& window) {
  const LiveWindow* const live = FindWindow(window);
  return live == nullptr ? nullptr : live->native;
}

// An input that is refused here records nothing; the Click is recorded before the handler runs, so
// it comes ahead of whatever the handler records.
void ToolbarClicked(ControlRef toolbar, int entry) {
  if (!TakesInput(toolbar, ControlKind::Toolbar, entry)) {
    return;
  }
  Record(event::Click(entry));
  // Cannot be null: TakesInput has just found this control.
  const ToolbarClickHandler onClick =
      FindControl(toolbar, ControlKind::Toolbar)->description->onToolbarClick;
  if (onClick != nullptr) {
    onClick(entry);
  }
}

void ItemPicked(ControlRef dropDown, int item) {
  if (!TakesInput(dropDown, ControlKind::DropDown, item)) {
    return;
  }
  Record(event::Pick(item));
  LiveControl* const live = FindControl(dropDown, ControlKind::DropDown);
  // The handler reads the new selection: it is taken before the event is raised.
  live->selection = item;
  if (live->description->onItemPicked != nullptr) {
    live->description->onItemPicked();
  }
}

// Lists have no handler here; only the core's selection moves.
void RowSelected(ControlRef list, int row) {
  if (!TakesInput(list, ControlKind::ListBox, row)) {
    return;
  }
  Record(event::Select(row));
  FindControl(list, ControlKind::ListBox)->selection = row;
}

// Unlike the other inputs, a refused drop is still journalled with its count: two paths onto a
// disabled window give "ignored drop 2". An empty list is always refused, even by a window that
// takes input.
void PathsDropped(const WindowDescription& window, const std::vector<std::string>& paths) {
  if (!TakesInput(window) || window.onPathsDropped == nullptr || paths.empty()) {
    Record(event::IgnoredDrop(static_cast<int>(paths.size())));
    return;
  }
  Record(event::Drop(static_cast<int>(paths.size())));
  window.onPathsDropped(paths);
}

// A disabled window, such as one behind a modal window, stays and gives false; destroying the last
// window may post the quit.
bool CloseRequested(const WindowDescription& window) {
  if (!TakesInput(window)) {
    return false;
  }
  DestroyWindow(window);
  return true;
}

}  // namespace rt::core

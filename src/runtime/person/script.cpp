/*
 * Builds the person's script as an ordered list of UserAction records. Each named call fills in
 * the kind and only the fields that kind reads, appends it through Add, and returns the script so
 * that calls can be chained. The list is read back, in the order the calls were made, through
 * Actions.
 */
#include <utility>

#include "runtime/person/person.h"

namespace rt::person {

Script& Script::Add(UserAction action) {
  actions_.push_back(std::move(action));
  return *this;
}

// Zero or a negative count adds nothing; Idle(3) appends three separate Idle actions, each one
// step of its own.
Script& Script::Idle(int steps) {
  for (int step = 0; step < steps; ++step) {
    // A value-initialised UserAction has Kind::Idle from its default member initialiser, so no
    // field needs setting.
    Add({});
  }
  return *this;
}

Script& Script::Close(const WindowDescription& window) {
  return Add({.kind = UserAction::Kind::Close, .window = &window});
}

Script& Script::Do(std::function<void()> handler) {
  return Add({.kind = UserAction::Kind::Do, .handler = std::move(handler)});
}

Script& Script::Look(std::function<void()> handler) {
  return Add({.kind = UserAction::Kind::Look, .handler = std::move(handler)});
}

Script& Script::Fault(std::string fault) {
  return Add({.kind = UserAction::Kind::Fault, .text = std::move(fault)});
}

// The toolbar entry's index goes into `position`, the same field Pick and SelectRow use for an
// item and a row.
Script& Script::Click(ControlRef toolbar, int index) {
  return Add({.kind = UserAction::Kind::Click, .control = toolbar, .position = index});
}

Script& Script::Pick(ControlRef dropDown, int position) {
  return Add({.kind = UserAction::Kind::Pick, .control = dropDown, .position = position});
}

Script& Script::SelectRow(ControlRef list, int position) {
  return Add({.kind = UserAction::Kind::SelectRow, .control = list, .position = position});
}

Script& Script::ChooseFile(std::string path) {
  return Add({.kind = UserAction::Kind::ChooseFile, .text = std::move(path)});
}

Script& Script::ChooseFolder(std::string path) {
  return Add({.kind = UserAction::Kind::ChooseFolder, .text = std::move(path)});
}

Script& Script::Cancel() {
  return Add({.kind = UserAction::Kind::Cancel});
}

Script& Script::CloseMessage() {
  return Add({.kind = UserAction::Kind::CloseMessage});
}

// Only the window's address is kept, so the description has to outlive every run of the script.
Script& Script::Drop(const WindowDescription& window, std::vector<std::string> paths) {
  return Add({.kind = UserAction::Kind::Drop, .window = &window, .paths = std::move(paths)});
}

}  // namespace rt::person

// A top-level window of the program, built from its description.
#pragma once

#include <QDropEvent>
#include <QWidget>

#include "runtime/window_description.h"

namespace rt::qtbackend {

class ProgramWindow : public QWidget {
 public:
  explicit ProgramWindow(const WindowDescription& description);

  // What a drop onto the window does, also for a drop that the scripted user plays.
  void TakeDrop(QDropEvent* event);

 protected:
  // The close button, the system menu, Alt+F4 and Esc all end here; a disabled window, one that
  // a modal window or dialog stands over, stays.
  void closeEvent(QCloseEvent* event) override;
  // Files and folders dragged from a file manager: local ones only, by path.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  const WindowDescription& description_;
};

}  // namespace rt::qtbackend

// Windows of the Qt backend: built from their descriptions, shown, enabled, destroyed.
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QMimeData>
#include <QShortcut>
#include <QUrl>
#include <QWindow>
#include <algorithm>

#include "runtime/core/user_input.h"
#include "runtime/qt/program_window.h"
#include "runtime/qt/state.h"

namespace rt::qtbackend {
namespace {

Qt::WindowFlags FlagsOf(const WindowDescription& description) {
  Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  flags |= description.taskbarButton ? Qt::Window : Qt::Dialog;
  if (description.captionButtons == CaptionButtons::CloseAndMinimize) {
    flags |= Qt::WindowMinimizeButtonHint;
  }
  if (description.fixedFrame) {
    flags |= Qt::MSWindowsFixedSizeDialogHint;
  }
  return flags;
}

// The windows are laid out in pixels for the platform's default GUI font, 9 points at 96 dots an
// inch: 12 pixels. The desktop's font family is kept, its size is not, so that every caption
// fits the place the layout gives it whatever font size the desktop uses. Qt scales the pixels
// by the display's scale factor, and only by that.
QFont FontOf(SystemFont font) {
  constexpr int kDesignPixels = 12;
  QFont chosen = QApplication::font();
  switch (font) {
    case SystemFont::DefaultGui:
      chosen.setPixelSize(kDesignPixels);
      break;
  }
  return chosen;
}

// A window without a taskbar button of its own (the settings window) belongs to the program's
// window that has one: the window manager then keeps it above that window, also when the person
// clicks the window it disables, and leaves it off the taskbar. Without an owner it would belong
// to Qt's hidden helper window, and fall behind. Null when no such window is open.
ProgramWindow* OwnerFor(const WindowDescription& description) {
  if (description.taskbarButton) {
    return nullptr;
  }
  const auto& windows = TheState().windows;
  for (auto made = windows.rbegin(); made != windows.rend(); ++made) {
    if ((*made)->description->taskbarButton && (*made)->widget != nullptr) {
      return (*made)->widget;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> LocalPaths(const QMimeData* dropped) {
  std::vector<std::string> paths;
  if (dropped == nullptr) {
    return paths;
  }
  // Addresses that are no local file (a web page, a file on another machine) are left out.
  for (const QUrl& url : dropped->urls()) {
    if (url.isLocalFile()) {
      paths.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
  }
  return paths;
}

ProgramWindow::ProgramWindow(const WindowDescription& description)
    : QWidget(nullptr, FlagsOf(description)), description_(description) {
  setWindowTitle(ToQString(description.title));
  if (!description.icon.empty()) {
    setWindowIcon(QIcon(":/pictures/" + ToQString(description.icon) + ".png"));
  }
  const Size client = ClientSizeOf(description.outerSize);
  if (description.fixedFrame) {
    setFixedSize(client.width, client.height);
  } else {
    resize(client.width, client.height);
  }
  setFont(FontOf(description.font));  // before the controls are made: they take it over
  // The face is the button face.
  if (description.background != Colour::Inherited) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColourOf(description.background));
    setPalette(colours);
  }
  setAcceptDrops(description.onPathsDropped != nullptr);
  if (description.escCloses) {
    auto* const esc = MakeChild<QShortcut>(this, QKeySequence(Qt::Key_Escape));
    esc->setContext(Qt::WindowShortcut);
    QObject::connect(esc, &QShortcut::activated, this, &QWidget::close);
  }
}

void ProgramWindow::dragEnterEvent(QDragEnterEvent* event) {
  if (!LocalPaths(event->mimeData()).empty()) {
    event->acceptProposedAction();
  }
}

void ProgramWindow::dragMoveEvent(QDragMoveEvent* event) {
  if (!LocalPaths(event->mimeData()).empty()) {
    event->acceptProposedAction();
  }
}

void ProgramWindow::dropEvent(QDropEvent* event) {
  TakeDrop(event);
}

void ProgramWindow::TakeDrop(QDropEvent* event) {
  const std::vector<std::string> paths = LocalPaths(event->mimeData());
  if (paths.empty()) {
    return;
  }
  event->acceptProposedAction();
  core::PathsDropped(description_, paths);
}

void ProgramWindow::closeEvent(QCloseEvent* event) {
  if (core::CloseRequested(description_)) {
    event->accept();
  } else {
    event->ignore();
  }
}

State& TheState() {
  static State state;
  return state;
}

QString ToQString(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToLocalBytes(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

}  // namespace rt::qtbackend

namespace rt::backend {

using qtbackend::TheState;

NativeWindow* MakeWindow(const WindowDescription& description, Point place) {
  auto window = std::make_unique<NativeWindow>();
  window->description = &description;
  // A top-level window has no parent to own it: DestroyNativeWindow deletes it.
  // NOLINTNEXTLINE(cppcoreguidelines-owning-memory)
  window->widget = new qtbackend::ProgramWindow(description);
  for (std::size_t index = 0; index < description.controls.size(); ++index) {
    window->controls.emplace_back(
        qtbackend::MakeControl({&description, index}, description.controls[index], window->widget));
  }
  window->widget->move(place.left, place.top);
  if (qtbackend::ProgramWindow* const owner = qtbackend::OwnerFor(description); owner != nullptr) {
    // Both need their native windows for that; Qt makes them now instead of when first shown.
    owner->winId();
    window->widget->winId();
    window->widget->windowHandle()->setTransientParent(owner->windowHandle());
  }
  TheState().windows.push_back(std::move(window));
  return TheState().windows.back().get();
}

void DestroyNativeWindow(NativeWindow* window) {
  auto& windows = TheState().windows;
  const auto found = std::find_if(windows.begin(), windows.end(),
                                  [&](const auto& made) { return made.get() == window; });
  if (found == windows.end()) {
    return;
  }
  // Qt deletes the widget once control is back in its event loop: this may run inside one of
  // the window's own handlers.
  if (const QPointer<qtbackend::ProgramWindow> widget = (*found)->widget; widget != nullptr) {
    widget->hide();
    widget->deleteLater();
  }
  windows.erase(found);
}

void ShowNativeWindow(NativeWindow* window) {
  window->widget->show();
  window->widget->activateWindow();
}

void SetNativeWindowTitle(NativeWindow* window, std::string_view title) {
  if (window->widget != nullptr) {
    window->widget->setWindowTitle(qtbackend::ToQString(title));
  }
}

void EnableNativeWindow(NativeWindow* window, bool enabled) {
  window->widget->setEnabled(enabled);
}

bool IsNativeWindowActive(const NativeWindow* window) {
  return window->widget != nullptr && QApplication::activeWindow() == window->widget;
}

}  // namespace rt::backend

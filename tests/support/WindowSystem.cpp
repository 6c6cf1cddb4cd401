// Window-system events for tests, through Qt's window-system interface: the entry a platform
// plugin (xcb, offscreen) feeds with what the user did.
#include "tests/support/WindowSystem.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace qvtest {

bool ClickThroughWindow(QWidget& widget, Qt::MouseButton button, QPoint at) {
  QWidget* window = widget.window();
  if (window->windowHandle() == nullptr) return false;
  const QPoint local = at == QPoint(-1, -1) ? widget.rect().center() : at;
  QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, widget.mapTo(window, local));
  return true;
}

// What a platform plugin does when the window manager asks a window to close (on X11 its
// WM_DELETE_WINDOW message): the close is refused while a modal window blocks the window.
bool PressCloseBox(QWidget& window) {
  if (window.windowHandle() == nullptr) return false;
  return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(window.windowHandle());
}

// What the window system reported before (a window just shown that became active) is taken
// first, so that it cannot come after the focus has gone.
void FocusToAnotherProgram() {
  QCoreApplication::processEvents();
  QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(nullptr);
}

}  // namespace qvtest

// What the window system does for the user of a test: clicks and the close box delivered to a
// widget's window the way a real window system delivers them, so that Qt decides, as for a real
// user, whether a modal window blocks them. (QTest's clicks on a widget, QWidget::close and
// QWindow::close go round that decision.)
#pragma once

#include <QPoint>
#include <Qt>

class QWidget;

namespace qvtest {

// A click of `button` at `at` (in `widget`'s coordinates; its centre when not given) on the
// window that holds `widget`. False when that window has no window-system window.
bool ClickThroughWindow(QWidget& widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1));

// The close box in `window`'s title bar; true when the window took the close.
bool PressCloseBox(QWidget& window);

// Another program takes the focus: no window of this program is active any more.
void FocusToAnotherProgram();

}  // namespace qvtest

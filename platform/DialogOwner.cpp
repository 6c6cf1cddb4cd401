// The owner of the program's message boxes and dialogs.
#include "platform/DialogOwner.h"

#include <QApplication>

namespace platform {

QWidget* DialogOwner() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  return QApplication::activeModalWidget();
}

}  // namespace platform

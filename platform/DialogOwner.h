// The window that a message box or a file, folder, print or preview dialog belongs to.
#pragma once

class QWidget;

namespace platform {

// The program's active window; while another program has the focus, the modal dialog that runs,
// so that a box asked then still stands above the program's window and takes its input. Null
// only when the program shows neither.
QWidget* DialogOwner();

}  // namespace platform

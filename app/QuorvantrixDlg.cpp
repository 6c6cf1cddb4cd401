// The main dialog.
#include "app/QuorvantrixDlg.h"

#include <string>

#include "app/ProgramName.h"

CQuorvantrixDlg::CQuorvantrixDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdU16String(std::u16string(qv::kProgramName)));
  resize(800, 600);
}

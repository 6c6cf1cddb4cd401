// The main dialog. For now a placeholder window titled with the program's name; the tabs and
// pages take its place.
#pragma once

#include <QDialog>

class CQuorvantrixDlg : public QDialog {
 public:
  explicit CQuorvantrixDlg(QWidget* parent = nullptr);
};

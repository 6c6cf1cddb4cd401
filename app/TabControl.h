// The main dialog's tab control: each tab only as wide as its picture and label, the active
// label in bold, so that the four pages' tabs fit side by side in the template's tab area.
#pragma once

#include <QTabWidget>

class CTabControl : public QTabWidget {
 public:
  explicit CTabControl(QWidget* parent = nullptr);
};

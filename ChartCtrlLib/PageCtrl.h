// The data view's arrow buttons: a green rounded key with a white arrow, pointing left or right,
// with a bar at its tip for the first and last page; lighter while the mouse is over it.
#pragma once

#include <QPushButton>

class CPageCtrl : public QPushButton {
  Q_OBJECT

 public:
  CPageCtrl(QWidget* parent, int commandId, bool bar, bool mirrored);

  int CommandId() const { return m_commandId; }
  bool IsHovered() const { return m_hover; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool m_bar;
  bool m_mirrored;
  bool m_hover = false;
  int m_commandId;
};

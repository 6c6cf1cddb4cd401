// The image button: a picture whose transparent colour is masked, an optional caption beside it
// and a tooltip (setToolTip). Only the program's GUI code includes this header.
#pragma once

#include <QColor>
#include <QIcon>
#include <QPushButton>
#include <QSize>

class CButtonST : public QPushButton {
 public:
  explicit CButtonST(QWidget* parent = nullptr);

  // The picture: bitmap resource `id` without the pixels of `transparent`. False, and the
  // picture unchanged, when the program has no such bitmap.
  bool SetBitmaps(int id, QColor transparent);
  // Makes the button exactly as large as its picture.
  void SizeToContent();

  QSize sizeHint() const override;

 protected:
  // A button with a caption has a push button's frame; a picture alone stays flat, with the
  // frame only while the mouse is on it or it is pressed, so the picture keeps its whole size.
  // A caption too long for its line wraps onto more lines.
  void paintEvent(QPaintEvent* event) override;

 private:
  QIcon m_picture;
  QSize m_pictureSize;
};

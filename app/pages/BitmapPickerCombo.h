// A drop-down list whose items are pictures: the recorder's language buttons on the settings
// page and the limit-value set tiles on the limit-value sets page.
#pragma once

#include <QComboBox>
#include <QSize>

class QPainter;
class QRect;

namespace platform {
struct Bitmap;
}

class CBitmapPickerCombo : public QComboBox {
 public:
  // What InsertBitmapItem gives when no item was inserted.
  static constexpr int kInsertFailed = -1;

  // How one item is to be drawn.
  struct ItemState {
    bool disabled = false;
    bool selected = false;
    bool focus = false;
  };

  explicit CBitmapPickerCombo(QWidget* parent = nullptr);

  // Inserts an item showing `bitmap` at `index` (-1: at the end). The bitmap is not owned and
  // is drawn as it is at each paint; nullptr gives an item without a picture, which leaves the
  // item size as it was. The new item's index, or kInsertFailed for an index beyond the end.
  // Items are added only here: the combo box's own text insertions add nothing.
  int InsertBitmapItem(int index, const platform::Bitmap* bitmap);
  // The bitmap of item `index`; nullptr for an item without a picture or no such item.
  const platform::Bitmap* ItemBitmap(int index) const;

  // The largest picture inserted so far (0 while there is none).
  int ItemWidth() const { return m_itemWidth; }
  int ItemHeight() const { return m_itemHeight; }
  // An item of the drop-down list, and the selection field inside the frame: 2 pixels wider
  // and 6 pixels higher than the largest picture.
  QSize ItemBoxSize() const { return {m_itemWidth + 2, m_itemHeight + 6}; }

  // One item: a disabled one is its picture alone; otherwise the rectangle is filled with the
  // highlight colour (selected) or the window colour and the picture drawn centred on it, and
  // a dotted focus frame drawn on its edge when it has the focus.
  static void DrawItem(QPainter& painter, const QRect& rect, const platform::Bitmap* bitmap, ItemState state,
                       const QWidget& widget);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  class PictureModel;
  class PictureDelegate;

  PictureModel* m_pictures;
  int m_itemWidth = 0;
  int m_itemHeight = 0;
};

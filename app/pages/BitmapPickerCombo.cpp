// The picture combo box: a list model of bitmap pointers that refuses the combo box's own text
// insertions, one drawing routine for the list's items and the selection field.
#include "app/pages/BitmapPickerCombo.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QPainter>
#include <QPen>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/ResourcePixmaps.h"
#include "recorder/ImageDef.h"

// The items' bitmaps. It has no insertRows, so the combo box's own addItem and insertItem,
// which insert through it, add nothing.
class CBitmapPickerCombo::PictureModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : Rows(); }

  // Every item's text is empty.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= Rows() || role != Qt::DisplayRole) return {};
    return QString();
  }

  bool removeRows(int row, int count, const QModelIndex& parent) override {
    if (parent.isValid() || row < 0 || count <= 0 || row + count > Rows()) return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_bitmaps.erase(m_bitmaps.begin() + row, m_bitmaps.begin() + row + count);
    endRemoveRows();
    return true;
  }

  void Insert(int row, const platform::Bitmap* bitmap) {
    beginInsertRows({}, row, row);
    m_bitmaps.insert(m_bitmaps.begin() + row, bitmap);
    endInsertRows();
  }

  const platform::Bitmap* At(int row) const { return row >= 0 && row < Rows() ? m_bitmaps[static_cast<std::size_t>(row)] : nullptr; }
  int Rows() const { return static_cast<int>(m_bitmaps.size()); }

 private:
  std::vector<const platform::Bitmap*> m_bitmaps;
};

// The drop-down list's items.
class CBitmapPickerCombo::PictureDelegate : public QAbstractItemDelegate {
 public:
  explicit PictureDelegate(CBitmapPickerCombo& combo) : QAbstractItemDelegate(&combo), m_combo(combo) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const ItemState state{!option.state.testFlag(QStyle::State_Enabled), option.state.testFlag(QStyle::State_Selected),
                          option.state.testFlag(QStyle::State_HasFocus)};
    const QWidget* view = option.widget != nullptr ? option.widget : &m_combo;
    DrawItem(*painter, option.rect, m_combo.ItemBitmap(index.row()), state, *view);
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return m_combo.ItemBoxSize(); }

 private:
  CBitmapPickerCombo& m_combo;
};

CBitmapPickerCombo::CBitmapPickerCombo(QWidget* parent) : QComboBox(parent), m_pictures(new PictureModel(this)) {
  setModel(m_pictures);
  setItemDelegate(new PictureDelegate(*this));
}

int CBitmapPickerCombo::InsertBitmapItem(int index, const platform::Bitmap* bitmap) {
  const int rows = m_pictures->Rows();
  if (index < -1 || index > rows) return kInsertFailed;
  const int row = index == -1 ? rows : index;
  m_pictures->Insert(row, bitmap);
  if (bitmap != nullptr && !bitmap->IsNull()) {
    m_itemWidth = std::max(m_itemWidth, bitmap->width);
    m_itemHeight = std::max(m_itemHeight, bitmap->height);
  }
  updateGeometry();
  return row;
}

const platform::Bitmap* CBitmapPickerCombo::ItemBitmap(int index) const { return m_pictures->At(index); }

void CBitmapPickerCombo::DrawItem(QPainter& painter, const QRect& rect, const platform::Bitmap* bitmap, ItemState state,
                                  const QWidget& widget) {
  const QPalette& palette = widget.palette();
  if (!state.disabled) painter.fillRect(rect, palette.color(state.selected ? QPalette::Highlight : QPalette::Base));
  if (bitmap != nullptr && !bitmap->IsNull()) {
    // Centred with the integer halves of the rectangle (right edge exclusive) and the picture.
    // The pictures are display images decoded without a background: their see-through areas
    // are pure white, which no recorder pixel gives, and show the item's colour.
    const int x = rect.left() + rect.width() / 2 - bitmap->width / 2;
    const int y = rect.top() + rect.height() / 2 - bitmap->height / 2;
    painter.drawImage(x, y, platform::MaskedBitmapImage(*bitmap, QColor::fromRgb(kImageWhite)));
  }
  if (!state.disabled && state.focus) {
    // A dotted frame of every other pixel on the item's edge, in the colour of its text.
    QPen dots(palette.color(state.selected ? QPalette::HighlightedText : QPalette::Text), 1);
    dots.setDashPattern({1.0, 1.0});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(dots);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
  }
}

// Until it has a picture, as large as a combo box of text.
QSize CBitmapPickerCombo::sizeHint() const {
  if (m_itemHeight == 0) return QComboBox::sizeHint();
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()->sizeFromContents(QStyle::CT_ComboBox, &option, ItemBoxSize(), this);
}

QSize CBitmapPickerCombo::minimumSizeHint() const { return sizeHint(); }

// The frame and the arrow as the style draws them; the selection field shows the current item,
// selected while the combo box has the focus.
void CBitmapPickerCombo::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText.clear();
  option.currentIcon = QIcon();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  DrawItem(painter, field, ItemBitmap(currentIndex()), {!isEnabled(), hasFocus(), hasFocus()}, *this);
}

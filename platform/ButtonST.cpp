// The image button on Qt Widgets, drawn by itself: the style's frame, the picture (greyed when
// disabled, shifted by a pixel while pressed) and the caption in the space to its right.
#include "platform/ButtonST.h"

#include <QPaintEvent>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "platform/ResourcePixmaps.h"

namespace {

// Gap in pixels around the picture and the caption; sizeHint adds four of them across and two
// down, while paintEvent places the picture and caption using three across.
constexpr int kMargin = 4;

}  // namespace

// Hover makes Qt repaint when the mouse enters or leaves, which paintEvent needs because a flat
// picture-only button shows its frame only while underMouse() is true.
CButtonST::CButtonST(QWidget* parent) : QPushButton(parent) { setAttribute(Qt::WA_Hover); }

bool CButtonST::SetBitmaps(int id, QColor transparent) {
  const QPixmap picture = platform::MaskedBitmap(id, transparent);
  // Returning before any member is touched keeps the previous picture and size when the bitmap is
  // missing.
  if (picture.isNull()) return false;
  // Held as an icon so that paintEvent can ask for the greyed Disabled rendering of the same
  // picture.
  m_picture = QIcon(picture);
  m_pictureSize = picture.size();
  // sizeHint depends on m_pictureSize, so layouts must be told it changed.
  updateGeometry();
  update();
  return true;
}

void CButtonST::SizeToContent() {
  // Before any successful SetBitmaps the size is invalid and the button keeps its size.
  if (m_pictureSize.isValid()) resize(m_pictureSize);
}

QSize CButtonST::sizeHint() const {
  if (text().isEmpty()) return m_pictureSize.isValid() ? m_pictureSize : QPushButton::sizeHint();
  const QSize caption = fontMetrics().size(Qt::TextShowMnemonic, text());
  // Example: a 16×16 picture and a 40×14 caption give 12 + 16 + 40 + 4 = 72 wide and 8 + 16 = 24
  // high.
  return {3 * kMargin + m_pictureSize.width() + caption.width() + kMargin, 2 * kMargin + std::max(m_pictureSize.height(), caption.height())};
}

void CButtonST::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  if (!text().isEmpty() || underMouse() || isDown()) {
    // Clearing Flat forces the bevel to be drawn even when the button was made flat.
    option.features &= ~QStyleOptionButton::Flat;
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
  }
  const QPoint pressed = isDown() ? QPoint(1, 1) : QPoint(0, 0);
  const QPixmap picture = m_picture.pixmap(m_pictureSize, isEnabled() ? QIcon::Normal : QIcon::Disabled);
  if (text().isEmpty()) {
    // Example: a 32-pixel-wide button with a 16-pixel picture puts it at x = 8, then one pixel
    // right and down while pressed.
    const QPoint centred((width() - m_pictureSize.width()) / 2, (height() - m_pictureSize.height()) / 2);
    painter.drawPixmap(centred + pressed, picture);
  } else {
    // Without a picture the caption starts at kMargin rather than two margins in.
    const int pictureLeft = m_pictureSize.isValid() ? kMargin : 0;
    painter.drawPixmap(QPoint(pictureLeft, (height() - m_pictureSize.height()) / 2) + pressed, picture);
    const int captionLeft = pictureLeft + m_pictureSize.width() + kMargin;
    const QRect caption = QRect(captionLeft, kMargin, width() - captionLeft - kMargin, height() - 2 * kMargin).translated(pressed);
    painter.drawItemText(caption, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, palette(), isEnabled(), text(), QPalette::ButtonText);
  }
  // The focus frame appears only once focus has moved by keyboard, not after a mouse click.
  if ((option.state & QStyle::State_HasFocus) != 0 && (option.state & QStyle::State_KeyboardFocusChange) != 0) {
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }
}

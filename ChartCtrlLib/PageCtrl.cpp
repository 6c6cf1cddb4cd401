// Painting and hover of the data view's arrow buttons, in pixels.
#include "ChartCtrlLib/PageCtrl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "ChartCtrlLib/DataLabel.h"
#include "ChartCtrlLib/PaintStyle.h"

namespace {

// The ARGB values below go through ToQColor. The key colour fills the whole button as a rim, and
// one of the three state colours fills the inset face.
constexpr std::uint32_t kKeyColor = 0xFF000000u;
constexpr std::uint32_t kHoverColor = 0xFF00AC00u;
constexpr std::uint32_t kEnabledColor = 0xFF008000u;
constexpr std::uint32_t kDisabledColor = 0xFFD3D3D3u;
constexpr std::uint32_t kArrowColor = 0xFFFFFFFFu;

// Fills the path that AddRoundedRectToPath builds for `rect`; only the fill is drawn, so the
// painter's pen has no effect here.
void FillRounded(QPainter& graphics, const QRectF& rect, std::uint32_t color) {
  QPainterPath path;
  AddRoundedRectToPath(path, rect, 2.0f, true);
  graphics.fillPath(path, ToQColor(color));
}

}  // namespace

// Mouse tracking lets mouseMoveEvent arrive without a pressed button, which is what sets the hover
// state. No focus and no auto-default keep the key from taking the keyboard or the Enter key.
CPageCtrl::CPageCtrl(QWidget* parent, int commandId, bool bar, bool mirrored)
    : QPushButton(parent), m_bar(bar), m_mirrored(mirrored), m_commandId(commandId) {
  setMouseTracking(true);
  setAutoDefault(false);
  setFocusPolicy(Qt::NoFocus);
}

void CPageCtrl::paintEvent(QPaintEvent*) {
  QPainter graphics(this);
  graphics.setRenderHint(QPainter::Antialiasing);
  const QRectF key(rect());
  FillRounded(graphics, key, kKeyColor);
  // Insets 4 pixels on each side, leaving a 4-pixel rim: a 30×30 button gets a 22×22 face at (4,
  // 4).
  const QRectF inner = key.adjusted(4, 4, -4, -4);
  // Disabled wins over hover.
  FillRounded(graphics, inner, !isEnabled() ? kDisabledColor : m_hover ? kHoverColor : kEnabledColor);
  // The outline lies inside the inner key, as an inset pen of width 2 draws it.
  QPainterPath outline;
  AddRoundedRectToPath(outline, inner.adjusted(1, 1, -1, -1), 2.0f, true);
  graphics.strokePath(outline, MakePen(kArrowColor, 2.0f, 0));
  // Turning 180° about the face's centre makes the left-pointing arrow point right and moves its
  // bar to the right end. The symmetric outline is drawn before this, so it is unaffected.
  if (m_mirrored) {
    graphics.translate(inner.center());
    graphics.rotate(180.0);
    graphics.translate(-inner.center());
  }
  graphics.setPen(MakePen(kArrowColor, 3.0f, 0));
  // The tip sits 4 pixels in from the left, at half height. The wings reach 0.4 of the height to
  // the right: a face 22 high gives wings 8.8 long.
  const QPointF tip(inner.x() + 4, inner.y() + inner.height() / 2);
  const qreal wing = 0.4 * inner.height();
  graphics.drawLine(tip, QPointF(inner.x() + inner.width() - 4, tip.y()));
  graphics.drawLine(tip, QPointF(tip.x() + wing, inner.y() + 3));
  graphics.drawLine(tip, QPointF(tip.x() + wing, inner.y() + inner.height() - 4));
  if (m_bar) graphics.drawLine(QPointF(tip.x(), inner.y() + 2), QPointF(tip.x(), inner.y() + inner.height() - 2));
}

// Repaints only when the hover state changes. The base call keeps QPushButton's own mouse
// handling.
void CPageCtrl::mouseMoveEvent(QMouseEvent* event) {
  if (!m_hover) {
    m_hover = true;
    repaint();
  }
  QPushButton::mouseMoveEvent(event);
}

void CPageCtrl::leaveEvent(QEvent* event) {
  if (m_hover) {
    m_hover = false;
    repaint();
  }
  QPushButton::leaveEvent(event);
}

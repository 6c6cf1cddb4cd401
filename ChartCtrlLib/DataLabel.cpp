// Layout, placement and painting of the tracking label and the legend.
#include "ChartCtrlLib/DataLabel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cfloat>

#include "ChartCtrlLib/PaintStyle.h"
#include "platform/QtText.h"

namespace {

constexpr int kBorder = 1;  // the box's frame on each side, added to the measured size

// QRect takes an origin and a size, so width and height come from RectI's Width and Height, not
// from its right and bottom.
QRect ToQRect(const RectI& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// The longest text of each column by character count; later texts win only when longer.
struct Longest {
  std::u16string first, second, third;
};

// Columns are sized from these texts only, so the widest column is picked by character count, not
// by drawn width; on a tie the entry with the lower id is kept.
Longest LongestTexts(const LabelEntries& entries) {
  Longest l;
  for (const auto& [id, e] : entries) {
    if (e.first.size() > l.first.size()) l.first = e.first;
    if (e.second.size() > l.second.size()) l.second = e.second;
    if (e.third.size() > l.third.size()) l.third = e.third;
  }
  return l;
}

}  // namespace

// Mouse events pass to the widget beneath and showing takes no focus, so the chart under the box
// keeps its input.
CDataWnd::CDataWnd(std::uint32_t fillColor, std::uint32_t borderColor)
    : m_fillColor(fillColor), m_borderColor(borderColor) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
}

RectI CDataWnd::CalcSize() {
  if (m_entries.empty()) return RectI{};
  const Longest longest = LongestTexts(m_entries);
  const QFontMetricsF metrics(ChartFont(m_fontSize, m_fontName));
  // Each box starts where the previous one ends and is its text's advance plus m_gap wide; every
  // row is one font line high.
  auto measure = [&](const std::u16string& text, qreal x) {
    return QRectF(x, 0, metrics.horizontalAdvance(platform::ToQString(text)) + m_gap, metrics.height());
  };
  m_firstBox = measure(longest.first, m_textStart);
  qreal right = m_firstBox.right();
  // Legend entries carry only a name, so the legend has one column; when no entry has both texts,
  // the second and third boxes keep their earlier values.
  if (!longest.second.empty() && !longest.third.empty()) {
    m_secondBox = measure(longest.second, right);
    m_thirdBox = measure(longest.third, m_secondBox.right());
    right = m_thirdBox.right();
  }
  m_rowRect = QRectF(0, 0, right, m_firstBox.height());
  // The extra m_gap is the top margin DrawEntries leaves before the first row: three rows of 12
  // give 39, before the frame pixels are added.
  const qreal height = m_rowRect.height() * static_cast<qreal>(m_entries.size()) + m_gap;
  RectI size = RectFToPixels(RectF{0, 0, static_cast<float>(right), static_cast<float>(height)});
  size.right += 2 * kBorder;
  size.bottom += 2 * kBorder;
  return size;
}

// In an 800-wide container a 120 by 40 box gets {674, 6, 794, 46}.
RectI CDataWnd::PlaceLegend(const QWidget& container, const RectI& size) {
  const int right = container.width() - 6;
  return RectI{right - size.Width(), 6, right, 6 + size.Height()};
}

// Beside the line at x on the side with more room, 6 pixels above the bottom edge; pushed back
// inside the client area when it would stick out.
RectI CDataWnd::PlaceLabel(const QWidget& container, const RectI& size, int x) {
  const int w = size.Width();
  const int h = size.Height();
  const int cw = container.width();
  const int ch = container.height();
  // Only the horizontal position differs between the two sides; the height test is the same for
  // both.
  auto inside = [&](const RectI& r) { return r.left >= 0 && r.right <= cw && h <= ch; };
  RectI r;
  if (x < cw / 2) {
    r.left = x + 6;
    r.right = x + 6 + w;
    if (!inside(r)) {
      // With cw 800, x 380 and w 500, the box would span 386..886, so it moves to 299..799.
      r.right = cw - 1;
      r.left = r.right - w;
    }
  } else {
    r.right = x - 6;
    r.left = x - 6 - w;
    if (!inside(r)) {
      // With cw 800, x 500 and w 600, the box would span -106..494, so it moves to 1..601.
      r.left = 1;
      r.right = r.left + w;
    }
  }
  r.top = ch - h - 6;
  r.bottom = ch - 6;
  return r;
}

bool CDataWnd::CreateDataWnd(QWidget* container, bool tracking, int x, int /*y*/) {
  if (m_entries.empty() || container == nullptr) return false;
  // The parent is set once; later calls only lay the box out again.
  if (!m_created) {
    setParent(container);
    m_created = true;
  }
  m_tracking = tracking;
  m_sizeRect = CalcSize();
  m_placementRect =
      tracking ? PlaceLabel(*container, m_sizeRect, x) : PlaceLegend(*container, m_sizeRect);
  return true;
}

bool CDataWnd::ShowDataWnd() {
  if (!m_created) return false;
  if (m_entries.empty()) {
    hide();
    return true;
  }
  // raise keeps the box above the container's other children; update repaints new texts even when
  // the geometry is unchanged.
  setGeometry(ToQRect(m_placementRect));
  raise();
  show();
  update();
  return true;
}

bool CDataWnd::UpdateDataWnd(const LabelEntries& source, int x, int /*y*/) {
  if (!m_created) return false;
  if (source.empty()) {
    hide();
    return false;
  }
  // Callers may pass m_entries itself; the copy is skipped then.
  if (&source != &m_entries) m_entries = source;
  m_sizeRect = CalcSize();
  if (parentWidget() != nullptr) m_placementRect = PlaceLabel(*parentWidget(), m_sizeRect, x);
  return ShowDataWnd();
}

void CDataWnd::paintEvent(QPaintEvent*) {
  QPainter graphics(this);
  graphics.setRenderHint(QPainter::Antialiasing);
  // One pixel short in each direction, so the 1-pixel frame on the right and bottom is not cut
  // off.
  const QRectF box(0, 0, width() - 1, height() - 1);
  QPainterPath path;
  AddRoundedRectToPath(path, box, 2.0f, true);
  graphics.fillPath(path, ToQColor(m_fillColor));
  graphics.strokePath(path, MakePen(m_borderColor, 1.0f, 0));
  DrawEntries(graphics);
}

void CDataWnd::DrawEntries(QPainter& graphics) {
  // A row without size (nothing measured yet) has nothing to show.
  if (m_entries.empty() || m_rowRect.width() <= FLT_EPSILON || m_rowRect.height() <= FLT_EPSILON) {
    return;
  }
  const QFont font = ChartFont(m_fontSize, m_fontName);
  graphics.setRenderHint(QPainter::TextAntialiasing);
  // Each DrawEntry returns its row height, which moves the next row down.
  QRectF row = m_rowRect.translated(0, m_gap);
  for (const auto& [id, entry] : m_entries) row.translate(0, DrawEntry(font, graphics, entry, row));
}

float CDataWnd::DrawEntry(const QFont& font, QPainter& graphics, const LabelEntry& entry,
                          const QRectF& row) {
  // The line sample is centred in the row and, with the defaults, runs from 3 to 23 pixels, ahead
  // of the text at 26.
  const qreal y = row.y() + row.height() * 0.5;
  graphics.setPen(MakePen(entry.color, entry.penWidth, entry.dashStyle));
  graphics.drawLine(QPointF(row.x() + m_gap, y), QPointF(row.x() + m_gap + m_lineLength, y));
  graphics.setFont(font);
  graphics.setPen(ToQColor(entry.color));
  // A zero-size rect with TextDontClip puts the text's top-left corner at the column's x without
  // cutting the text.
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip;
  auto draw = [&](const QRectF& box, const std::u16string& text) {
    if (!text.empty()) graphics.drawText(QRectF(box.x(), row.y(), 0, 0), flags, platform::ToQString(text));
  };
  draw(m_firstBox, entry.first);
  draw(m_thirdBox, entry.third);
  draw(m_secondBox, entry.second);
  return static_cast<float>(row.height());
}

void AddRoundedRectToPath(QPainterPath& path, const QRectF& rect, float radius, bool reset) {
  if (reset) path.clear();
  // d is the corner diameter; the outline starts at the left end of the top-left arc and goes
  // clockwise on screen, each arc sweeping -90 degrees.
  const qreal d = 2.0 * radius;
  const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
  path.arcMoveTo(QRectF(l, t, d, d), 180);
  path.arcTo(QRectF(l, t, d, d), 180, -90);
  path.lineTo(r - radius, t);
  path.arcTo(QRectF(r - d, t, d, d), 90, -90);
  path.lineTo(r, b - radius);
  path.arcTo(QRectF(r - d, b - d, d, d), 0, -90);
  path.lineTo(l + radius, b);
  path.arcTo(QRectF(l, b - d, d, d), 270, -90);
  path.closeSubpath();
}

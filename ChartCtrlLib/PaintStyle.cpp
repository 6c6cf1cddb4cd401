// Qt pens, colours and fonts for the chart's drawing.
#include "ChartCtrlLib/PaintStyle.h"

#include <QList>
#include <QPainter>

#include "ChartCtrlLib/Chart.h"

QColor ToQColor(std::uint32_t argb) { return QColor::fromRgba(argb); }

QRectF ToQRectF(const RectF& rect) { return QRectF(rect.x, rect.y, rect.width, rect.height); }

// Keeps the RGB and replaces the alpha: 0xFF123456 gives 0x40123456.
std::uint32_t FaintColor(std::uint32_t argb) { return (argb & 0x00FFFFFFu) | 0x40000000u; }

// Qt measures dash-pattern entries in pen widths. Each pattern has an even count of entries (dash,
// gap). Solid and unknown styles give an empty list.
static QList<qreal> DashPattern(int dashStyle) {
  switch (dashStyle) {
    case DashStyleDash:
      return {3, 1};
    case DashStyleDot:
      return {1, 1};
    case DashStyleDashDot:
      return {3, 1, 1, 1};
    case DashStyleDashDotDot:
      return {3, 1, 1, 1, 1, 1};
    default:
      return {};
  }
}

QPen MakePen(std::uint32_t argb, float width, int dashStyle) {
  QPen pen(ToQColor(argb), width, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin);
  const QList<qreal> pattern = DashPattern(dashStyle);
  // An empty pattern leaves the pen's SolidLine style untouched.
  if (!pattern.isEmpty()) pen.setDashPattern(pattern);
  return pen;
}

QPen HairlineOr(QPen pen, const QPainter& graphics) {
  // Only an exact width of 1 under an identity transform turns cosmetic, so scaled output keeps
  // its scaled widths.
  if (pen.widthF() == 1.0 && graphics.transform().isIdentity()) pen.setCosmetic(true);
  return pen;
}

QFont ChartFont(double pointSize, const QString& family) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(pointSize);
  font.setBold(true);
  return font;
}

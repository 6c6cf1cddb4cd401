// Point sizes divided by the painter's scale, measured on the painter's device.
#include "ChartCtrlLib/DocumentFont.h"

#include <QPainter>
#include <cmath>

#include "ChartCtrlLib/PaintStyle.h"

QFont DocumentFont(const QPainter& graphics, double points, bool bold) {
  const QTransform t = graphics.combinedTransform();
  const double scale = std::sqrt(std::fabs(t.m11() * t.m22() - t.m12() * t.m21()));
  QFont font = ChartFont(scale > 0.0 ? points / scale : points);
  font.setBold(bold);
  return font;
}

QFontMetricsF DocumentMetrics(const QPainter& graphics, const QFont& font) {
  return QFontMetricsF(font, graphics.device());
}

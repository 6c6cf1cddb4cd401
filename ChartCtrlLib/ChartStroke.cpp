// The stroke of one curve: its line (thinned per pixel column when dense), the selection
// highlight and the point markers.
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include "ChartCtrlLib/Chart.h"
#include "ChartCtrlLib/CurveDecimation.h"
#include "ChartCtrlLib/PaintStyle.h"
#include "ChartCtrlLib/Util.h"

static QPointF ToQt(const PointF& p) { return QPointF(p.x, p.y); }

// Cardinal spline through the points as cubic Bezier segments; tension 0 gives straight lines.
static QPainterPath CardinalSpline(const std::vector<PointF>& pts, float tension) {
  QPainterPath path(ToQt(pts.front()));
  const double k = tension / 3.0;
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const QPointF prev = ToQt(pts[i == 0 ? 0 : i - 1]);
    const QPointF p0 = ToQt(pts[i]);
    const QPointF p1 = ToQt(pts[i + 1]);
    const QPointF next = ToQt(pts[i + 2 < n ? i + 2 : n - 1]);
    path.cubicTo(p0 + k * (p1 - prev), p1 - k * (next - p0), p1);
  }
  return path;
}

static void StrokeLine(QPainter& g, const std::vector<PointF>& pts, float tension, const QPen& pen) {
  g.setPen(pen);
  g.setBrush(Qt::NoBrush);
  if (tension != 0.0f) {
    g.drawPath(CardinalSpline(pts, tension));
    return;
  }
  std::vector<PointF> kept;
  const std::vector<PointF>* line = &pts;
  if (IsDenserThanPixels(pts)) {
    DecimateByColumn(pts, kept);
    line = &kept;
  }
  std::vector<QPointF> qt(line->size());
  for (std::size_t i = 0; i < line->size(); ++i) qt[i] = ToQt((*line)[i]);
  g.drawPolyline(qt.data(), static_cast<int>(qt.size()));
}

bool CChart::DrawCurve(const std::vector<PointT<double>>& points, float tension,
                       const ChartTransform& transform, QPainterPath& path, QPainter& graphics,
                       float scale, double startX, double endX) const {
  std::vector<PointF> screen;
  if (!ConvertToScreen(points, screen, transform, true, startX, endX)) return false;
  // A curve with only two points in view is drawn faint.
  const std::uint32_t color = screen.size() == 2 ? FaintColor(m_color) : m_color;
  QPen pen = MakePen(color, scale * m_penWidth, m_dashStyle);
  StrokeLine(graphics, screen, tension, pen);
  if (m_selected && scale == 1.0f) {
    StrokeLine(graphics, screen, tension,
               MakePen(FaintColor(m_color), (m_penWidth + 6.0f) * scale, DashStyleSolid));
  }
  if (m_showPoints) {
    const float d = 6.0f * scale;
    if (FindCrowdedPair(screen.begin(), screen.end(), d) == screen.end()) {
      for (const PointF& p : screen) {
        const RectF r = RectFFromCentre(p.x, p.y, d, d);
        path.addEllipse(r.x, r.y, r.width, r.height);
      }
    }
    if (!path.isEmpty()) {
      pen.setWidthF(scale);
      pen.setStyle(Qt::SolidLine);
      graphics.strokePath(path, pen);
      path.clear();
    }
  }
  return true;
}

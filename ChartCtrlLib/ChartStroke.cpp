// The stroke of one curve: its line (as per-column spans when dense), the selection
// highlight and the point markers.
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <algorithm>
#include <cmath>

#include "ChartCtrlLib/Chart.h"
#include "ChartCtrlLib/CurveBand.h"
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

static void StrokeLine(QPainter& g, const std::vector<PointF>& pts, float tension,
                       const QPen& pen) {
  g.setPen(pen);
  g.setBrush(Qt::NoBrush);
  if (tension != 0.0f) {
    g.drawPath(CardinalSpline(pts, tension));
    return;
  }
  // Per-column spans and single segments would each restart a dash pattern.
  const bool solid = pen.style() == Qt::SolidLine;
  if (solid && IsDenserThanPixels(pts)) {
    thread_local std::vector<PointF> kept;
    DecimateByColumn(pts, kept);
    const QRectF area = g.hasClipping() ? g.clipBoundingRect() : QRectF(g.window());
    const int first =
        static_cast<int>(std::max<double>(std::floor(area.left()), std::floor(kept.front().x)));
    const int last =
        static_cast<int>(std::min<double>(std::ceil(area.right()), std::floor(kept.back().x)));
    thread_local ColumnSpans spans;
    MakeColumnSpans(kept, static_cast<float>(pen.widthF() / 2), first, last, spans);
    DrawColumnSpans(g, spans, pen.color());
    return;
  }
  if (pen.color().alpha() < 255 || !solid) {
    // A translucent or dashed line is stroked as one outline: its joins are not blended twice
    // and its dashes run on from segment to segment.
    std::vector<QPointF> qt(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) qt[i] = ToQt(pts[i]);
    g.drawPolyline(qt.data(), static_cast<int>(qt.size()));
    return;
  }
  // Opaque lines go segment by segment, far cheaper than one self-crossing outline; square caps
  // close the joins.
  std::vector<QLineF> segments(pts.size() - 1);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i)
    segments[i] = QLineF(ToQt(pts[i]), ToQt(pts[i + 1]));
  QPen segmentPen = pen;
  segmentPen.setCapStyle(Qt::SquareCap);
  g.setPen(segmentPen);
  g.drawLines(segments.data(), static_cast<int>(segments.size()));
}

bool CChart::DrawCurve(const std::vector<PointT<double>>& points, float tension,
                       const ChartTransform& transform, QPainterPath& path, QPainter& graphics,
                       float scale, double startX, double endX) const {
  // One screen point buffer serves every curve and paint: a curve's 65,535 points are not
  // allocated and faulted in afresh each time.
  thread_local std::vector<PointF> screen;
  ClearWideVectorState();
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
      graphics.strokePath(path, HairlineOr(pen, graphics));
      path.clear();
    }
  }
  return true;
}

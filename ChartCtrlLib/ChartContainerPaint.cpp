// Painting of the chart: background and focus frame, axes, grid, curves, tracking marks, the
// data view's marked points and the range boxes, in this order.
#include <QFontMetricsF>
#include <QImage>
#include <QLineF>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/DocumentFont.h"
#include "ChartCtrlLib/PaintStyle.h"

namespace {

QRectF ToQt(const RectF& r) { return QRectF(r.x, r.y, r.width, r.height); }

RectF Deflate(const RectF& r, float by) {
  return RectF{r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

void AddCircle(QPainterPath& path, PointF centre, float diameter) {
  const RectF r = RectFFromCentre(centre.x, centre.y, diameter, diameter);
  path.addEllipse(ToQt(r));
}

}  // namespace

// Drawn into an off-screen image first, where dense curves blend straight into the pixels. The
// image starts as the background: the frame's fill leaves its last column and row, where the
// border's outer half is blended.
void CChartContainer::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(ToQColor(m_backColor));
  {
    QPainter graphics(&image);
    RenderChart(graphics, width(), height());
    DrawPendingZoomMarkers(graphics);
  }
  QPainter(this).drawImage(0, 0, image);
}

void CChartContainer::RenderChart(QPainter& graphics, int width, int height) {
  graphics.setRenderHint(QPainter::Antialiasing);
  const RectF frame{0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
  const RectF plot = Deflate(frame, 3.0f);
  DrawBackground(graphics, m_backColor, m_borderColor, frame);
  // The paint that shows the anchor's marker must not also take the anchor away.
  if (m_state == StateAnchorSet && m_pendingZoomMarkers.empty()) {
    m_state = m_zoomHistory.empty() ? StateFullView : StateZoomed;
  }
  const PointF axes = DrawAxes(graphics, m_axesColor, 1.0f, plot, m_startX, m_endX, m_yMin, m_yMax);
  DrawGrid(graphics, 1.0f, plot, axes.x, axes.y);
  std::tie(m_scaleX, m_scaleY) = CalcScales(plot, m_startX, m_endX, m_yMin, m_yMax);
  m_transform = MakeTransform(m_scaleX, m_scaleY, AxisPlacement{m_vertAxisMode, axes.x},
                              AxisPlacement{m_horzAxisMode, axes.y}, m_startX, m_endX, m_yMin,
                              m_yMax, false);
  QPainterPath path;
  DrawCurves(graphics, path);
  if (m_tracking) DrawTrackingLine(graphics, 1.0f, frame);
  if (!m_dataViewPoints.empty()) DrawSelectedPoints(path, graphics, 1.0f, m_startX, m_endX);
  if (m_showRangeBoxes) DrawRangeBoxes(graphics, 1.0f, frame);
}

void CChartContainer::DrawCurves(QPainter& graphics, QPainterPath& path) {
  for (const auto& [id, chart] : m_charts) {
    if (!chart->m_visible || chart->m_points.size() < 2) continue;
    chart->DrawCurve(chart->m_points, chart->m_tension, *m_transform, path, graphics, 1.0f,
                     m_startX, m_endX);
    if (m_tracking) DrawTrackingMarkers(*chart, path, graphics, 1.0f);
  }
}

void CChartContainer::DrawPendingZoomMarkers(QPainter& graphics) {
  if (m_pendingZoomMarkers.empty()) return;
  graphics.setRenderHint(QPainter::Antialiasing, false);
  graphics.setPen(MakePen(m_zoomColor, 1.0f, DashStyleSolid));
  for (int x : m_pendingZoomMarkers) graphics.drawLine(x, 0, x, height() - 1);
  m_pendingZoomMarkers.clear();
}

void CChartContainer::DrawBackground(QPainter& graphics, std::uint32_t backColor,
                                     std::uint32_t borderColor, const RectF& frame) {
  // The frame lies on whole pixels, where the plain fill is the anti-aliased one, only cheaper.
  const bool smooth = graphics.testRenderHint(QPainter::Antialiasing);
  graphics.setRenderHint(QPainter::Antialiasing, false);
  graphics.fillRect(ToQt(frame), ToQColor(backColor));
  graphics.setRenderHint(QPainter::Antialiasing, smooth);
  graphics.setBrush(Qt::NoBrush);
  graphics.setPen(HairlineOr(MakePen(borderColor, 1.0f, DashStyleSolid), graphics));
  graphics.drawRect(ToQt(frame));
  if (hasFocus()) {
    graphics.setPen(HairlineOr(MakePen(borderColor, 1.0f, DashStyleDash), graphics));
    graphics.drawRect(ToQt(Deflate(frame, 3.0f)));
  }
}

PointF CChartContainer::DrawAxes(QPainter& graphics, std::uint32_t color, float scale,
                                 const RectF& rect, double startX, double endX, double minY,
                                 double maxY) {
  const AxisPlacement horz = PlaceHorzAxis(rect, minY, maxY);
  const AxisPlacement vert = PlaceVertAxis(rect, startX, endX);
  m_horzAxisMode = horz.code;
  m_vertAxisMode = vert.code;
  m_horzAxisY = horz.position;
  graphics.setPen(MakePen(color, 2 * scale, DashStyleSolid));
  const float reach = 3 * scale;
  graphics.drawLine(QPointF(rect.x - reach, horz.position), QPointF(rect.Right() + reach, horz.position));
  graphics.drawLine(QPointF(vert.position, rect.Bottom() + reach), QPointF(vert.position, rect.y - reach));
  return PointF{vert.position, horz.position};
}

// Lines every tenth of the plot from the axes outwards, never on the axes or the plot's edges.
// A plot too small for a step draws none.
void CChartContainer::DrawGrid(QPainter& graphics, float scale, const RectF& rect, float axisX,
                               float axisY) {
  const float stepX = rect.width / 10;
  const float stepY = rect.height / 10;
  if (!(stepX > 0) || !(stepY > 0) || !std::isfinite(axisX) || !std::isfinite(axisY)) return;
  std::vector<QLineF> lines;
  for (int k = 1; axisY + k * stepY < rect.Bottom(); ++k) {
    lines.emplace_back(rect.x, axisY + k * stepY, rect.Right(), axisY + k * stepY);
  }
  for (int k = 1; axisY - k * stepY > rect.y; ++k) {
    lines.emplace_back(rect.x, axisY - k * stepY, rect.Right(), axisY - k * stepY);
  }
  for (int k = 1; axisX + k * stepX < rect.Right(); ++k) {
    lines.emplace_back(axisX + k * stepX, rect.y, axisX + k * stepX, rect.Bottom());
  }
  for (int k = 1; axisX - k * stepX > rect.x; ++k) {
    lines.emplace_back(axisX - k * stepX, rect.y, axisX - k * stepX, rect.Bottom());
  }
  graphics.setPen(HairlineOr(MakePen(m_gridColor, scale, DashStyleDash), graphics));
  graphics.drawLines(lines.data(), static_cast<int>(lines.size()));
}

bool CChartContainer::DrawTrackingMarkers(const CChart& chart, QPainterPath& path,
                                          QPainter& graphics, float scale) {
  if (!InVisibleRange(m_trackX) || m_trackedPoints.count(chart.m_id) == 0 || !m_transform) {
    return false;
  }
  const auto [first, last] = m_trackedPoints.equal_range(chart.m_id);
  for (auto it = first; it != last; ++it) {
    const PointT<double>& p = it->second;
    if (!InVisibleRange(p.x)) continue;
    AddCircle(path, PointF{m_transform->ToScreenX(p.x), m_transform->ToScreenY(chart.m_multiplier * p.y)},
              9 * scale);
  }
  graphics.strokePath(path, HairlineOr(MakePen(m_trackingColor, scale, DashStyleSolid), graphics));
  path.clear();
  return true;
}

// On screen the line goes with the label; pages and bitmaps (scale other than 1) always show it.
void CChartContainer::DrawTrackingLine(QPainter& graphics, float scale, const RectF& rect) {
  if (m_trackedPoints.empty() || GetVisibleChart(-1) == nullptr || !InVisibleRange(m_trackX)) return;
  if (!TrackingLabelExists() && scale == 1.0f) return;
  if (!m_transform) return;
  const float x = m_transform->ToScreenX(m_trackX);
  graphics.setPen(HairlineOr(MakePen(m_trackingColor, scale, DashStyleSolid), graphics));
  graphics.drawLine(QPointF(x, rect.y), QPointF(x, rect.Bottom()));
}

bool CChartContainer::DrawSelectedPoints(QPainterPath& path, QPainter& graphics, float scale,
                                         double startX, double endX) {
  const CChart* chart = GetVisibleChart(m_dataViewChartId);
  if (m_dataViewPoints.empty() || m_dataViewChartId == -1 || chart == nullptr || !m_transform) {
    return false;
  }
  std::vector<PointT<double>> points;
  for (const auto& [id, p] : m_dataViewPoints) points.push_back(p);
  std::vector<PointF> screen;
  if (!chart->ConvertToScreen(points, screen, *m_transform, false, startX, endX)) return false;
  for (const PointF& p : screen) AddCircle(path, p, 8 * scale);
  graphics.strokePath(path, MakePen(m_selPointsColor, 2 * scale, DashStyleSolid));
  path.clear();
  return true;
}

void CChartContainer::DrawRangeBoxes(QPainter& graphics, float scale, const RectF& rect) {
  const QString startText = QString::fromStdU16String(RangeBoxText(m_startX));
  const QString endText = QString::fromStdU16String(RangeBoxText(m_endX));
  const QFont font = DocumentFont(graphics, 7.0 * scale, true);
  const QFontMetricsF metrics(font, graphics.device());
  const RectF area = Deflate(rect, 2 * scale);
  QRectF startBox(QPointF(area.x, 0), metrics.size(0, startText));
  QRectF endBox(QPointF(area.x, 0), metrics.size(0, endText));
  if (m_horzAxisMode == 0 || m_horzAxisMode == 1) {
    startBox.moveTop(m_horzAxisY + 3 * scale);
    endBox.moveTop(m_horzAxisY + 3 * scale);
  } else if (m_horzAxisMode == 2) {
    startBox.moveTop(m_horzAxisY - startBox.height() - 6 * scale);
    endBox.moveTop(m_horzAxisY - endBox.height() - 6 * scale);
  } else {
    return;
  }
  const float nearStart = m_vertAxisMode == 0 ? 6 * scale : 3 * scale;
  const float nearEnd = m_vertAxisMode == 2 ? 6 * scale : 3 * scale;
  if (m_vertAxisMode < 0 || m_vertAxisMode > 2) return;
  startBox.moveLeft(area.x + nearStart);
  endBox.moveLeft(area.Right() - endBox.width() - nearEnd);
  graphics.setFont(font);
  for (const auto& [box, text] : {std::pair{startBox, startText}, std::pair{endBox, endText}}) {
    graphics.fillRect(box, ToQColor(m_backColor));
    graphics.setPen(ToQColor(m_axesColor));
    graphics.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  }
}

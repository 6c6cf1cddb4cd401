// The chart's drawing for every target, in this order: axes, grid, curves with their tracking
// marks, tracking line, the data view's marked points and the range boxes.
#include "ChartCtrlLib/ChartPainter.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <tuple>
#include <vector>

#include "ChartCtrlLib/ChartModel.h"
#include "ChartCtrlLib/DocumentFont.h"
#include "ChartCtrlLib/PaintStyle.h"
#include "platform/QtText.h"

namespace {

// Adds a circle of the given diameter, centred on the point, to the path; the caller strokes it.
void AddCircle(QPainterPath& path, PointF centre, float diameter) {
  path.addEllipse(ToQRectF(RectFFromCentre(centre.x, centre.y, diameter, diameter)));
}

}  // namespace

// Subtracting one puts the right and bottom edges on the last pixel column and row instead of one
// past them.
RectF ScreenFrame(int width, int height) {
  return RectF{0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)};
}

ChartPicture ScreenPicture(int width, int height, bool trackingLabelOpen) {
  const RectF frame = ScreenFrame(width, height);
  // On screen, the tracking line and range boxes use the whole frame, while axes, grid and curves
  // sit 3 pixels in.
  const RectF plot = frame.Deflated(3.0f);
  return ChartPicture{.axesArea = plot,
                      .plot = plot,
                      .trackingLineArea = frame,
                      .rangeBoxArea = frame,
                      .trackingLabelOpen = trackingLabelOpen};
}

ChartPicture PrintedPicture(const RectF& frame, float scale, float rangeBoxScale, LabelRows& rows) {
  // On paper, the axes and grid take the frame and the rest stays inside the plot, including the
  // tracking line and range boxes.
  const RectF plot = frame.Deflated(3.0f);
  return ChartPicture{.axesArea = frame,
                      .plot = plot,
                      .trackingLineArea = plot,
                      .rangeBoxArea = plot,
                      .scale = scale,
                      .rangeBoxScale = rangeBoxScale,
                      .selectedCurveAlone = true,
                      .rows = &rows};
}

CChartPainter::CChartPainter(QPainter& graphics, const CChartModel& model)
    : m_graphics(graphics), m_model(model) {}

// The order matters. DrawAxes sets the layout's axis placement, which SetTransform needs, and the
// later steps draw with that transform. One path is shared; each marking step strokes it and then
// clears it. The returned layout is what KeepLayout takes.
ChartLayout CChartPainter::Paint(const ChartPicture& picture) {
  const CChartModel& m = m_model;
  const PointF axes = DrawAxes(m.m_axesColor, 1.0f, picture.axesArea, m.m_startX, m.m_endX, m.m_yMin, m.m_yMax);
  DrawGrid(picture.scale, picture.axesArea, axes.x, axes.y);
  SetTransform(picture.plot);
  QPainterPath path;
  DrawCurves(picture, path);
  if (m.m_tracking) DrawTrackingLine(picture.scale, picture.trackingLineArea, picture.trackingLabelOpen);
  if (!m.m_dataViewPoints.empty()) DrawSelectedPoints(path, picture.scale, m.m_startX, m.m_endX);
  if (m.m_showRangeBoxes) DrawRangeBoxes(picture.rangeBoxScale, picture.rangeBoxArea);
  return m_layout;
}

// The scales fill the plot; the offsets start at the axes just drawn, in double precision.
void CChartPainter::SetTransform(const RectF& plot) {
  const CChartModel& m = m_model;
  std::tie(m_layout.scaleX, m_layout.scaleY) = m.CalcScales(plot, m.m_startX, m.m_endX, m.m_yMin, m.m_yMax);
  m_layout.transform = MakeTransform(m_layout.scaleX, m_layout.scaleY, m_layout.vert, m_layout.horz,
                                     m.m_startX, m.m_endX, m.m_yMin, m.m_yMax, false);
}

// Each curve's tracking marks lie above it and below the curves of higher id.
void CChartPainter::DrawCurves(const ChartPicture& picture, QPainterPath& path) {
  const CChartModel& m = m_model;
  // alone is -1 to draw every curve. An id that is not found draws nothing, since find returns the
  // end.
  const int alone = picture.selectedCurveAlone ? m.GetSelectedChartId() : -1;
  // The grid step is computed only when table rows are wanted.
  const double gridStep = picture.rows != nullptr ? GridStep(m_layout.transform, picture.plot) : 0.0;
  for (auto it = alone == -1 ? m.m_charts.begin() : m.m_charts.find(alone); it != m.m_charts.end(); ++it) {
    const CChart& chart = *it->second;
    // Hidden curves and curves with fewer than two points are skipped, so they get no table rows
    // and no tracking marks.
    if (!chart.m_visible || chart.m_points.size() < 2) continue;
    chart.DrawCurve(chart.m_points, chart.m_tension, m_layout.transform, path, m_graphics, picture.scale,
                    m.m_startX, m.m_endX);
    if (picture.rows != nullptr) {
      MakeLabelRows(m.m_trackedPoints, *picture.rows, chart, m.m_precision, gridStep, m.m_axisXLabel);
    }
    if (m.m_tracking) DrawTrackingMarkers(chart, path, picture.scale);
    // With a single selected curve the loop ends after it.
    if (alone != -1) break;
  }
}

PointF CChartPainter::DrawAxes(std::uint32_t color, float scale, const RectF& rect, double startX,
                               double endX, double minY, double maxY) {
  // The placement chosen here stays in the layout, where SetTransform and DrawRangeBoxes read it.
  m_layout.horz = PlaceHorzAxis(rect, minY, maxY);
  m_layout.vert = PlaceVertAxis(rect, startX, endX);
  const float x = m_layout.vert.position;
  const float y = m_layout.horz.position;
  m_graphics.setPen(MakePen(color, 2 * scale, DashStyleSolid));
  // Both axis lines reach 3 units past the rectangle at each end and are 2 units wide, both at
  // scale.
  const float reach = 3 * scale;
  m_graphics.drawLine(QPointF(rect.x - reach, y), QPointF(rect.Right() + reach, y));
  m_graphics.drawLine(QPointF(x, rect.Bottom() + reach), QPointF(x, rect.y - reach));
  return PointF{x, y};
}

// Lines every tenth of the plot from the axes outwards, never on the axes or the plot's edges.
// A plot too small for a step draws none.
void CChartPainter::DrawGrid(float scale, const RectF& rect, float axisX, float axisY) {
  const float stepX = rect.width / 10;
  const float stepY = rect.height / 10;
  if (!(stepX > 0) || !(stepY > 0) || !std::isfinite(axisX) || !std::isfinite(axisY)) return;
  const std::vector<float> ys = GridLines(axisY, rect.y, rect.Bottom(), stepY);
  const std::vector<float> xs = GridLines(axisX, rect.x, rect.Right(), stepX);
  // All grid lines go to the painter in one call.
  std::vector<QLineF> lines;
  for (const float y : ys) lines.emplace_back(rect.x, y, rect.Right(), y);
  for (const float x : xs) lines.emplace_back(x, rect.y, x, rect.Bottom());
  m_graphics.setPen(HairlineOr(MakePen(m_model.m_gridColor, scale, DashStyleDash), m_graphics));
  m_graphics.drawLines(lines.data(), static_cast<int>(lines.size()));
}

bool CChartPainter::DrawTrackingMarkers(const CChart& chart, QPainterPath& path, float scale) {
  const CChartModel& m = m_model;
  // Nothing is drawn, and false is returned, when the tracking X is outside the visible range or
  // this curve has no tracked point.
  if (!m.InVisibleRange(m.m_trackX) || m.m_trackedPoints.count(chart.m_id) == 0) return false;
  const ChartTransform& t = m_layout.transform;
  const auto [first, last] = m.m_trackedPoints.equal_range(chart.m_id);
  for (auto it = first; it != last; ++it) {
    const PointT<double>& p = it->second;
    if (!m.InVisibleRange(p.x)) continue;
    // Each mark sits at the curve's multiplied Y, where the curve itself is drawn, and is 9 units
    // across at scale.
    AddCircle(path, PointF{t.ToScreenX(p.x), t.ToScreenY(chart.m_multiplier * p.y)}, 9 * scale);
  }
  m_graphics.strokePath(path, HairlineOr(MakePen(m.m_trackingColor, scale, DashStyleSolid), m_graphics));
  path.clear();
  return true;
}

// On screen the line goes with the label; pages and bitmaps (scale other than 1) always show it.
void CChartPainter::DrawTrackingLine(float scale, const RectF& rect, bool trackingLabelOpen) {
  const CChartModel& m = m_model;
  // The line needs tracked points, a visible curve and a tracking X inside the visible range.
  if (m.m_trackedPoints.empty() || m.GetVisibleChart(-1) == nullptr || !m.InVisibleRange(m.m_trackX)) return;
  if (!trackingLabelOpen && scale == 1.0f) return;
  const float x = m_layout.transform.ToScreenX(m.m_trackX);
  m_graphics.setPen(HairlineOr(MakePen(m.m_trackingColor, scale, DashStyleSolid), m_graphics));
  // A vertical line at the tracking X across the full height of rect.
  m_graphics.drawLine(QPointF(x, rect.y), QPointF(x, rect.Bottom()));
}

bool CChartPainter::DrawSelectedPoints(QPainterPath& path, float scale, double startX, double endX) {
  const CChartModel& m = m_model;
  const CChart* chart = m.GetVisibleChart(m.m_dataViewChartId);
  // Nothing is drawn when the data view has no points or its curve is not visible.
  if (m.m_dataViewPoints.empty() || m.m_dataViewChartId == -1 || chart == nullptr) return false;
  std::vector<PointT<double>> points;
  // The points are taken in the data view's key order.
  for (const auto& [index, p] : m.m_dataViewPoints) points.push_back(p);
  std::vector<PointF> screen;
  // If the conversion fails, nothing is drawn and false is returned.
  if (!chart->ConvertToScreen(points, screen, m_layout.transform, false, startX, endX)) return false;
  for (const PointF& p : screen) AddCircle(path, p, 8 * scale);
  // The circles are 8 units across, with a pen 2 units wide, both at scale.
  m_graphics.strokePath(path, MakePen(m.m_selPointsColor, 2 * scale, DashStyleSolid));
  path.clear();
  return true;
}

// Labels the start and end X of the visible range, one box at each end of the horizontal axis.
void CChartPainter::DrawRangeBoxes(float scale, const RectF& rect) {
  const CChartModel& m = m_model;
  const int horzCode = m_layout.horz.code;
  const int vertCode = m_layout.vert.code;
  const float axisY = m_layout.horz.position;
  const QString startText = platform::ToQString(m.RangeBoxText(m.m_startX));
  const QString endText = platform::ToQString(m.RangeBoxText(m.m_endX));
  const QFont font = DocumentFont(m_graphics, 7.0 * scale, true);
  const QFontMetricsF metrics(font, m_graphics.device());
  const RectF area = rect.Deflated(2 * scale);
  QRectF startBox(QPointF(area.x, 0), metrics.size(0, startText));
  QRectF endBox(QPointF(area.x, 0), metrics.size(0, endText));
  // Codes 0 and 1 put the boxes 3 units below the axis; code 2 puts them 6 units above it. Any
  // other horizontal code, or a vertical code outside 0..2, draws no boxes.
  if (horzCode == 0 || horzCode == 1) {
    startBox.moveTop(axisY + 3 * scale);
    endBox.moveTop(axisY + 3 * scale);
  } else if (horzCode == 2) {
    startBox.moveTop(axisY - startBox.height() - 6 * scale);
    endBox.moveTop(axisY - endBox.height() - 6 * scale);
  } else {
    return;
  }
  if (vertCode < 0 || vertCode > 2) return;
  // Vertical code 0 sets the start box 6 units in instead of 3, and code 2 does the same for the
  // end box.
  const float nearStart = vertCode == 0 ? 6 * scale : 3 * scale;
  const float nearEnd = vertCode == 2 ? 6 * scale : 3 * scale;
  startBox.moveLeft(area.x + nearStart);
  // The end box is right-aligned, its right edge nearEnd inside the area; the start box is
  // left-aligned.
  endBox.moveLeft(area.Right() - endBox.width() - nearEnd);
  m_graphics.setFont(font);
  for (const auto& [box, text] : {std::pair{startBox, startText}, std::pair{endBox, endText}}) {
    // Each box is filled with the background colour first, so the grid and curves do not show
    // through the text.
    m_graphics.fillRect(box, ToQColor(m.m_backColor));
    m_graphics.setPen(ToQColor(m.m_axesColor));
    m_graphics.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
  }
}

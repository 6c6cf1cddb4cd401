// The chart as pages and the report picture draw it: the window's drawing operations at the
// target's scale on a copy of the container, with the rows of the table below it.
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartPrint.h"
#include "ChartCtrlLib/PaintStyle.h"

namespace {

// A tenth of the plot's height in data units, from its corners on whole units.
double GridStep(const ChartTransform& transform, const RectF& plot) {
  const PointF topLeft{std::trunc(plot.x), std::trunc(plot.y)};
  const PointF bottomRight{std::trunc(plot.Right()), std::trunc(plot.Bottom())};
  return (ScreenToData(topLeft, transform, 1.0).y - ScreenToData(bottomRight, transform, 1.0).y) / 10;
}

// In id order; with a curve selected, only the first drawable one from it on.
std::vector<const CChart*> PrintedCharts(const CChartContainer& copy) {
  const int selected = copy.GetSelectedChartId();
  auto it = selected == -1 ? copy.m_charts.begin() : copy.m_charts.find(selected);
  std::vector<const CChart*> printed;
  for (; it != copy.m_charts.end(); ++it) {
    const CChart& chart = *it->second;
    if (!chart.m_visible || chart.m_points.size() < 2) continue;
    printed.push_back(&chart);
    if (selected != -1) break;
  }
  return printed;
}

}  // namespace

void DrawFrameOutline(QPainter& graphics, const RectF& frame, float width) {
  graphics.setBrush(Qt::NoBrush);
  graphics.setPen(MakePen(0xFF000000u, width, DashStyleSolid));
  const float half = width / 2;
  graphics.drawRect(QRectF(frame.x + half, frame.y + half, frame.width - width, frame.height - width));
}

RectF DrawPrintedChart(QPainter& graphics, CChartContainer& copy, const RectF& frame, float scale,
                       float boxScale, LabelRows& rows) {
  const PointF axes = copy.DrawAxes(graphics, copy.m_axesColor, 1.0f, frame, copy.m_startX,
                                    copy.m_endX, copy.m_yMin, copy.m_yMax);
  copy.DrawGrid(graphics, scale, frame, axes.x, axes.y);
  const RectF plot{frame.x + 3, frame.y + 3, frame.width - 6, frame.height - 6};
  std::tie(copy.m_scaleX, copy.m_scaleY) =
      copy.CalcScales(plot, copy.m_startX, copy.m_endX, copy.m_yMin, copy.m_yMax);
  copy.m_transform = MakeTransform(copy.m_scaleX, copy.m_scaleY,
                                   AxisPlacement{copy.m_vertAxisMode, axes.x},
                                   AxisPlacement{copy.m_horzAxisMode, axes.y}, copy.m_startX,
                                   copy.m_endX, copy.m_yMin, copy.m_yMax, false);
  const double gridStep = GridStep(*copy.m_transform, plot);
  QPainterPath path;
  for (const CChart* chart : PrintedCharts(copy)) {
    chart->DrawCurve(chart->m_points, chart->m_tension, *copy.m_transform, path, graphics, scale,
                     copy.m_startX, copy.m_endX);
    MakeLabelRows(copy.m_trackedPoints, rows, *chart, copy.m_precision, gridStep, copy.m_axisXLabel);
    if (copy.m_tracking) copy.DrawTrackingMarkers(*chart, path, graphics, scale);
  }
  if (copy.m_tracking) copy.DrawTrackingLine(graphics, scale, plot);
  copy.DrawRangeBoxes(graphics, boxScale, plot);
  graphics.setClipping(false);
  return plot;
}

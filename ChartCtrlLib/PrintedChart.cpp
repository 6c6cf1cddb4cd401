// The chart as pages and the report picture frame it: the chart's picture at the target's scale
// on a copy of the container, with the rows of the table below it.
#include <QPainter>

#include "ChartCtrlLib/Chart.h"
#include "ChartCtrlLib/ChartPainter.h"
#include "ChartCtrlLib/ChartPrint.h"
#include "ChartCtrlLib/PaintStyle.h"

void DrawFrameOutline(QPainter& graphics, const RectF& frame, float width) {
  graphics.setBrush(Qt::NoBrush);
  graphics.setPen(MakePen(0xFF000000u, width, DashStyleSolid));
  const float half = width / 2;
  graphics.drawRect(QRectF(frame.x + half, frame.y + half, frame.width - width, frame.height - width));
}

RectF DrawPrintedChart(QPainter& graphics, const CChartModel& copy, const RectF& frame, float scale,
                       float boxScale, LabelRows& rows) {
  const ChartPicture picture = PrintedPicture(frame, scale, boxScale, rows);
  CChartPainter(graphics, copy).Paint(picture);
  graphics.setClipping(false);
  return picture.plot;
}

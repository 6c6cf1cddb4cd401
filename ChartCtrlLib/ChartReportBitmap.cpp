// The report's chart picture: the container drawn without title on a 2007 × 827 pixel bitmap,
// the chart in its upper 0.8 and the table of curves below.
#include <QImage>
#include <QPainter>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartPrint.h"
#include "ChartCtrlLib/PaintStyle.h"

namespace {

constexpr int kBitmapWidth = 2007;
constexpr int kBitmapHeight = 827;
// The fonts of the picture are measured as on a 96 dpi screen.
constexpr int kScreenDotsPerMeter = 3780;
constexpr float kScale = 2.5f;

}  // namespace

bool CChartContainer::RenderToBitmap(const CChartContainer& container, QImage& bitmap) {
  bitmap = QImage(kBitmapWidth, kBitmapHeight, QImage::Format_RGB32);
  if (bitmap.isNull()) return false;
  bitmap.setDotsPerMeterX(kScreenDotsPerMeter);
  bitmap.setDotsPerMeterY(kScreenDotsPerMeter);
  const std::unique_ptr<CChartContainer> copy = container.CloneContainer(true, container.m_containerName);
  RenderContainer(*copy, bitmap);
  return true;
}

void RenderContainer(CChartContainer& copy, QImage& target) {
  copy.m_showRangeBoxes = true;
  QPainter graphics(&target);
  graphics.setRenderHint(QPainter::Antialiasing);
  const RectF area{0.0f, 0.0f, static_cast<float>(target.width()), static_cast<float>(target.height())};
  graphics.fillRect(QRectF(area.x - 10, area.y - 10, area.width + 20, area.height + 20),
                    ToQColor(copy.m_backColor));
  const RectF frame{area.x, area.y, area.width, 0.8f * area.height};
  DrawFrameOutline(graphics, frame, 5.0f);
  if (copy.m_charts.empty()) return;
  graphics.setClipRect(ToQRectF(frame));
  LabelRows rows;
  const RectF plot = DrawPrintedChart(graphics, copy, frame, kScale, 1.5f, rows);
  const RectF table{0.0f, plot.Bottom(), area.width, area.Bottom() - plot.Bottom()};
  ColumnLayout layout;
  LayoutLabelTable(graphics, rows, layout, kScale, 12.0f, table);
  graphics.fillRect(ToQRectF(table), ToQColor(copy.m_backColor));
  DrawLabelTable(rows, layout, graphics, kScale, 0, 12.0f, table);
}

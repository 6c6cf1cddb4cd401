// The chart window's paint: its background and focus frame, the chart's picture, whose layout it
// keeps for hit tests, and the zoom gesture's marker lines.
#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartPainter.h"
#include "ChartCtrlLib/PaintStyle.h"

// Drawn into an off-screen image first, where dense curves blend straight into the pixels. The
// image starts as the background: the frame's fill leaves its last column and row, where the
// border's outer half is blended.
void CChartContainer::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(ToQColor(m_backColor));
  const bool showsZoomMarker = !m_pendingZoomMarkers.empty();
  {
    QPainter graphics(&image);
    RenderChart(graphics, width(), height());
    DrawPendingZoomMarkers(graphics);
  }
  // A zoom anchor lasts until the next repaint, but not the one that shows its marker.
  if (m_state == StateAnchorSet && !showsZoomMarker) {
    m_state = m_zoomHistory.empty() ? StateFullView : StateZoomed;
  }
  QPainter(this).drawImage(0, 0, image);
}

void CChartContainer::RenderChart(QPainter& graphics, int width, int height) {
  graphics.setRenderHint(QPainter::Antialiasing);
  DrawBackground(graphics, m_backColor, m_borderColor, ScreenFrame(width, height));
  KeepLayout(CChartPainter(graphics, *this).Paint(ScreenPicture(width, height, TrackingLabelExists())));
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
  graphics.fillRect(ToQRectF(frame), ToQColor(backColor));
  graphics.setRenderHint(QPainter::Antialiasing, smooth);
  graphics.setBrush(Qt::NoBrush);
  graphics.setPen(HairlineOr(MakePen(borderColor, 1.0f, DashStyleSolid), graphics));
  graphics.drawRect(ToQRectF(frame));
  if (hasFocus()) {
    graphics.setPen(HairlineOr(MakePen(borderColor, 1.0f, DashStyleDash), graphics));
    graphics.drawRect(ToQRectF(frame.Deflated(3.0f)));
  }
}

// The chart window's side of the data view: the view data command, opening the view beside
// the window, and the points marked in it, which the chart draws on their curve.
#include <QRegion>
#include <QScreen>
#include <algorithm>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartDataView.h"
#include "platform/Prompt.h"

namespace {

// A marked point's circle reaches this far beyond the point: half its diameter and its pen.
constexpr int kMarkReach = 6;

RectI ToRectI(const QRect& r) { return RectI{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

}  // namespace

// The selected curve, even a hidden one, else the first visible curve.
void CChartContainer::OnViewData() {
  if (m_charts.empty()) {
    platform::MessageBox(u"Chart Container Is Empty", {}, platform::PromptIcon::None);
    return;
  }
  int id = GetSelectedChartId();
  if (id == -1) {
    const CChart* first = GetVisibleChart(-1);
    if (first == nullptr) {
      platform::MessageBox(u"View Chart Data: Has no visible or selected chart", {}, platform::PromptIcon::None);
      return;
    }
    id = first->m_id;
  }
  const CChart* chart = GetChart(id);
  if (chart == nullptr) {
    platform::MessageBox(u"View Chart Data: Can't find selected chart", {}, platform::PromptIcon::None);
    return;
  }
  ViewChartData(*chart);
}

// A window that is open stays where the user put it; a new one opens beside the window that
// holds the chart. The view is a window of the chart's own window, which the main dialog's
// modality would otherwise block.
void CChartContainer::ViewChartData(const CChart& chart) {
  if (!m_pDataView) m_pDataView = std::make_unique<CChartDataView>(this);
  const bool open = m_pDataView->isVisible();
  if (!open) {
    const QWidget* parent = parentWidget() != nullptr ? parentWidget() : this;
    const QRect parentRect = parent->isWindow() ? parent->frameGeometry()
                                                : QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    const RectI placed = PlaceDataViewWindow(ToRectI(parentRect), ToRectI(screen()->availableGeometry()));
    m_pDataView->move(placed.left, placed.top);
    m_pDataView->setFixedSize(placed.Width(), placed.Height());
  }
  m_pDataView->SetChartData(chart, m_precision, *this);
  m_pDataView->show();
  if (open) m_pDataView->raise();
  m_dataViewChartId = chart.m_id;
  m_dataViewPoints.clear();
  RedrawPlotBand(m_startX, m_endX);
}

// The floating label and legend keep their own pixels. The band is kept to the window: the
// transform of a paint from before the curves came maps them to no pixel at all.
void CChartContainer::RedrawPlotBand(double startX, double endX) {
  if (!isVisible() || m_charts.empty()) return;
  const RectI band = GetXRangeRect(startX, endX);
  const int left = std::clamp(band.left, 0, width()) - kMarkReach;
  const int right = std::clamp(band.right, 0, width()) + kMarkReach;
  QRegion region(QRect(left, band.top, right - left, band.Height()));
  for (const CDataWnd* window : {m_pLegend.get(), m_pTrackingLabel.get()}) {
    if (window != nullptr && window->IsCreated() && window->isVisible()) region -= window->geometry();
  }
  repaint(region);
}

// Marks of another curve than the linked one are dropped and the new curve is linked, so that
// every row marked in the view is also marked on its curve.
void CChartContainer::MarkDataPoint(int chartId, int index, bool add, double x, double y) {
  const int before = m_dataViewChartId;
  if (chartId == -1 || GetChart(chartId) == nullptr) {
    m_dataViewPoints.clear();
    m_dataViewChartId = -1;
  } else {
    if (chartId != before) m_dataViewPoints.clear();
    m_dataViewChartId = chartId;
    if (add) {
      if (m_dataViewPoints.count(index) == 0) m_dataViewPoints.emplace(index, PointT<double>{x, y});
    } else if (m_dataViewPoints.erase(index) == 0) {
      return;
    }
  }
  const bool shown = (before != -1 && GetVisibleChart(before) != nullptr) ||
                     (m_dataViewChartId != -1 && GetVisibleChart(m_dataViewChartId) != nullptr);
  if (shown) RedrawPlotBand(m_startX, m_endX);
}

void CChartContainer::ClearDataViewPoints(bool unlink) {
  m_dataViewPoints.clear();
  if (m_dataViewChartId != -1 && GetVisibleChart(m_dataViewChartId) != nullptr) RedrawPlotBand(m_startX, m_endX);
  if (unlink) m_dataViewChartId = -1;
}

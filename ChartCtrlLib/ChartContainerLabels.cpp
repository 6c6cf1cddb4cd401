// The chart window's side of the tracking label and the legend: opening, refreshing, closing.
#include "ChartCtrlLib/ChartContainer.h"

bool CChartContainer::TrackingLabelExists() const {
  // An object whose window was never created does not count, so callers can hold an object before
  // CreateDataWnd has run.
  return m_pTrackingLabel != nullptr && m_pTrackingLabel->IsCreated();
}

bool CChartContainer::LegendExists() const {
  return m_pLegend != nullptr && m_pLegend->IsCreated();
}

CDataWnd* CChartContainer::ShowTrackingLabel(int x, int y) {
  if (m_charts.empty()) return m_pTrackingLabel.get();
  if (!m_pTrackingLabel) {
    m_pTrackingLabel = std::make_unique<CDataWnd>(m_dataWndFillColor, m_dataWndBorderColor);
  }
  // The label is created at the click only when at least one point was tracked; otherwise it is
  // closed, which also clears the tracked point.
  if (UpdateTracking(m_pTrackingLabel->m_entries, x, y) > 0) {
    m_pTrackingLabel->CreateDataWnd(this, true, x, y);
    // The chart is repainted before the label is shown on top of it.
    Redraw();
    m_pTrackingLabel->ShowDataWnd();
  } else {
    CloseDataWnd(m_pTrackingLabel);
  }
  return m_pTrackingLabel.get();
}

int CChartContainer::RefreshTrackingLabel() {
  if (!m_pTrackingLabel) return 0;
  PointI position;
  // The refresh gives both the new rows and the label's new position, and the label is moved there
  // along with its rows.
  const int count = RefreshTrackingEntries(m_pTrackingLabel->m_entries, position);
  m_pTrackingLabel->UpdateDataWnd(m_pTrackingLabel->m_entries, position.x, position.y);
  return count;
}

void CChartContainer::RefreshTracking(bool rebuildTransform) {
  if (!m_tracking || !TrackingLabelExists()) return;
  if (rebuildTransform) UpdateTransform();
  RefreshTrackingLabel();
  Redraw();
}

void CChartContainer::RefreshDataWnds(bool rebuildTransform) {
  if (m_tracking && TrackingLabelExists()) {
    RefreshTracking(rebuildTransform);
  } else {
    Redraw();
  }
  // The legend is rebuilt after the repaint, so it matches the curves' current visibility and
  // style.
  if (LegendExists()) ShowLegend();
}

CDataWnd* CChartContainer::ShowLegend() {
  if (!isVisible() || m_charts.empty()) return m_pLegend.get();
  if (!m_pLegend) m_pLegend = std::make_unique<CDataWnd>(m_dataWndFillColor, m_dataWndBorderColor);
  MakeLegendEntries(m_pLegend->m_entries);
  m_pLegend->CreateDataWnd(this, false, 0, 0);
  Redraw();
  m_pLegend->ShowDataWnd();
  return m_pLegend.get();
}

void CChartContainer::CloseDataWnd(std::unique_ptr<CDataWnd>& window) {
  if (!window) return;
  // Which window is being closed is told by the holder's address, and this must be read before the
  // reset.
  const bool isLabel = &window == &m_pTrackingLabel;
  window.reset();
  // Only closing the tracking label clears the tracked point and repaints; closing the legend just
  // destroys the window.
  if (isLabel) {
    ClearTrackingPoint();
    Redraw();
  }
}

// The chart window's curve and view operations: the model's changes followed by the refreshes
// of the window, the tracking label and the legend.
#include "ChartCtrlLib/ChartContainer.h"

#include "ChartCtrlLib/ChartDataView.h"

// Strong focus lets clicks and tabbing give the window the keys. The opaque-paint attribute tells
// Qt the paint covers every pixel, so the background is not cleared first. The single-shot timer
// brings the tracking label back 500 ms after a multiplier change.
CChartContainer::CChartContainer(std::u16string name, QWidget* parent)
    : QWidget(parent), CChartModel(std::move(name)) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_scaleTimer.setSingleShot(true);
  m_scaleTimer.setInterval(500);
  connect(&m_scaleTimer, &QTimer::timeout, this, [this] { OnScaleTimer(); });
}

CChartContainer::~CChartContainer() {
  m_pDataView.reset();
  m_pTrackingLabel.reset();
  m_pLegend.reset();
}

// An empty name keeps the source's container name for the widget. CopyModelTo still receives the
// name as passed, and gets tracking only when a label is actually open. The copy has no parent
// widget.
std::unique_ptr<CChartContainer> CChartContainer::CloneContainer(bool full,
                                                                 const std::u16string& name) const {
  auto copy = std::make_unique<CChartContainer>(name.empty() ? m_containerName : name);
  CopyModelTo(*copy, full, name, m_tracking && TrackingLabelExists());
  return copy;
}

// CloseDataWnd on the label also clears the tracked point and repaints, before the model itself is
// emptied.
void CChartContainer::ResetContainer() {
  m_pDataView.reset();
  CloseDataWnd(m_pTrackingLabel);
  CloseDataWnd(m_pLegend);
  CChartModel::ResetContainer();
}

int CChartContainer::AddChart(const std::vector<PointT<double>>& points, int dashStyle,
                              float penWidth, float tension, std::uint32_t color, bool redraw,
                              const std::u16string& name) {
  const int id = CChartModel::AddChart(points, dashStyle, penWidth, tension, color, name);
  // A curve the model refused leaves the window, the label and the legend untouched.
  if (id == -1) return -1;
  // A shown window with `redraw` gets the full refresh with a rebuilt transform. Otherwise only
  // the label's rows are recollected, and nothing is painted.
  if (redraw && isVisible()) {
    RefreshDataWnds(true);
  } else if (m_tracking && TrackingLabelExists()) {
    CollectTrackedPoints(m_pTrackingLabel->m_entries, false, m_trackX, m_trackY, m_trackTolerance);
  }
  return id;
}

bool CChartContainer::RemoveChart(int id) {
  if (GetChart(id) == nullptr) return false;
  // Removing the last curve resets the whole container, which closes the data view, the label and
  // the legend as well.
  if (m_charts.size() == 1) {
    ResetContainer();
    return true;
  }
  // The data view showing this curve is closed before the model drops the curve.
  if (id == m_dataViewChartId) m_pDataView.reset();
  CChartModel::RemoveChart(id);
  if (TrackingLabelExists()) {
    // The label's rows are recollected whenever the label exists, even with tracking off.
    CollectTrackedPoints(m_pTrackingLabel->m_entries, true, m_trackX, m_trackY, m_trackTolerance);
  }
  return true;
}

bool CChartContainer::SetChartUnitText(int id, const std::u16string& text, bool redraw) {
  // True is returned whatever the model did with the id.
  CChartModel::SetChartUnitText(id, text);
  if (redraw && isVisible()) repaint();
  return true;
}

int CChartContainer::SelectChart(int id, bool redraw) {
  const int result = CChartModel::SelectChart(id);
  if (redraw) Redraw();
  return result;
}

int CChartContainer::SelectFirstVisibleChart() {
  const int before = m_selectedChartId;
  const int id = CChartModel::SelectFirstVisibleChart();
  // A repaint happens only when the selection actually moved to another curve.
  if (id != -1 && id != before) Redraw();
  return id;
}

int CChartContainer::HitTestChart(bool redraw, int x, int y) {
  const int id = CChartModel::HitTestChart(x, y);
  if (id != -1 && redraw) Redraw();
  return id;
}

int CChartContainer::ToggleChartVisibility(int id) {
  // This must be read before the toggle. A result of 0 for the viewed curve closes its data view,
  // and -1 skips every refresh.
  const bool viewed = id == m_dataViewChartId;
  const int result = CChartModel::ToggleChartVisibility(id);
  if (result == 0 && viewed) m_pDataView.reset();
  if (result != -1) RefreshDataWnds(false);
  return result;
}

int CChartContainer::ZoomAndRedraw(double a, double b) {
  // A range accepted in a hidden window leaves m_state as ZoomToRange set it; only a shown window
  // is moved to StateZoomed here.
  const bool accepted = ZoomToRange(a, b);
  if (accepted && isVisible()) {
    if (m_tracking && TrackingLabelExists()) {
      RefreshTracking(true);
    } else {
      Redraw();
    }
    m_state = StateZoomed;
  } else if (!accepted) {
    // A refused range reports full view only when there is no zoom history to return to.
    m_state = m_zoomHistory.empty() ? StateFullView : StateZoomed;
  }
  return m_state;
}

// With the range [10, 20] and dx 1, the new range is [9, 19].
int CChartContainer::MoveRange(double dx) { return ZoomAndRedraw(m_startX - dx, m_endX - dx); }

void CChartContainer::UndoZoom() {
  if (!CChartModel::UndoZoom() || !isVisible()) return;
  if (m_tracking && TrackingLabelExists()) {
    RefreshTracking(true);
  } else {
    Redraw();
  }
}

void CChartContainer::FullView() {
  CChartModel::FullView();
  if (m_tracking && TrackingLabelExists()) {
    // The transform is rebuilt before the label's rows are refreshed, so the rows are placed for
    // the full range and not the old zoom.
    UpdateTransform();
    RefreshTrackingLabel();
  }
  Redraw();
  if (LegendExists()) ShowLegend();
}

// A synchronous repaint, as the zoom gesture relies on: it also takes away the zoom marker lines.
void CChartContainer::Redraw() {
  // The markers are dropped even when the window is hidden, so none of them survives into the next
  // paint.
  m_pendingZoomMarkers.clear();
  if (isVisible()) repaint();
}

// How the chart window answers the user: mouse buttons with Shift and Ctrl, the wheel, the keys,
// the scaling timer, the context menu and the command ids.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <tuple>

#include "ChartCtrlLib/ChartContainer.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"

namespace {

// The floating position is cut to whole pixels.
int EventX(const QMouseEvent* e) { return static_cast<int>(e->position().x()); }
int EventY(const QMouseEvent* e) { return static_cast<int>(e->position().y()); }

}  // namespace

void CChartContainer::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    OnLeftButtonDown(event->modifiers(), EventX(event), EventY(event));
  } else if (event->button() == Qt::MiddleButton) {
    OnMiddleButtonDown(event->modifiers(), EventX(event), EventY(event));
  }
  // The base handler still runs after the chart has acted on the press.
  QWidget::mousePressEvent(event);
}

// Shift presses drive the two-click zoom, Ctrl presses drive local scaling, and a plain press
// shows the tracking label only while tracking is on.
void CChartContainer::OnLeftButtonDown(Qt::KeyboardModifiers modifiers, int x, int y) {
  setFocus(Qt::MouseFocusReason);
  if (modifiers & Qt::ShiftModifier) {
    // A second Shift press zooms from the stored anchor. While a new range is pending
    // (StateNewRange), further Shift presses do nothing until the release.
    if (m_state == StateAnchorSet) {
      // The returned x is dropped, so m_zoomAnchorX still holds the first click's position.
      ZoomToAnchor(x, y, m_zoomAnchorX);
    } else if (m_state != StateNewRange) {
      m_zoomAnchorX = BeginZoomAnchor(x, y);
    }
  } else if ((modifiers & Qt::ControlModifier) && !m_localScaling) {
    m_localScaling = true;
    // The first Ctrl press turns on local scaling and selects the curve under the mouse, or else
    // the first visible curve.
    m_selectedChartId = HitTestChart(true, x, y);
    if (m_selectedChartId == -1) m_selectedChartId = SelectFirstVisibleChart();
  } else if (modifiers & Qt::ControlModifier) {
    // With local scaling already on, a Ctrl press only moves the selection. A miss turns local
    // scaling off, and the refresh below repaints either way.
    m_selectedChartId = HitTestChart(false, x, y);
    if (m_selectedChartId == -1) m_localScaling = false;
    RefreshDataWnds(false);
  } else if (m_tracking) {
    ShowTrackingLabel(x, y);
  }
}

void CChartContainer::mouseReleaseEvent(QMouseEvent* event) {
  // The new range is drawn only if Shift is still held when the left button comes up.
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier) &&
      m_state == StateNewRange) {
    if (m_tracking && TrackingLabelExists()) {
      RefreshTracking(true);
    } else {
      Redraw();
    }
    m_state = StateZoomed;
  }
  QWidget::mouseReleaseEvent(event);
}

void CChartContainer::OnMiddleButtonDown(Qt::KeyboardModifiers modifiers, int x, int y) {
  setFocus(Qt::MouseFocusReason);
  // Without a visible curve the middle button does nothing but take the focus.
  if (m_charts.empty() || GetVisibleChart(-1) == nullptr) return;
  if (!(modifiers & Qt::ControlModifier)) {
    ToggleTracking();
    return;
  }
  // Ctrl with the middle button flips local scaling. Turning it off clears the selection with a
  // repaint.
  m_localScaling = !m_localScaling;
  if (m_localScaling) {
    m_selectedChartId = HitTestChart(true, x, y);
    if (m_selectedChartId == -1) m_selectedChartId = SelectFirstVisibleChart();
  } else {
    m_selectedChartId = SelectChart(-1, true);
  }
}

void CChartContainer::ToggleTracking() {
  m_tracking = !m_tracking;
  if (!m_tracking) {
    CloseDataWnd(m_pTrackingLabel);
    // DBL_MAX stands for "no tracked position".
    m_trackX = DBL_MAX;
    m_trackY = DBL_MAX;
  }
}

void CChartContainer::wheelEvent(QWheelEvent* event) {
  // Some platforms turn a Shift-wheel into a horizontal one.
  const QPoint angle = event->angleDelta();
  // When the vertical delta is 0, the horizontal one is used.
  const int delta = angle.y() != 0 ? angle.y() : angle.x();
  const double width = m_endX - m_startX;
  if (event->modifiers() & Qt::ShiftModifier) {
    // Each wheel notch moves the range by a tenth of its width: over [0, 50], scrolling down gives
    // [-5, 45] and scrolling up gives [5, 55]. A zero delta moves nothing.
    if (delta < 0) MoveRange(0.1 * width);
    if (delta > 0) MoveRange(-0.1 * width);
  } else if ((event->modifiers() & Qt::ControlModifier) && ScaleSelectedChart(delta < 0 ? -1 : 1)) {
    AfterMultiplierChange();
  }
  QWidget::wheelEvent(event);
}

// While a multiplier changes the label's rows would be stale: it hides until the timer brings it back.
void CChartContainer::AfterMultiplierChange() {
  // Restarting the single-shot timer on every step means the label comes back 500 ms after the
  // last change, not after the first.
  if (m_pTrackingLabel && m_pTrackingLabel->IsCreated()) {
    if (m_pTrackingLabel->isVisible()) m_pTrackingLabel->hide();
    m_scaleTimer.start();
  }
  Redraw();
}

void CChartContainer::OnScaleTimer() {
  m_scaleTimer.stop();
  // The label is refreshed under a rebuilt transform only while tracking is on and the label
  // exists.
  if (!m_tracking || !TrackingLabelExists()) return;
  UpdateTransform();
  RefreshTrackingLabel();
  Redraw();
}

// The arrow and page keys belong to the chart while it has curves to show; they do not reach the
// surrounding dialog then.
void CChartContainer::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool moves = key == Qt::Key_Right || key == Qt::Key_Left;
  const bool scales = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp ||
                      key == Qt::Key_PageDown;
  // Other keys, and every key while no curve is visible, go to the base handler and so on to the
  // surrounding widgets.
  if ((!moves && !scales) || GetVisibleChart(-1) == nullptr) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (moves) MoveRangeByKey(key);
  if (scales) ScaleByKey(key);
  event->accept();
}

void CChartContainer::MoveRangeByKey(int key) {
  const double width = m_endX - m_startX;
  // The right arrow gives a positive dx, which shows smaller X values: over [0, 100], the range
  // becomes [-10, 90].
  MoveRange(key == Qt::Key_Right ? 0.1 * width : -0.1 * width);
}

void CChartContainer::ScaleByKey(int key) {
  // Up and Down scale by one step, Page Up and Page Down by ten, and any other key changes
  // nothing.
  double steps = 0;
  switch (key) {
    case Qt::Key_Up: steps = 1; break;
    case Qt::Key_Down: steps = -1; break;
    case Qt::Key_PageUp: steps = 10; break;
    case Qt::Key_PageDown: steps = -10; break;
    default: return;
  }
  if (ScaleSelectedChart(steps)) AfterMultiplierChange();
}

double CChartContainer::BeginZoomAnchor(int x, int y) {
  // The state is set before the marker is queued, so the next Shift press takes the zoom branch in
  // OnLeftButtonDown.
  m_state = StateAnchorSet;
  const double anchor = MousePointToData(x, y).x;
  DrawZoomMarker(x);
  return anchor;
}

double CChartContainer::ZoomToAnchor(int x, int y, double anchorX) {
  const double other = MousePointToData(x, y).x;
  // A refused range repaints at once, which also clears the first marker. An accepted one queues a
  // second marker beside the first, and both stay until a Redraw clears them.
  if (!ZoomToRange(anchorX, other)) {
    Redraw();
  } else {
    DrawZoomMarker(x);
  }
  return other;
}

// The marker shows in the next paint; any later repaint takes it away again.
void CChartContainer::DrawZoomMarker(int x) {
  // update() only schedules a paint, unlike the synchronous repaint in Redraw, so several markers
  // can pile up in the list before they are drawn.
  m_pendingZoomMarkers.push_back(x);
  update();
}

void CChartContainer::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Gaining or losing the focus changes the focus frame drawn with the background, so the whole
  // window is repainted.
  Redraw();
}

void CChartContainer::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  Redraw();
}

bool CChartContainer::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  const Qt::CursorShape wanted = m_tracking ? Qt::CrossCursor : Qt::ArrowCursor;
  // The cursor is checked after every event, so it follows tracking being switched on or off
  // without any extra call.
  if (cursor().shape() != wanted) setCursor(wanted);
  return handled;
}

// One checkable item per curve; each toggles its own curve, whatever its id. Below them the
// commands that no button of the program sends, in groups: the data, the view range, and the
// two switches with their state.
std::unique_ptr<QMenu> CChartContainer::BuildContextMenu() {
  // The menu is a child of this window and is owned by the returned pointer, so it is deleted once
  // exec returns in contextMenuEvent.
  auto menu = std::make_unique<QMenu>(this);
  for (const auto& [id, chart] : m_charts) {
    QAction* item = menu->addAction(platform::ToQString(chart->m_name));
    item->setCheckable(true);
    item->setChecked(chart->m_visible);
    const int chartId = id;
    // The id is captured by value, so each item still toggles its own curve after the loop has
    // moved on.
    connect(item, &QAction::triggered, this, [this, chartId] { ToggleChartVisibility(chartId); });
  }
  // The action is returned so that the two switches below can be made checkable.
  const auto addCommand = [this, &menu](ChartCommand id, const char* caption) {
    QAction* item = menu->addAction(QString::fromLatin1(caption));
    connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return item;
  };
  menu->addSeparator();
  addCommand(IDM_VIEWDATA, "View chart data");
  addCommand(IDM_SAVECHARTS, "Save chart(s)");
  addCommand(IDM_PRINTCHARTS, "Print charts");
  menu->addSeparator();
  addCommand(IDM_ZOOMIN, "Zoom In");
  addCommand(IDM_MOVERIGHT, "Move Right");
  addCommand(IDM_MOVELEFT, "Move Left");
  menu->addSeparator();
  for (const auto& [id, caption, on] : {std::tuple{IDM_TRACKING, "Enable Tracking", m_tracking},
                                        std::tuple{IDM_LOCALSCALING, "Enable Loc Scaling", m_localScaling}}) {
    QAction* item = addCommand(id, caption);
    item->setCheckable(true);
    // The check marks show the state at the moment the menu is built.
    item->setChecked(on);
  }
  return menu;
}

void CChartContainer::contextMenuEvent(QContextMenuEvent* event) {
  // With no curves, no menu opens at all.
  if (m_charts.empty()) return;
  BuildContextMenu()->exec(event->globalPos());
}

void CChartContainer::OnCommand(int id) {
  // The width is taken before any command changes the range, and the two move commands shift by a
  // tenth of it.
  const double width = m_endX - m_startX;
  switch (id) {
    case IDM_LEGEND:
      // The legend command closes a shown legend and otherwise opens or rebuilds it.
      if (m_pLegend && m_pLegend->IsCreated() && m_pLegend->isVisible()) {
        CloseDataWnd(m_pLegend);
      } else {
        ShowLegend();
      }
      break;
    case IDM_RANGEBOXES:
      m_showRangeBoxes = !m_showRangeBoxes;
      Redraw();
      break;
    case IDM_ZOOMIN: {
      const auto [a, b] = ZoomInRange();
      ZoomAndRedraw(a, b);
      break;
    }
    case IDM_MOVERIGHT: MoveRange(0.1 * width); break;
    case IDM_MOVELEFT: MoveRange(-0.1 * width); break;
    case IDM_UNDOZOOM: UndoZoom(); break;
    case IDM_FULLVIEW: FullView(); break;
    case IDM_TRACKING:
      // Tracking is toggled only while a curve is visible.
      if (GetVisibleChart(-1) != nullptr) ToggleTracking();
      break;
    case IDM_LOCALSCALING: ToggleLocalScaling(); break;
    case IDM_SHOWPOINTS: TogglePointMarkers(); break;
    case IDM_PRINTCHARTS: PrintCharts(); break;
    case IDM_VIEWDATA: OnViewData(); break;
    case IDM_SAVECHARTS: OnSaveCharts(); break;
    default:
      // The 26 ids from IDM_FIRSTCHART to IDM_LASTCHART map to chart ids 0 through 25, so
      // IDM_FIRSTCHART + 3 toggles curve 3.
      if (id >= IDM_FIRSTCHART && id <= IDM_LASTCHART) ToggleChartVisibility(id - IDM_FIRSTCHART);
      break;
  }
}

void CChartContainer::ToggleLocalScaling() {
  // With nothing visible, local scaling is forced off and the selection is cleared, rather than
  // toggled.
  if (GetVisibleChart(-1) == nullptr) {
    m_localScaling = false;
    m_selectedChartId = -1;
    return;
  }
  m_localScaling = !m_localScaling;
  m_selectedChartId = m_localScaling ? SelectFirstVisibleChart() : SelectChart(-1, true);
}

void CChartContainer::TogglePointMarkers() {
  // Without a selection, the first visible curve is selected without a repaint and local scaling
  // is turned on, because the refresh below repaints anyway.
  if (m_selectedChartId == -1) {
    const CChart* first = GetVisibleChart(-1);
    if (first == nullptr) {
      platform::MessageBox(u"Select a chart first", {}, platform::PromptIcon::Error);
      return;
    }
    m_localScaling = true;
    m_selectedChartId = SelectChart(first->m_id, false);
  }
  if (CChart* chart = GetChart(m_selectedChartId)) {
    chart->m_showPoints = !chart->m_showPoints;
    RefreshDataWnds(false);
  }
}

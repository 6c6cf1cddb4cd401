// The container model's curve store: adding, removing, finding, selecting, showing and copying.
#include "ChartCtrlLib/ChartModel.h"

#include <algorithm>

#include "base/Numbers.h"
#include "base/Utf16.h"

CChartModel::CChartModel(std::u16string name) : m_containerName(std::move(name)) {}

// Negative sizes are stored as 0.
void CChartModel::SetClientSize(int width, int height) {
  m_clientWidth = std::max(0, width);
  m_clientHeight = std::max(0, height);
}

// A 3-pixel margin at the left and top, and 4 pixels at the right and bottom: a 400×300 client
// gives (3, 3, 393, 293).
RectF CChartModel::PlotRect() const {
  return RectF{3.0f, 3.0f, static_cast<float>(ClientWidth() - 7),
               static_cast<float>(ClientHeight() - 7)};
}

// An empty name becomes "Chart_<id>". A name over 16 characters is cut to 15 minus the id's digits
// and then joined with "_" and the id, giving exactly 16 characters: a 20-character name with id 7
// keeps its first 14 characters plus "_7". A name of 16 or fewer that another curve already uses
// gets "_<id>" appended.
std::u16string CChartModel::MakeChartName(const std::u16string& name, int id) const {
  const std::u16string digits = qv::AsciiToUtf16(qv::FormatInt(id));
  if (name.empty()) return u"Chart_" + digits;
  if (name.size() > 16) {
    const auto keep = static_cast<std::size_t>(
        std::max<std::ptrdiff_t>(0, 15 - static_cast<std::ptrdiff_t>(digits.size())));
    return name.substr(0, keep) + u"_" + digits;
  }
  if (FindChartByName(name) != nullptr) return name + u"_" + digits;
  return name;
}

int CChartModel::AddChart(const std::vector<PointT<double>>& points, int dashStyle, float penWidth,
                          float tension, std::uint32_t color, const std::u16string& name) {
  // Fewer than 3 points are rejected with -1.
  if (points.size() < 3) return -1;
  // Ids grow from the largest one in use, starting at 0 in an empty model.
  const int id = GetMaxChartId() + 1;
  if (m_charts.count(id) != 0) return -1;
  auto chart = std::make_unique<CChart>();
  chart->SetAttributes(id, MakeChartName(name, id), dashStyle, penWidth, tension, color);
  // The points are copied before sorting, so the caller's vector keeps its order.
  chart->m_points = points;
  const auto byX = [](const PointT<double>& a, const PointT<double>& b) { return a.x < b.x; };
  // A measurement's channels come in time order: checking costs one pass, sorting far more.
  if (!std::is_sorted(chart->m_points.begin(), chart->m_points.end(), byX))
    std::sort(chart->m_points.begin(), chart->m_points.end(), byX);
  // After sorting by X, the first and last points hold the curve's X extents.
  chart->m_minX = chart->m_points.front().x;
  chart->m_maxX = chart->m_points.back().x;
  const auto [lo, hi] = MinMaxByY(chart->m_points.begin(), chart->m_points.end());
  chart->m_minY = lo->y;
  chart->m_maxY = hi->y;
  WidenRangeX(chart->m_minX, chart->m_maxX);
  // The model's Y range is replaced by this curve's range, not merged with the ranges of earlier
  // curves.
  m_yMin = chart->m_minY;
  m_yMax = chart->m_maxY;
  m_charts.emplace(id, std::move(chart));
  return id;
}

void CChartModel::RecomputeFullRange() {
  const auto [minX, maxX] = GetExtentsX();
  // While zoomed, the full range is kept as the history's first entry, so only that entry changes
  // and the zoomed view stays as it is.
  if (!m_zoomHistory.empty()) {
    m_zoomHistory.front() = {minX, maxX};
  } else {
    m_startX = minX;
    m_endX = maxX;
  }
  std::tie(m_yMin, m_yMax) = GetExtentsY();
}

bool CChartModel::RemoveChart(int id) {
  auto it = m_charts.find(id);
  if (it == m_charts.end()) return false;
  // Rows marked in the data view belong to the removed curve, so they are dropped with it.
  if (id == m_dataViewChartId) m_dataViewPoints.clear();
  m_charts.erase(it);
  // Removing the last curve resets the whole container, including colours other than those kept by
  // fields.
  if (m_charts.empty()) {
    ResetContainer();
  } else {
    RecomputeFullRange();
  }
  return true;
}

CChart* CChartModel::GetChart(int id) const {
  auto it = m_charts.find(id);
  return it == m_charts.end() ? nullptr : it->second.get();
}

CChart* CChartModel::FindChartByName(const std::u16string& name) const {
  for (const auto& [id, chart] : m_charts) {
    if (chart->m_name == name) return chart.get();
  }
  return nullptr;
}

int CChartModel::GetChartIdByName(const std::u16string& name) const {
  const CChart* chart = FindChartByName(name);
  return chart == nullptr ? -1 : chart->m_id;
}

CChart* CChartModel::GetVisibleChart(int id) const {
  // An id of -1 asks for the first visible curve in ascending id order.
  if (id == -1) {
    for (const auto& [key, chart] : m_charts) {
      if (chart->m_visible) return chart.get();
    }
    return nullptr;
  }
  CChart* chart = GetChart(id);
  return chart != nullptr && chart->m_visible ? chart : nullptr;
}

// The map is ordered by id, so its last key is the largest.
int CChartModel::GetMaxChartId() const { return m_charts.empty() ? -1 : m_charts.rbegin()->first; }

bool CChartModel::SetChartUnitText(int id, const std::u16string& text) {
  // Returns true even when no curve has this id.
  if (CChart* chart = GetChart(id)) chart->SetUnitText(text);
  return true;
}

// Returns the previous multiplier, or 0.0 for an unknown id. Values below 0.1 are stored as 0.1:
// asking for 0.05 stores 0.1.
double CChartModel::SetChartMultiplier(int id, double multiplier) {
  CChart* chart = GetChart(id);
  if (chart == nullptr) return 0.0;
  const double previous = chart->m_multiplier;
  if (multiplier != previous) chart->m_multiplier = multiplier < 0.1 ? 0.1 : multiplier;
  return previous;
}

int CChartModel::GetSelectedChartId() const {
  for (const auto& [id, chart] : m_charts) {
    if (chart->m_selected) return id;
  }
  return -1;
}

// The previously selected curve always loses its flag. A curve is selected only with local scaling
// on and an id other than the current one, so asking again for the selected id deselects it and
// returns -1. m_selectedChartId itself is left to the caller.
int CChartModel::SelectChart(int id) {
  if (m_selectedChartId != -1) {
    if (CChart* old = GetChart(m_selectedChartId)) old->m_selected = false;
  }
  if (m_localScaling && id != -1 && id != m_selectedChartId) {
    if (CChart* chart = GetChart(id)) {
      chart->m_selected = true;
      return id;
    }
  }
  return -1;
}

int CChartModel::SelectFirstVisibleChart() {
  CChart* chart = GetVisibleChart(-1);
  if (chart == nullptr) return -1;
  // Selecting the curve that is already selected changes nothing.
  if (chart->m_id == m_selectedChartId) return chart->m_id;
  if (CChart* old = GetChart(m_selectedChartId)) old->m_selected = false;
  chart->m_selected = true;
  return chart->m_id;
}

void CChartModel::DeselectAll() {
  for (auto& [id, chart] : m_charts) chart->m_selected = false;
}

int CChartModel::HitTestChart(int x, int y) {
  if (m_charts.empty()) return -1;
  if (!m_transform) UpdateTransform();
  // The 6-pixel tolerance is turned into a data X range, so that only points near the click are
  // converted to screen coordinates.
  const double fromX = ScreenToData(PointF{float(x - 6), float(y - 6)}, *m_transform, 1.0).x;
  const double toX = ScreenToData(PointF{float(x + 6), float(y + 6)}, *m_transform, 1.0).x;
  const PointF at{static_cast<float>(x), static_cast<float>(y)};
  std::vector<PointF> screen;
  for (auto& [id, chart] : m_charts) {
    // Every curve tested loses its selection flag. The first hit in id order goes through
    // SelectChart, and a miss on every curve clears all flags.
    chart->m_selected = false;
    const std::vector<PointT<double>> points = chart->m_points;
    if (!chart->ConvertToScreen(points, screen, *m_transform, false, fromX, toX)) continue;
    if (FindNearScreenPoint(screen.begin(), screen.end(), at, 6, 6) != screen.end()) {
      return SelectChart(id);
    }
  }
  DeselectAll();
  return -1;
}

// Returns 1 when the curve is now shown, 0 when hidden, and -1 for an unknown id.
int CChartModel::ToggleChartVisibility(int id) {
  CChart* chart = GetChart(id);
  if (chart == nullptr) return -1;
  chart->m_visible = !chart->m_visible;
  // Hiding the selected curve also ends local scaling and the selection; hiding the data view's
  // curve unlinks the data view from it.
  if (!chart->m_visible) {
    if (chart->m_selected) {
      m_localScaling = false;
      m_selectedChartId = -1;
      chart->m_selected = false;
    }
    if (id == m_dataViewChartId) m_dataViewChartId = -1;
  } else if (m_selectedChartId == -1) {
    m_localScaling = false;
  }
  return chart->m_visible ? 1 : 0;
}

void CChartModel::ResetContainer() {
  // The X and Y ranges start empty, with the lower bound above the upper one.
  m_yMin = DBL_MAX;
  m_yMax = -DBL_MAX;
  m_startX = DBL_MAX;
  m_endX = -DBL_MAX;
  m_horzAxisY = 0.0f;
  m_vertAxisMode = 1;
  m_horzAxisMode = 1;
  m_scaleX = 1.0;
  m_scaleY = 1.0;
  m_tracking = false;
  m_localScaling = false;
  m_showRangeBoxes = false;
  ClearTrackingPoint();
  m_precision = 3;
  m_zoomAnchorX = 0.0;
  m_state = StateFullView;
  m_selectedChartId = -1;
  m_dataViewChartId = -1;
  m_charts.clear();
  m_dataViewPoints.clear();
  m_zoomHistory.clear();
  m_transform.reset();
}

void CChartModel::CopyModelTo(CChartModel& target, bool full, const std::u16string& name,
                              bool withTrackedPoints) const {
  // Colours, the Y range, tracking settings and every curve (through Clone) are always copied.
  target.m_containerName = name.empty() ? m_containerName : name;
  target.m_axisXLabel = m_axisXLabel;
  target.m_backColor = m_backColor;
  target.m_borderColor = m_borderColor;
  target.m_axesColor = m_axesColor;
  target.m_zoomColor = m_zoomColor;
  target.m_trackingColor = m_trackingColor;
  target.m_selPointsColor = m_selPointsColor;
  target.m_dataWndFillColor = m_dataWndFillColor;
  target.m_dataWndBorderColor = m_dataWndBorderColor;
  target.m_gridColor = m_gridColor;
  target.m_yMin = m_yMin;
  target.m_yMax = m_yMax;
  target.m_tracking = m_tracking;
  target.m_trackX = m_trackX;
  target.m_trackY = m_trackY;
  target.m_trackTolerance = m_trackTolerance;
  target.m_precision = m_precision;
  target.m_charts.clear();
  for (const auto& [id, chart] : m_charts) target.m_charts.emplace(id, chart->Clone(true));
  // A full copy also carries the visible range, zoom history and selection. Otherwise the target's
  // visible range becomes the source's full X range.
  if (full) {
    target.m_startX = m_startX;
    target.m_endX = m_endX;
    target.m_zoomHistory = m_zoomHistory;
    target.m_localScaling = m_localScaling;
    target.m_selectedChartId = m_selectedChartId;
    target.m_showRangeBoxes = m_showRangeBoxes;
    if (withTrackedPoints) target.m_trackedPoints = m_trackedPoints;
  } else {
    target.m_startX = GetFullStartX();
    target.m_endX = GetFullEndX();
  }
  // The state follows the target's own history, so an anchor or a pending new range is never
  // carried over.
  target.m_state = target.m_zoomHistory.empty() ? StateFullView : StateZoomed;
}

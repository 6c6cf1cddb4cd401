// The container model's X range with its zoom history, the scales and the data/screen transform.
#include <algorithm>
#include <cmath>

#include "ChartCtrlLib/ChartModel.h"
#include "base/Numbers.h"
#include "base/Utf16.h"

// The front of the zoom history holds the range shown before the first zoom, which is the full
// range. With no history, the current range is the full one.
double CChartModel::GetFullStartX() const {
  return m_zoomHistory.empty() ? m_startX : m_zoomHistory.front().first;
}

double CChartModel::GetFullEndX() const {
  return m_zoomHistory.empty() ? m_endX : m_zoomHistory.front().second;
}

// Grows the full range to take in [minX, maxX] without changing the current zoom. With history,
// only the stored full range changes. A range whose minX is not below maxX, or that has a NaN, is
// refused. Example: full 0..10 widened by 5..20 gives 0..20.
bool CChartModel::WidenRangeX(double minX, double maxX) {
  if (!(minX < maxX)) return false;
  const double s = GetFullStartX();
  const double e = GetFullEndX();
  // A reversed full range stands for no range yet, so the given range replaces it instead of being
  // merged with it.
  if (s > e) {
    m_startX = minX;
    m_endX = maxX;
    return true;
  }
  const double s2 = std::min(minX, s);
  const double e2 = std::max(maxX, e);
  if (!m_zoomHistory.empty()) {
    m_zoomHistory.front() = {s2, e2};
  } else {
    m_startX = s2;
    m_endX = e2;
  }
  return true;
}

std::pair<double, double> CChartModel::GetExtentsX() const {
  // With no charts the pair stays reversed, DBL_MAX over -DBL_MAX, so callers get no usable
  // extents.
  std::pair<double, double> r{DBL_MAX, -DBL_MAX};
  for (const auto& [id, chart] : m_charts) {
    r.first = std::min(r.first, chart->m_minX);
    r.second = std::max(r.second, chart->m_maxX);
  }
  return r;
}

std::pair<double, double> CChartModel::GetExtentsY() const {
  std::pair<double, double> r{DBL_MAX, -DBL_MAX};
  for (const auto& [id, chart] : m_charts) {
    r.first = std::min(r.first, chart->m_minY);
    r.second = std::max(r.second, chart->m_maxY);
  }
  return r;
}

bool CChartModel::ZoomToRange(double a, double b) {
  // An empty range (both ends on one point) would make the X scale infinite.
  if (!(a != b) || std::isnan(a) || std::isnan(b)) return false;
  const double s = GetFullStartX();
  const double e = GetFullEndX();
  const bool aInside = s <= a && a <= e;
  const bool bInside = s <= b && b <= e;
  // The zoom is refused only when both ends lie outside the full range. One end inside is enough,
  // and the other may reach past it.
  if (!aInside && !bInside) return false;
  // The range shown now is pushed first, so UndoZoom can return to it. The ends are then ordered,
  // so a from-right-to-left selection gives the same range.
  m_zoomHistory.emplace_back(m_startX, m_endX);
  m_startX = std::min(a, b);
  m_endX = std::max(a, b);
  m_state = StateNewRange;
  return true;
}

bool CChartModel::UndoZoom() {
  if (m_zoomHistory.empty()) return false;
  std::tie(m_startX, m_endX) = m_zoomHistory.back();
  m_zoomHistory.pop_back();
  // Once the history is empty, the full view is back.
  m_state = m_zoomHistory.empty() ? StateFullView : StateZoomed;
  return true;
}

void CChartModel::FullView() {
  const double s = GetFullStartX();
  const double e = GetFullEndX();
  m_startX = s;
  m_endX = e;
  m_zoomHistory.clear();
  // Besides dropping the zoom history, the full view makes every curve visible again.
  for (auto& [id, chart] : m_charts) chart->m_visible = true;
  m_state = StateFullView;
}

// With an anchor, the anchor becomes one end of the new range and its width is the difference of
// the anchor's two distances. View 0..10 with anchor 2 gives 2..8; anchor 7 gives 3..7. Without an
// anchor, a tenth comes off each side, so 0..10 gives 1..9.
std::pair<double, double> CChartModel::ZoomInRange() const {
  const double w = m_endX - m_startX;
  if (m_state == StateAnchorSet) {
    const double a = m_zoomAnchorX;
    const double left = a - m_startX;
    const double right = m_endX - a;
    if (right > left) return {a, m_endX - left};
    if (right < left) return {m_startX + right, a};
  }
  // Also for an anchor in the very middle: moving both ends in by its distance would leave nothing.
  return {m_startX + 0.1 * w, m_endX - 0.1 * w};
}

// A span that is empty, reversed or not finite is taken as one data unit, so no scale divides by
// zero.
static double UsableSpan(double span) { return span > 0 && std::isfinite(span) ? span : 1.0; }

std::pair<double, double> CChartModel::CalcScales(const RectF& rect, double startX, double endX,
                                                  double yMin, double yMax) const {
  // With no curves, both scales are 1.
  if (m_charts.empty()) return {1.0, 1.0};
  const double w = std::max(0.0f, rect.width);
  const float h = std::max(0.0f, rect.height);
  // The margin is negative, so the Y scale uses 80% of the height. A height of 500 leaves 400
  // pixels, and a Y span of 20 then gives 20 pixels per unit.
  const double margin = static_cast<double>(h * -0.1f);
  const double scaleX = w / UsableSpan(endX - startX);
  const double scaleY = (static_cast<double>(h) + 2 * margin) / UsableSpan(yMax - yMin);
  // A scale that is still not finite, such as from an infinite width or height, becomes 0.
  return {std::isfinite(scaleX) ? scaleX : 0.0, std::isfinite(scaleY) ? scaleY : 0.0};
}

ChartTransform CChartModel::CalcTransform(double startX, double endX, double yMin,
                                          double yMax) const {
  const RectF plot = PlotRect();
  const AxisPlacement horz = PlaceHorzAxis(plot, yMin, yMax);
  const AxisPlacement vert = PlaceVertAxis(plot, startX, endX);
  const auto [sx, sy] = CalcScales(plot, startX, endX, yMin, yMax);
  return MakeTransform(sx, sy, vert, horz, startX, endX, yMin, yMax, true);
}

void CChartModel::UpdateTransform() {
  m_transform = CalcTransform(m_startX, m_endX, m_yMin, m_yMax);
}

// Takes the layout the painter drew with, so mouse mapping and tracking use the same transform and
// axis placement as the picture.
void CChartModel::KeepLayout(const ChartLayout& layout) {
  m_transform = layout.transform;
  m_scaleX = layout.scaleX;
  m_scaleY = layout.scaleY;
  m_vertAxisMode = layout.vert.code;
  m_horzAxisMode = layout.horz.code;
  m_horzAxisY = layout.horz.position;
}

PointT<double> CChartModel::MousePointToData(int x, int y) {
  // The transform is built on first use.
  if (!m_transform) UpdateTransform();
  return ScreenToData(PointF{static_cast<float>(x), static_cast<float>(y)}, *m_transform, 1.0);
}

RectI CChartModel::GetXRangeRect(double startX, double endX) {
  if (!m_transform) UpdateTransform();
  const PointI left = RoundToPoint(m_transform->ToScreenX(startX), 0.0f);
  const PointI right = RoundToPoint(m_transform->ToScreenX(endX), 0.0f);
  // The rectangle spans the whole client height between the screen positions of the two X values.
  return RectI{left.x, 0, right.x, ClientHeight()};
}

std::pair<double, double> CChartModel::GetMultiplierStep(const CChart& chart) const {
  if (ClientHeight() <= 0) return {1.0, 0.0};
  // With no client height, the multiplier is 1 and the step 0. Otherwise one step moves the
  // curve's largest absolute Y by 1% of the client height. Example: height 400 at 20 pixels per
  // unit is 0.2 units, so a largest value of 10 gives a step of 0.02.
  const double largest = std::max(std::fabs(chart.m_minY), std::fabs(chart.m_maxY));
  // A curve that is zero throughout has no height to scale: its multiplier stays.
  const double step = ClientHeight() * 0.01 / m_scaleY / largest;
  return {chart.m_multiplier, std::isfinite(step) ? step : 0.0};
}

bool CChartModel::ScaleSelectedChart(double steps) {
  // Only the selected curve scales, only when visible and selected, and only with local scaling
  // on.
  if (!m_localScaling || m_selectedChartId < 0) return false;
  CChart* chart = GetChart(m_selectedChartId);
  if (chart == nullptr || !chart->m_visible || !chart->m_selected) return false;
  const auto [m, step] = GetMultiplierStep(*chart);
  const double next = m + steps * step;
  // Shrinking stops at a multiplier of 0.1; growing has no limit.
  chart->m_multiplier = steps < 0 ? std::max(next, 0.1) : next;
  return true;
}

std::u16string CChartModel::RangeBoxText(double x) const {
  // The X value is written in general format with m_precision digits.
  return u"X = " + qv::AsciiToUtf16(qv::FormatGeneral(x, m_precision));
}

// The curve record: copying, attributes, conversion to screen points and the nearest-point search.
#include "ChartCtrlLib/Chart.h"

#include <algorithm>
#include <cmath>

#include "ChartCtrlLib/Util.h"

// The implicit memberwise copy carries the points, id, name, style and ranges along, so even a
// partial clone keeps the source's id; only the four display fields below are put back.
std::unique_ptr<CChart> CChart::Clone(bool full) const {
  auto copy = std::make_unique<CChart>(*this);
  if (!full) {
    copy->m_visible = true;
    copy->m_selected = false;
    copy->m_showPoints = true;
    copy->m_multiplier = 1.0;
  }
  return copy;
}

// Visible and show-points are switched back on here, while the selection, the multiplier, the
// points and the unit text are left as they were.
void CChart::SetAttributes(int id, std::u16string name, int dashStyle, float penWidth,
                           float tension, std::uint32_t color) {
  m_id = id;
  m_name = std::move(name);
  m_dashStyle = dashStyle;
  m_penWidth = penWidth;
  m_tension = tension;
  m_color = color;
  m_visible = true;
  m_showPoints = true;
}

bool CChart::ConvertToScreen(const std::vector<PointT<double>>& points, std::vector<PointF>& screen,
                             const ChartTransform& t, bool needTwo, double startX,
                             double endX) const {
  if (points.empty()) return false;
  auto [first, second] = FindXRangeSorted(points.begin(), points.end(), startX, endX);
  // The end iterator is moved one step further when it is not already at the end, so the first
  // point past the range is also converted and the line can run on to the plot's edge.
  if (second != points.end()) ++second;
  const auto n = static_cast<std::size_t>(second - first);
  // On false, `screen` is left untouched; with `needTwo`, a range that holds a single point is
  // refused as well.
  if (n == 0 || (needTwo && n < 2)) return false;
  // Resizing to exactly n overwrites whatever `screen` held, so the caller can reuse one buffer
  // across curves.
  screen.resize(n);
  const double m = m_multiplier;
  auto out = screen.begin();
  for (auto it = first; it != second; ++it, ++out) {
    // The product is skipped only for a multiplier of exactly 1.0. With scaleX 2, offsetX 10,
    // scaleY -1 and offsetY 300, a point (3, 50) becomes the screen point (16, 250).
    const double y = m == 1.0 ? it->y : m * it->y;
    *out = PointF{static_cast<float>(t.scaleX * it->x + t.offsetX),
                  static_cast<float>(t.scaleY * y + t.offsetY)};
  }
  return true;
}

std::pair<std::size_t, std::size_t> CChart::FindNearestPoints(PointT<double> at, double width,
                                                              PointT<double>& nearest) const {
  const double lo = at.x - width / 2;
  const double hi = at.x + width / 2;
  const std::size_t end = m_points.size();
  // The points are sorted, so the first one right of lo is the only candidate for the window.
  auto it = std::upper_bound(m_points.begin(), m_points.end(), lo,
                             [](double v, const PointT<double>& p) { return v < p.x; });
  // Either no point lies right of lo, or the first one lies at or past hi. In both cases `nearest`
  // is not written.
  if (it == m_points.end() || !(it->x < hi)) return {end, 0};
  std::size_t i = static_cast<std::size_t>(it - m_points.begin());
  // Starting from the full width means the first point is always taken, because its distance is
  // below width / 2.
  double best = width;
  std::size_t candidate = i;
  for (; i < end; ++i) {
    const double d = std::fabs(at.x - m_points[i].x);
    // Only a larger distance stops the walk, so among points at equal distance the last one wins.
    // With at.x 5, width 2 and x values 4.5, 5.2, 5.2, 6, the walk ends at index 2 (distance 0.2)
    // and breaks at 6.
    if (d > best) break;
    best = d;
    candidate = i;
  }
  nearest = m_points[candidate];
  std::size_t count = 1;
  // The candidate is the last of its run of equal x values, so counting backwards covers the whole
  // run. In the example above this gives {2, 2}, and the shared points are the indices from
  // candidate − count + 1 to candidate.
  for (std::size_t j = candidate; j > 0 && m_points[j - 1].x == m_points[candidate].x; --j) ++count;
  return {candidate, count};
}

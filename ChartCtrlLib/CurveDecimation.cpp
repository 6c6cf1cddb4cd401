// Min/max-per-column thinning of dense screen polylines.
#include "ChartCtrlLib/CurveDecimation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "ChartCtrlLib/Util.h"

bool IsDenserThanPixels(const std::vector<PointF>& points) {
  if (points.size() < 3) return false;
  const double columns =
      std::floor(double(points.back().x)) - std::floor(double(points.front().x)) + 1.0;
  return static_cast<double>(points.size()) > 2.0 * columns;
}

void DecimateByColumn(const std::vector<PointF>& points, std::vector<PointF>& kept) {
  kept.clear();
  const std::size_t n = points.size();
  std::size_t i = 0;
  while (i < n) {
    // A point whose x is not a number forms its own column: nothing compares below NaN.
    const float columnEnd = Floor(points[i].x) + 1.0f;
    const std::size_t first = i;
    std::size_t lo = i;
    std::size_t hi = i;
    float low = points[i].y;
    float high = points[i].y;
    // Selects rather than branches: with noisy values the new extreme is unpredictable.
    for (++i; i < n && points[i].x < columnEnd; ++i) {
      const float y = points[i].y;
      lo = y < low ? i : lo;
      low = std::min(low, y);
      hi = y > high ? i : hi;
      high = std::max(high, y);
    }
    const std::size_t last = i - 1;
    const std::size_t a = lo < hi ? lo : hi;
    const std::size_t b = lo < hi ? hi : lo;
    kept.push_back(points[first]);
    if (a > first) kept.push_back(points[a]);
    if (b > a && b > first) kept.push_back(points[b]);
    if (last > b && last > first) kept.push_back(points[last]);
  }
}

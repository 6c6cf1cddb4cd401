// Min/max-per-column thinning of dense screen polylines.
#include "ChartCtrlLib/CurveDecimation.h"

#include <cmath>
#include <cstddef>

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
    const float columnEnd = std::floor(points[i].x) + 1.0f;
    const std::size_t first = i;
    std::size_t lo = i;
    std::size_t hi = i;
    for (; i < n && points[i].x < columnEnd; ++i) {
      if (points[i].y < points[lo].y) lo = i;
      if (points[i].y > points[hi].y) hi = i;
    }
    if (i == first) ++i;  // a point whose x is not a number forms its own column
    const std::size_t last = i - 1;
    const std::size_t a = lo < hi ? lo : hi;
    const std::size_t b = lo < hi ? hi : lo;
    kept.push_back(points[first]);
    if (a > first) kept.push_back(points[a]);
    if (b > a && b > first) kept.push_back(points[b]);
    if (last > b && last > first) kept.push_back(points[last]);
  }
}

// Rectangle and rounding helpers of the chart library.
#include "ChartCtrlLib/Util.h"

#include <limits>

RectF RectFFromCentre(float x, float y, float width, float height) {
  const float halfW = static_cast<float>(width / 2.0);
  const float halfH = static_cast<float>(height / 2.0);
  return RectF{x - halfW, y - halfH, width, height};
}

RectI RectFToPixels(const RectF& rect) {
  RectI r;
  r.left = std::max(0, static_cast<int>(std::floor(rect.x)));
  r.top = std::max(0, static_cast<int>(std::floor(rect.y)));
  r.right = static_cast<int>(std::ceil(rect.x + rect.width));
  r.bottom = static_cast<int>(std::ceil(rect.y + rect.height));
  return r;
}

// Values beyond the int range (a point far off screen) are clamped rather than overflowed.
static int RoundHalfAway(float v) {
  const double r = v < 0 ? v - 0.5 : v + 0.5;
  if (!(r > -2147483648.0)) return std::numeric_limits<int>::min();
  if (!(r < 2147483647.0)) return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

PointI RoundToPoint(float x, float y) { return PointI{RoundHalfAway(x), RoundHalfAway(y)}; }

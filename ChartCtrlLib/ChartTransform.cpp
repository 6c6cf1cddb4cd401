// Axis placement and the data/screen transform shared by painting, hit testing and tracking.
#include "ChartCtrlLib/ChartTransform.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

AxisPlacement PlaceHorzAxis(const RectF& rect, double yMin, double yMax) {
  if (yMin < 0 && yMax > 0) {
    const float part = static_cast<float>(rect.height * std::fabs(yMax) / (yMax - yMin));
    return AxisPlacement{1, rect.y + part};
  }
  if (yMin >= 0) return AxisPlacement{2, rect.y + rect.height};
  return AxisPlacement{0, rect.y};
}

AxisPlacement PlaceVertAxis(const RectF& rect, double startX, double endX) {
  if (startX < 0 && endX > 0) {
    const float part = static_cast<float>(rect.width * std::fabs(startX) / (endX - startX));
    return AxisPlacement{1, rect.x + part};
  }
  if (startX >= 0) return AxisPlacement{0, rect.x};
  return AxisPlacement{2, rect.x + rect.width};
}

// How many lines a step apart fit strictly inside `distance`: a distance within a thousandth of a
// step of a whole number of steps ends on a line. The count rests on one division, which no
// compiler fuses; float rounding of the positions it came from stays far below that thousandth.
static int LinesWithin(double distance, double step) {
  constexpr double kOnTheEdge = 1e-3;
  constexpr double kMostSteps = 1e6;  // far beyond any plot's ten; keeps the conversion defined
  const double steps = std::min(distance / step, kMostSteps);
  if (!(steps > 1)) return 0;
  const double nearest = std::round(steps);
  return static_cast<int>(std::fabs(steps - nearest) <= kOnTheEdge ? nearest : std::ceil(steps)) - 1;
}

std::vector<float> GridLines(float axis, float low, float high, float step) {
  std::vector<float> lines;
  if (!(step > 0) || !std::isfinite(axis)) return lines;
  const int towardsHigh = LinesWithin(static_cast<double>(high) - axis, step);
  const int towardsLow = LinesWithin(static_cast<double>(axis) - low, step);
  for (int k = 1; k <= towardsHigh; ++k) lines.push_back(axis + k * step);
  for (int k = 1; k <= towardsLow; ++k) lines.push_back(axis - k * step);
  return lines;
}

double GridStep(const ChartTransform& transform, const RectF& plot) {
  if (transform.scaleY == 0.0) return 0.0;
  const double height = static_cast<double>(std::trunc(plot.y)) - std::trunc(plot.Bottom());
  return height / transform.scaleY / 10;
}

static double Finite(double value) { return std::isfinite(value) ? value : DBL_MAX; }

PointT<double> ScreenToData(PointF screen, const ChartTransform& t, double multiplier) {
  PointT<double> p{DBL_MAX, DBL_MAX};
  if (t.scaleX != 0.0) p.x = Finite((screen.x - t.offsetX) / t.scaleX);
  if (t.scaleY != 0.0 && multiplier != 0.0)
    p.y = Finite(((screen.y - t.offsetY) / t.scaleY) / multiplier);
  return p;
}

// A float narrowing that keeps values beyond the float range instead of turning them infinite.
static double NarrowIf(bool narrow, double v) {
  if (!narrow || !(std::fabs(v) <= FLT_MAX)) return v;
  return static_cast<float>(v);
}

ChartTransform MakeTransform(double scaleX, double scaleY, AxisPlacement vert, AxisPlacement horz,
                             double startX, double endX, double yMin, double yMax, bool narrow) {
  ChartTransform t;
  t.scaleX = NarrowIf(narrow, scaleX);
  t.scaleY = NarrowIf(narrow, -scaleY);
  t.offsetX = vert.position;
  t.offsetY = horz.position;
  if (vert.code == 1 && horz.code == 1) return t;
  const double tX = vert.code == 0 ? -startX : vert.code == 2 ? -endX : 0.0;
  const double tY = horz.code == 0 ? -yMax : horz.code == 2 ? -yMin : 0.0;
  t.offsetX += t.scaleX * NarrowIf(narrow, tX);
  t.offsetY += t.scaleY * NarrowIf(narrow, tY);
  return t;
}

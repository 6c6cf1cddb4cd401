// The linear map between data and screen coordinates, and where the axes and grid lines lie on
// screen.
#pragma once

#include <vector>

#include "ChartCtrlLib/PointT.h"
#include "ChartCtrlLib/Util.h"

struct ChartTransform {
  double scaleX = 1.0;
  double scaleY = -1.0;
  double offsetX = 0.0;
  double offsetY = 0.0;

  float ToScreenX(double x) const { return static_cast<float>(scaleX * x + offsetX); }
  float ToScreenY(double y) const { return static_cast<float>(scaleY * y + offsetY); }
};

// Placement code (0: top/left edge, 1: on the zero line, 2: bottom/right edge) and screen position.
struct AxisPlacement {
  int code = 1;
  float position = 0.0f;
};

// What a picture of the chart was drawn with: the transform, the scales (scaleY positive) and the
// axes. The window keeps its last picture's layout for hit tests, tracking and scaling steps.
struct ChartLayout {
  ChartTransform transform;
  double scaleX = 1.0;
  double scaleY = 1.0;
  AxisPlacement vert;  // the vertical axis: its code and screen x
  AxisPlacement horz;  // the horizontal axis: its code and screen y
};

AxisPlacement PlaceHorzAxis(const RectF& rect, double yMin, double yMax);
AxisPlacement PlaceVertAxis(const RectF& rect, double startX, double endX);

// Grid lines `step` apart from the axis at `axis` outwards, strictly between the edges `low` and
// `high`: first those towards `high`, then those towards `low`. A line within rounding of an edge
// lies on it and is left out, in every build: whether a compiler fuses the multiply and add of a
// line's position (-march=native, -ffp-contract=fast) decides nothing.
std::vector<float> GridLines(float axis, float low, float high, float step);

// The grid step of a printed curve's label: a tenth of the plot's height in data units, between
// its top and bottom on whole units. The transform's offset drops out of that difference and is
// left out, so that no rounding of it (fused or not) tips the label's last digit.
double GridStep(const ChartTransform& transform, const RectF& plot);

// Inverse of the transform; a component it cannot give (zero scale, zero multiplier,
// overflow) comes back as +DBL_MAX, the chart's "none".
PointT<double> ScreenToData(PointF screen, const ChartTransform& transform, double multiplier);

// Offsets from the axis positions, corrected by the axis codes so that the X range spans the
// plot and Y = 0 lies on the horizontal axis. `narrow` rounds scales and corrections to float.
ChartTransform MakeTransform(double scaleX, double scaleY, AxisPlacement vert, AxisPlacement horz,
                             double startX, double endX, double yMin, double yMax, bool narrow);

// The grid's lines without a window: every tenth of the plot from the axis outwards, none on an
// edge, and the same lines whatever the last bit of the axis position or the step, as a build
// that fuses multiply and add into one rounding (-march=native) computes them.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ChartCtrlLib/ChartPainter.h"
#include "ChartCtrlLib/ChartTransform.h"

namespace {

struct Case {
  const char* what;
  int windowSize;  // the window's height (Y) or width (X); its plot lies 3 pixels inside
  bool vertical;   // the grid's vertical lines, placed from the X range
  double from, to;
  int towardsHigh, towardsLow;  // lines below (Y) or right of (X) the axis, and above or left
};

const Case kCases[] = {
    // The zero line at a whole number of tenths: its outermost tenth ends on the edge.
    {"Y -1 to 4, window 164 high", 164, false, -1, 4, 1, 7},
    {"Y -1 to 9, window 25 high", 25, false, -1, 9, 0, 8},
    {"Y -4 to 1, window 326 high", 326, false, -4, 1, 7, 1},
    {"X -1 to 4, window 645 wide", 645, true, -1, 4, 7, 1},
    {"X -3 to 7, window 800 wide", 800, true, -3, 7, 6, 2},
    // The axis on an edge: nine lines towards the other edge, the tenth on it.
    {"Y 2 to 5: axis at the bottom, window 20 high", 20, false, 2, 5, 0, 9},
    {"Y 2 to 5: axis at the bottom, window 1080 high", 1080, false, 2, 5, 0, 9},
    {"Y -5 to -2: axis at the top", 450, false, -5, -2, 9, 0},
    {"X 0 to 12.5: axis at the left", 1920, true, 0, 12.5, 9, 0},
    {"X -8 to -1: axis at the right", 647, true, -8, -1, 0, 9},
    // The zero line between two tenths.
    {"Y -2 to 6", 360, false, -2, 6, 2, 7},
    {"X -0.3 to 9.7", 640, true, -0.3, 9.7, 9, 0},
};

// The plot of a window side as the chart paints it, and the axis on it.
struct Side {
  float low, high, step, axis;
};

Side SideOf(const Case& c) {
  const float extent = static_cast<float>(c.windowSize - 1) - 6.0f;
  const RectF plot{3.0f, 3.0f, extent, extent};
  const float axis = c.vertical ? PlaceVertAxis(plot, c.from, c.to).position : PlaceHorzAxis(plot, c.from, c.to).position;
  return Side{3.0f, 3.0f + extent, extent / 10, axis};
}

}  // namespace

TEST(ChartGridTest, LinesEveryTenthFromTheAxisAndNoneOnAnEdge) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Side s = SideOf(c);
    const std::vector<float> lines = GridLines(s.axis, s.low, s.high, s.step);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.towardsHigh + c.towardsLow));
    for (int k = 1; k <= c.towardsHigh; ++k) EXPECT_NEAR(lines[k - 1], s.axis + k * s.step, 1e-3) << k;
    for (int k = 1; k <= c.towardsLow; ++k) EXPECT_NEAR(lines[c.towardsHigh + k - 1], s.axis - k * s.step, 1e-3) << -k;
  }
}

// An axis or step one float step off, as a fused or an unfused multiply-add leaves them, draws
// the same number of lines.
TEST(ChartGridTest, TheLastBitOfAPositionDecidesNoLine) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const Side s = SideOf(c);
    for (const float axis : {std::nextafter(s.axis, -1e9f), s.axis, std::nextafter(s.axis, 1e9f)}) {
      for (const float step : {std::nextafter(s.step, 0.0f), s.step, std::nextafter(s.step, 1e9f)}) {
        EXPECT_EQ(GridLines(axis, s.low, s.high, step).size(), static_cast<std::size_t>(c.towardsHigh + c.towardsLow))
            << axis << " " << step;
      }
    }
  }
}

TEST(ChartGridTest, NoStepNoLines) {
  EXPECT_TRUE(GridLines(50, 3, 103, 0).empty());
  EXPECT_TRUE(GridLines(50, 3, 103, -1).empty());
  EXPECT_TRUE(GridLines(NAN, 3, 103, 10).empty());
  EXPECT_TRUE(GridLines(INFINITY, 3, 103, 10).empty());
  EXPECT_EQ(GridLines(50, 45, 55, 10).size(), 0u);  // not one step to either edge
}

// A printed curve's grid label comes from the scale alone: any offset, however a fused or an
// unfused multiply-add rounded it, gives the same step to the last bit.
TEST(ChartGridTest, TheGridStepOfTheLabelDependsOnTheScaleAlone) {
  const RectF plot{3.6f, 3.6f, 100.0f, 100.5f};  // on whole units from 3 to 104
  ChartTransform transform{.scaleX = 1.0, .scaleY = -77.7, .offsetX = 0.0, .offsetY = 0.0};
  const double step = GridStep(transform, plot);
  EXPECT_DOUBLE_EQ(step, 0.12998712998713);  // 101 units / 77.7 a data unit / 10
  for (const double offset : {0.1, 57.3, 123.456789, -987.654321, 1e6 / 3}) {
    transform.offsetY = offset;
    EXPECT_EQ(GridStep(transform, plot), step) << offset;
  }
  transform.scaleY = 0.0;
  EXPECT_EQ(GridStep(transform, plot), 0.0);
}

// The chart container's model without a window: curves, ranges and zoom history, transforms,
// selection, multipliers and tracking.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "ChartCtrlLib/ChartModel.h"

namespace {

// Points at x = from, from + step, ... with y = yOf(x).
template <class F>
std::vector<PointT<double>> Curve(double from, double to, double step, F yOf) {
  // The 1e-9 slack keeps the end point despite rounding as x accumulates; for example, Curve(0, 1,
  // 0.1, f) gives 11 points, with the last x just under 1.
  std::vector<PointT<double>> points;
  for (double x = from; x <= to + 1e-9; x += step) points.push_back({x, yOf(x)});
  return points;
}

// Line(0, 2) gives exactly three points, the fewest that AddChart accepts.
std::vector<PointT<double>> Line(double from, double to, double y = 1.0) {
  return Curve(from, to, 1.0, [y](double) { return y; });
}

using Range = std::pair<double, double>;
// Packs the visible X range as a pair so that EXPECT_EQ can compare it, and print it, in one step.
Range Visible(const CChartModel& m) { return {m.m_startX, m.m_endX}; }

class ChartModelTest : public ::testing::Test {
 protected:
  // The plot excludes a 3-pixel margin on each side and one more pixel: 107 − 1 − 6 = 100, the
  // same rule ChartGridTest's SideOf uses.
  void SetUp() override { model.SetClientSize(107, 107); }  // plot 100 x 100 at (3, 3)
  // Every curve gets the same style; the result is the new id, or -1 if AddChart refuses the
  // points.
  int Add(std::vector<PointT<double>> pts, const std::u16string& name = {}) {
    return model.AddChart(pts, 0, 2.0f, 0.0f, 0xFF0000FFu, name);
  }
  CChartModel model;
};

// Two points are refused with -1 and nothing is added. Ids start at 0, and after id 1 is removed
// the next curve gets 1 again. Removing an unknown id returns false.
TEST_F(ChartModelTest, AddChartNeedsThreePointsAndGivesIdsFromZero) {
  EXPECT_EQ(Add({{0, 0}, {1, 1}}), -1);
  EXPECT_TRUE(model.m_charts.empty());
  EXPECT_EQ(Add(Line(0, 2)), 0);
  EXPECT_EQ(Add(Line(0, 2)), 1);
  EXPECT_TRUE(model.RemoveChart(1));
  EXPECT_EQ(Add(Line(0, 2)), 1);
  EXPECT_FALSE(model.RemoveChart(9));
}

// An empty name becomes "Chart_" plus the id (4). The 20-character name is cut to 13 characters,
// then "_12" is added. A repeated "Velocity" gets "_14". Lookup by name is case-sensitive.
TEST_F(ChartModelTest, NamesAreMadeDistinct) {
  for (int i = 0; i < 4; ++i) Add(Line(0, 2), u"x" + std::u16string(1, char16_t(u'a' + i)));
  EXPECT_EQ(model.GetChart(model.AddChart(Line(0, 2), 0, 1, 0, 0, u""))->m_name, u"Chart_4");
  for (int i = 5; i < 12; ++i) Add(Line(0, 2), u"n" + std::u16string(1, char16_t(u'a' + i)));
  const int id = Add(Line(0, 2), u"ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(model.GetChart(id)->m_name, u"ABCDEFGHIJKLM_12");
  const int velocity = Add(Line(0, 2), u"Velocity");
  ASSERT_EQ(velocity, 13);
  EXPECT_EQ(model.GetChart(Add(Line(0, 2), u"Velocity"))->m_name, u"Velocity_14");
  EXPECT_EQ(model.GetChartIdByName(u"Velocity"), velocity);
  EXPECT_EQ(model.GetChartIdByName(u"velocity"), -1);
}

// The points are given out of order; they are stored sorted by x, and the extents cover every
// point.
TEST_F(ChartModelTest, PointsAreSortedAndExtentsSet) {
  const int id = Add({{3, 5}, {1, -2}, {2, 9}});
  const CChart& c = *model.GetChart(id);
  EXPECT_EQ(c.m_points.front().x, 1);
  EXPECT_EQ(c.m_minX, 1);
  EXPECT_EQ(c.m_maxX, 3);
  EXPECT_EQ(c.m_minY, -2);
  EXPECT_EQ(c.m_maxY, 9);
}

// The second curve replaces the Y range with its own (0.5, 0.5) and widens X to (-5, 10). After a
// zoom, adding a wider curve keeps the zoomed view but makes (-20, 30) the first entry of the
// history.
TEST_F(ChartModelTest, AddingReplacesTheYRangeAndWidensX) {
  Add(Curve(0, 10, 1, [](double x) { return 100 * x; }));
  Add(Curve(-5, 3, 1, [](double) { return 0.5; }));
  EXPECT_EQ(Visible(model), Range(-5, 10));
  EXPECT_EQ(model.m_yMin, 0.5);
  EXPECT_EQ(model.m_yMax, 0.5);
  ASSERT_TRUE(model.ZoomToRange(2, 4));
  Add(Line(-20, 30));
  EXPECT_EQ(Visible(model), Range(2, 4));
  EXPECT_EQ(model.m_zoomHistory.front(), Range(-20, 30));
}

// UndoZoom refuses when there is no history. Reversed ends are accepted as (2, 8). Three zooms
// leave three history entries: (0, 10), (2, 8) and (1.4, 7.4). Two undos return to (2, 8), still
// zoomed, and the third returns to the full view.
TEST_F(ChartModelTest, ZoomHistoryInOutAndUndoToTheStart) {
  Add(Line(0, 10));
  EXPECT_FALSE(model.UndoZoom());
  EXPECT_TRUE(model.ZoomToRange(8, 2));
  EXPECT_EQ(model.m_state, StateNewRange);
  EXPECT_EQ(Visible(model), Range(2, 8));
  model.ZoomToRange(1.4, 7.4);
  model.ZoomToRange(2, 8);
  EXPECT_EQ(model.m_zoomHistory.size(), 3u);
  EXPECT_EQ(model.GetFullStartX(), 0);
  EXPECT_EQ(model.GetFullEndX(), 10);
  EXPECT_TRUE(model.UndoZoom());
  EXPECT_TRUE(model.UndoZoom());
  EXPECT_EQ(model.m_state, StateZoomed);
  EXPECT_EQ(Visible(model), Range(2, 8));
  EXPECT_TRUE(model.UndoZoom());
  EXPECT_EQ(Visible(model), Range(0, 10));
  EXPECT_EQ(model.m_state, StateFullView);
}

// Each case starts from the full view (0, 10), and a refused range must leave the visible range
// unchanged.
TEST_F(ChartModelTest, ZoomRefusals) {
  Add(Line(0, 10));
  struct Case {
    double a, b;
    bool accepted;
  } cases[] = {
      {-5, 20, false},                 // both ends outside, even though covering the range
      {-5, 5, true},   {5, 5, false},  // a zero-width range is refused
      {NAN, 5, false}, {10, 10.0, false},
  };
  for (const auto& c : cases) {
    const Range before = Visible(model);
    EXPECT_EQ(model.ZoomToRange(c.a, c.b), c.accepted) << c.a << "," << c.b;
    if (!c.accepted) {
      EXPECT_EQ(Visible(model), before);
    }
    model.FullView();
  }
}

// Zooming with a redraw and moving the range need to know whether the window is shown: they
// belong to the window alone, so that no second version with other state codes can be called.
template <class Model>
concept ZoomsWithRedraw = requires(Model& m) { m.ZoomAndRedraw(0.0, 1.0); } ||
                          requires(Model& m) { m.MoveRange(1.0); };
// Checked at compile time: the build fails if CChartModel gains ZoomAndRedraw or MoveRange.
static_assert(!ZoomsWithRedraw<CChartModel>);

// Without an anchor, a tenth is trimmed from each end: (0, 10) gives (1, 9). With the anchor set,
// the listed anchors must give the listed ranges.
TEST_F(ChartModelTest, ZoomInTargets) {
  Add(Line(0, 10));
  EXPECT_EQ(model.ZoomInRange(), Range(1, 9));
  model.m_state = StateAnchorSet;
  const std::pair<double, Range> cases[] = {{2, {2, 8}}, {7, {3, 7}}, {5, {1, 9}}};
  for (const auto& [anchor, expected] : cases) {
    model.m_zoomAnchorX = anchor;
    EXPECT_EQ(model.ZoomInRange(), expected) << anchor;
  }
}

// FullView also makes the hidden curve visible again, empties the zoom history and sets
// StateFullView.
TEST_F(ChartModelTest, FullViewShowsEveryCurveAndClearsHistory) {
  const int id = Add(Line(0, 10));
  model.ToggleChartVisibility(id);
  model.ZoomToRange(3, 4);
  model.ZoomToRange(3.5, 4);
  model.FullView();
  EXPECT_EQ(Visible(model), Range(0, 10));
  EXPECT_TRUE(model.m_zoomHistory.empty());
  EXPECT_TRUE(model.GetChart(id)->m_visible);
  EXPECT_EQ(model.m_state, StateFullView);
}

// Removing the wide curve narrows X to (0, 5) and Y to 3. Removing the last curve sets X to the
// empty pair (DBL_MAX, -DBL_MAX), empties the history, turns tracking off and sets precision back
// to 3, but keeps the track tolerance.
TEST_F(ChartModelTest, RemovingRecomputesRangesAndTheLastResets) {
  const int wide = Add(Curve(-10, 20, 1, [](double x) { return x; }));
  const int narrow = Add(Line(0, 5, 3.0));
  model.m_tracking = true;
  model.m_precision = 5;
  model.m_trackTolerance = 0.25;
  model.RemoveChart(wide);
  EXPECT_EQ(Visible(model), Range(0, 5));
  EXPECT_EQ(model.m_yMin, 3.0);
  model.ZoomToRange(1, 2);
  model.RemoveChart(narrow);
  EXPECT_EQ(model.m_startX, DBL_MAX);
  EXPECT_EQ(model.m_endX, -DBL_MAX);
  EXPECT_TRUE(model.m_zoomHistory.empty());
  EXPECT_FALSE(model.m_tracking);
  EXPECT_EQ(model.m_precision, 3);
  EXPECT_EQ(model.m_trackTolerance, 0.25);
  EXPECT_EQ(model.GetMaxChartId(), -1);
}

TEST_F(ChartModelTest, AxisPlacementAndTransformBothWays) {
  // The range (-1, 3) puts zero three quarters of the way down: 3 of 4 units below the top of a
  // 100-high plot gives 75, code 1. A range of all positive values, (2, 5), puts the axis at the
  // bottom, 100, with code 2.
  EXPECT_EQ(PlaceHorzAxis(RectF{0, 0, 100, 100}, -1, 3).position, 75.0f);
  EXPECT_EQ(PlaceHorzAxis(RectF{0, 0, 100, 100}, -1, 3).code, 1);
  EXPECT_EQ(PlaceHorzAxis(RectF{0, 0, 100, 100}, 2, 5).code, 2);
  EXPECT_EQ(PlaceHorzAxis(RectF{0, 0, 100, 100}, 2, 5).position, 100.0f);
  EXPECT_EQ(PlaceVertAxis(RectF{0, 0, 100, 100}, -4, -1).code, 2);
  Add(Curve(2, 12, 1, [](double x) { return x - 4; }));  // X [2, 12], Y [-2, 8]
  model.UpdateTransform();
  const ChartTransform& t = *model.m_transform;
  EXPECT_FLOAT_EQ(t.ToScreenX(2), 3.0f);     // start at the plot's left edge
  EXPECT_FLOAT_EQ(t.ToScreenX(12), 103.0f);  // end at its right edge
  // The plot spans 100 pixels from 3 to 103. Y from -2 to 8 is drawn 8 pixels a unit, since 83 −
  // 19 = 64 pixels for 8 units, leaving 16 pixels above and 4 below.
  EXPECT_FLOAT_EQ(t.ToScreenY(0), 83.0f);    // zero on the axis, 8/10 of the height down
  EXPECT_FLOAT_EQ(t.ToScreenY(8), 19.0f);  // 80% of the height for the range, margins in proportion
  EXPECT_FLOAT_EQ(t.ToScreenY(-2), 99.0f);
  // Mapping to screen and back returns the data point. The last argument divides y, so with 2.0 a
  // screen y of 3 reads as 1.5; x is ignored here.
  const PointT<double> back = ScreenToData(PointF{t.ToScreenX(7.5), t.ToScreenY(3)}, t, 1.0);
  EXPECT_NEAR(back.x, 7.5, 1e-5);
  EXPECT_NEAR(back.y, 3.0, 1e-5);
  EXPECT_NEAR(ScreenToData(PointF{0, t.ToScreenY(3)}, t, 2.0).y, 1.5, 1e-5);
}

// Zero-width ranges and the empty pair (DBL_MAX, -DBL_MAX) must still give finite, positive scales
// in both directions.
TEST_F(ChartModelTest, ZeroRangesNeverGiveInfiniteOrNaNTransforms) {
  Add(Line(0, 10, 0.0));  // Y range [0, 0]
  const RectF plot = model.PlotRect();
  struct Case {
    double start, end, yMin, yMax;
  } cases[] = {{0, 10, 0, 0}, {4, 4, -1, 1}, {DBL_MAX, -DBL_MAX, 5, 5}, {0, 10, DBL_MAX, -DBL_MAX}};
  for (const auto& c : cases) {
    const auto [sx, sy] = model.CalcScales(plot, c.start, c.end, c.yMin, c.yMax);
    EXPECT_TRUE(std::isfinite(sx) && sx > 0) << c.start;
    EXPECT_TRUE(std::isfinite(sy) && sy > 0) << c.yMin;
  }
  model.UpdateTransform();
  const PointT<double> p = model.MousePointToData(50, 50);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  // With fields in the order scaleX, scaleY, offsetX, offsetY, zero scales map any point to
  // (DBL_MAX, DBL_MAX), and a divisor of 0 maps y to DBL_MAX.
  const ChartTransform flat{0.0, 0.0, 1.0, 1.0};
  EXPECT_EQ(ScreenToData(PointF{5, 5}, flat, 1.0), (PointT<double>{DBL_MAX, DBL_MAX}));
  EXPECT_EQ(ScreenToData(PointF{5, 5}, ChartTransform{1, 1, 0, 0}, 0.0).y, DBL_MAX);
}

// Sizes 0 to 7 leave the plot empty or less than a pixel after the 3-pixel margins, and must still
// give no NaN.
TEST_F(ChartModelTest, TinyClientsGiveNoNaN) {
  Add(Line(0, 10));
  for (int size : {0, 1, 6, 7}) {
    model.SetClientSize(size, size);
    model.UpdateTransform();
    const PointT<double> p = model.MousePointToData(1, 1);
    EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y)) << size;
  }
}

// SetChartMultiplier returns the previous multiplier: 1.0, then 0.1 after 0.05 is raised to the
// 0.1 floor. An unknown id returns 0.0.
TEST_F(ChartModelTest, MultipliersAreKeptAtATenthOrAbove) {
  const int id = Add(Line(0, 10));
  EXPECT_EQ(model.SetChartMultiplier(id, 0.05), 1.0);
  EXPECT_EQ(model.GetChart(id)->m_multiplier, 0.1);
  EXPECT_EQ(model.SetChartMultiplier(id, 4.0), 0.1);
  EXPECT_EQ(model.SetChartMultiplier(42, 4.0), 0.0);
}

// m_scaleY is set so that one step is 0.05. 0.12 − 0.05 = 0.07 stops at 0.1. With steps of 0.2,
// ten steps down from 5 give 3, and ten steps up return to 5.
TEST_F(ChartModelTest, ScalingTheSelectedCurveByStepsStopsAtATenth) {
  const int id = Add(Curve(0, 10, 1, [](double x) { return x - 5; }));  // largest |y| = 5
  EXPECT_FALSE(model.ScaleSelectedChart(1));                            // scaling off
  model.m_localScaling = true;
  model.m_selectedChartId = model.SelectChart(id);
  model.m_scaleY = 107 * 0.01 / 5 / 0.05;  // one step = 0.05
  model.GetChart(id)->m_multiplier = 0.12;
  ASSERT_TRUE(model.ScaleSelectedChart(-1));
  EXPECT_EQ(model.GetChart(id)->m_multiplier, 0.1);
  model.m_scaleY = 107 * 0.01 / 5 / 0.2;
  model.GetChart(id)->m_multiplier = 5;
  model.ScaleSelectedChart(-10);
  EXPECT_NEAR(model.GetChart(id)->m_multiplier, 3.0, 1e-9);
  model.ScaleSelectedChart(10);
  EXPECT_NEAR(model.GetChart(id)->m_multiplier, 5.0, 1e-9);
}

// A curve whose values are all zero has no largest |y| to scale against, so its step is 0.
TEST_F(ChartModelTest, AZeroCurveHasNoScalingStep) {
  const int id = Add(Line(0, 10, 0.0));
  EXPECT_EQ(model.GetMultiplierStep(*model.GetChart(id)).second, 0.0);
}

// ToggleChartVisibility returns 0 when the curve is now hidden, 1 when shown and -1 for an unknown
// id. Hiding the selected curve turns per-curve scaling off and clears the selection. Hiding the
// curve shown in the data view resets m_dataViewChartId. GetVisibleChart(-1) gives the first
// visible curve.
TEST_F(ChartModelTest, SelectionAndVisibility) {
  const int a = Add(Line(0, 10));
  const int b = Add(Line(0, 10));
  EXPECT_EQ(model.SelectChart(a), -1);  // per-curve scaling off: only deselects
  model.m_localScaling = true;
  model.m_selectedChartId = model.SelectChart(b);
  EXPECT_EQ(model.GetSelectedChartId(), b);
  EXPECT_EQ(model.ToggleChartVisibility(b), 0);
  EXPECT_FALSE(model.m_localScaling);
  EXPECT_EQ(model.m_selectedChartId, -1);
  EXPECT_EQ(model.GetSelectedChartId(), -1);
  EXPECT_EQ(model.GetVisibleChart(-1)->m_id, a);
  EXPECT_EQ(model.GetVisibleChart(b), nullptr);
  EXPECT_EQ(model.ToggleChartVisibility(b), 1);
  EXPECT_EQ(model.ToggleChartVisibility(7), -1);
  model.m_dataViewChartId = a;
  model.ToggleChartVisibility(a);
  EXPECT_EQ(model.m_dataViewChartId, -1);
  model.ToggleChartVisibility(a);
  EXPECT_EQ(model.SelectFirstVisibleChart(), a);
  EXPECT_TRUE(model.GetChart(a)->m_selected);
}

// At x = 4.2, a point on the line y = 5 hits and selects that curve, and a point 3 pixels below
// the line y = 1 still hits it. A point at y = 3, between the lines, hits nothing and clears the
// selection.
TEST_F(ChartModelTest, HitTestSelectsTheCurveUnderTheMouse) {
  const int low = Add(Line(0, 10, 1.0));
  const int high = Add(Line(0, 10, 5.0));
  model.m_yMin = 0;
  model.m_yMax = 6;
  model.UpdateTransform();
  model.m_localScaling = true;
  const ChartTransform& t = *model.m_transform;
  const int x = static_cast<int>(t.ToScreenX(4.2));
  EXPECT_EQ(model.HitTestChart(x, static_cast<int>(t.ToScreenY(5.0))), high);
  EXPECT_TRUE(model.GetChart(high)->m_selected);
  model.m_selectedChartId = high;
  EXPECT_EQ(model.HitTestChart(x, static_cast<int>(t.ToScreenY(1.0)) + 3), low);
  EXPECT_EQ(model.HitTestChart(x, static_cast<int>(t.ToScreenY(3.0))), -1);
  EXPECT_EQ(model.GetSelectedChartId(), -1);
}

// At x = 4, curve A has one point and curve B has three, giving 4 rows. Hiding A leaves 3 rows but
// keeps A's point. Hiding B too gives 0 rows with all 4 points kept. A mouse x past the plot sets
// m_trackX to DBL_MAX.
TEST_F(ChartModelTest, TrackingCollectsVisibleRowsAndKeepsHiddenPoints) {
  const int a = Add(Curve(0, 10, 1, [](double x) { return x; }), u"A");
  const int b = Add({{4, 1}, {4, 2}, {4, 3}, {9, 1}}, u"B");
  model.m_yMin = 0;
  model.m_yMax = 10;
  model.SetAxisXLabel(u"s");
  model.GetChart(b)->SetUnitText(u"m/s²");
  model.UpdateTransform();
  LabelEntries entries;
  const ChartTransform& t = *model.m_transform;
  const int x = static_cast<int>(std::lround(t.ToScreenX(4.0)));
  EXPECT_EQ(model.UpdateTracking(entries, x, 50), 4);
  auto row = entries.begin();
  EXPECT_EQ(row->first, a);
  EXPECT_EQ((++row)->second.third, u"Y=3 m/s²");  // last of the equal-X points first
  EXPECT_EQ(row->second.second, u"X=4 s");
  EXPECT_NEAR(model.m_trackX, 4.0, 0.1);
  EXPECT_EQ(model.m_trackedPoints.size(), 4u);

  model.ToggleChartVisibility(a);
  EXPECT_EQ(model.UpdateTracking(entries, x, 50), 3);
  EXPECT_EQ(model.m_trackedPoints.count(a), 1u);
  model.ToggleChartVisibility(b);
  EXPECT_EQ(model.UpdateTracking(entries, x, 50), 0);
  EXPECT_EQ(model.m_trackedPoints.size(), 4u);  // kept, but no row: the label closes
  EXPECT_EQ(model.UpdateTracking(entries, 1000, 50), 0);
  EXPECT_EQ(model.m_trackX, DBL_MAX);
}

// A multiplier of 3 draws y = 8 as 24, far above a Y range that tops out at 10, so there is no row
// but the point is still tracked.
TEST_F(ChartModelTest, TrackingSkipsPointsAboveTheClientArea) {
  const int id = Add(Curve(0, 10, 1, [](double x) { return x; }));
  model.UpdateTransform();
  model.GetChart(id)->m_multiplier = 3.0;  // x = 8 drawn at 24, far above the top
  LabelEntries entries;
  const int x = static_cast<int>(std::lround(model.m_transform->ToScreenX(8.0)));
  EXPECT_EQ(model.UpdateTracking(entries, x, 50), 0);
  EXPECT_EQ(model.m_trackedPoints.size(), 1u);
}

TEST_F(ChartModelTest, RefreshDropsRemovedCurvesAndClipsToTheVisibleRange) {
  const int a = Add(Curve(0, 10, 1, [](double x) { return x; }));
  const int b = Add(Curve(0, 10, 1, [](double x) { return x / 2; }));
  model.m_yMin = 0;
  model.m_yMax = 10;
  model.UpdateTransform();
  LabelEntries entries;
  model.UpdateTracking(entries, static_cast<int>(std::lround(model.m_transform->ToScreenX(6))), 50);
  ASSERT_EQ(entries.size(), 2u);
  model.RemoveChart(a);
  model.m_yMin = 0;
  model.m_yMax = 10;
  model.UpdateTransform();
  PointI position;
  EXPECT_EQ(model.RefreshTrackingEntries(entries, position), 1);
  EXPECT_EQ(model.m_trackedPoints.count(a), 0u);
  EXPECT_EQ(entries.begin()->first, b);
  EXPECT_NEAR(position.x, model.m_transform->ToScreenX(model.m_trackX), 1);
  model.ZoomToRange(0, 3);
  model.UpdateTransform();
  EXPECT_EQ(model.RefreshTrackingEntries(entries, position), 0);
  EXPECT_EQ(position, (PointI{-1, -1}));
}

// LabelColor raises an alpha below 0x80 to 0x80 and keeps 0xFF. The legend lists visible curves
// only, as name rows with the second text empty.
TEST_F(ChartModelTest, LabelColoursAndLegendRows) {
  EXPECT_EQ(LabelColor(0x40112233u), 0x80112233u);
  EXPECT_EQ(LabelColor(0xFF112233u), 0xFF112233u);
  const int a = Add(Line(0, 10), u"A");
  Add(Line(0, 10), u"B");
  model.ToggleChartVisibility(a);
  LabelEntries legend;
  model.MakeLegendEntries(legend);
  ASSERT_EQ(legend.size(), 1u);
  EXPECT_EQ(legend.begin()->second.first, u"B");
  EXPECT_TRUE(legend.begin()->second.second.empty());
  CChart chart;
  chart.m_name = u"V";
  chart.m_unitText = u"m/s²";
  const LabelEntry e = MakeTrackingEntry(4, 1.25, -0.5, u"s", chart);
  EXPECT_EQ(e.second, u"X=1.25 s");
  EXPECT_EQ(e.third, u"Y=-0.5 m/s²");
}

// Precision counts significant digits, and trailing zeros are dropped: 12.3456 gives "12.3" at the
// default 3 and "12.35" at 4.
TEST_F(ChartModelTest, RangeBoxTextsUseThePrecision) {
  EXPECT_EQ(model.RangeBoxText(0.0), u"X = 0");
  EXPECT_EQ(model.RangeBoxText(12.5), u"X = 12.5");
  EXPECT_EQ(model.RangeBoxText(12.3456), u"X = 12.3");
  model.m_precision = 4;
  EXPECT_EQ(model.RangeBoxText(12.3456), u"X = 12.35");
}

// With true, the copy keeps the zoomed range, its history entry, the zoomed state, the selection
// and the multipliers, but not the tracked points. With false, it gets the full view, no history
// and no selection, range boxes off, and the given container name.
TEST_F(ChartModelTest, CopiesFullOrFromTheFullRange) {
  const int id = Add(Line(0, 10));
  model.m_localScaling = true;
  model.m_selectedChartId = model.SelectChart(id);
  model.GetChart(id)->m_multiplier = 2.0;
  model.ZoomToRange(2, 4);
  model.m_showRangeBoxes = true;
  model.m_trackedPoints.emplace(id, PointT<double>{3, 1});
  CChartModel full;
  model.CopyModelTo(full, true, u"", false);
  EXPECT_EQ(Visible(full), Range(2, 4));
  EXPECT_EQ(full.m_zoomHistory.size(), 1u);
  EXPECT_EQ(full.m_state, StateZoomed);
  EXPECT_EQ(full.m_selectedChartId, id);
  EXPECT_TRUE(full.m_trackedPoints.empty());
  EXPECT_EQ(full.GetChart(id)->m_multiplier, 2.0);
  CChartModel plain;
  model.CopyModelTo(plain, false, u"Copy", true);
  EXPECT_EQ(Visible(plain), Range(0, 10));
  EXPECT_TRUE(plain.m_zoomHistory.empty());
  EXPECT_EQ(plain.m_state, StateFullView);
  EXPECT_EQ(plain.m_selectedChartId, -1);
  EXPECT_FALSE(plain.m_showRangeBoxes);
  EXPECT_EQ(plain.m_containerName, u"Copy");
}

}  // namespace

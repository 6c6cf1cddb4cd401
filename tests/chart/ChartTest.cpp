// The curve record and the point algorithms: range brackets, conversion, nearest points, crowding.
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>
#include <vector>

#include "ChartCtrlLib/Chart.h"
#include "ChartCtrlLib/CurveBand.h"
#include "ChartCtrlLib/CurveDecimation.h"
#include "ChartCtrlLib/Util.h"

namespace {

// Each point's y is ten times its x, so under the identity transform a converted point still shows
// which data point it came from; the range cases below check only x.
std::vector<PointT<double>> AtX(std::initializer_list<double> xs) {
  std::vector<PointT<double>> points;
  for (double x : xs) points.push_back({x, 10.0 * x});
  return points;
}

// The curve is default-built, so every other field keeps its default; the multiplier test relies
// on that default scaling heights by 1.
CChart CurveWith(std::vector<PointT<double>> points) {
  CChart chart;
  chart.m_points = std::move(points);
  return chart;
}

// The fields run scaleX, scaleY, offsetX, offsetY, as the multiplier test's numbers show (x: 2 * 1
// + 10 = 12), so these values give screen coordinates equal to the data.
const ChartTransform kIdentity{1.0, 1.0, 0.0, 0.0};

// convertedX lists every screen x expected, in order, after the conversion has replaced the seven
// sentinel entries.
struct RangeCase {
  double start, end;
  std::vector<float> convertedX;
};

TEST(ChartConvertToScreen, ConvertsTheRangeAndOnePointBeyondEachEnd) {
  const CChart chart = CurveWith(AtX({1, 2, 3}));
  // Over x = 1, 2, 3: [1.5, 2.5] keeps 1 before the range, 2 inside it and 3 after it. A point
  // lying exactly on an end is that end's bracket, so [1, 2] gives just 1 and 2. A range past the
  // data, such as [4, 9], keeps only the last point.
  const RangeCase cases[] = {
      {-5, 1.5, {1, 2}}, {1, 2, {1, 2}}, {1.5, 2.5, {1, 2, 3}}, {4, 9, {3}}, {0, 100, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    // Seven sentinel entries at -1: any that are left over, or a vector that is not resized, would
    // show up in the comparison.
    std::vector<PointF> screen(7, PointF{-1, -1});
    ASSERT_TRUE(chart.ConvertToScreen(chart.m_points, screen, kIdentity, false, c.start, c.end))
        << c.start << ".." << c.end;
    std::vector<float> xs;
    for (const auto& p : screen) xs.push_back(p.x);
    EXPECT_EQ(xs, c.convertedX) << c.start << ".." << c.end;
  }
}

// The fourth argument asks for at least two converted points. Range [4, 9] over x = 1, 2, 3
// brackets only x = 3, which is enough without that request and fails with it.
TEST(ChartConvertToScreen, OnePointNeedsTwoOnlyWhenAsked) {
  const CChart chart = CurveWith(AtX({1, 2, 3}));
  std::vector<PointF> screen;
  EXPECT_TRUE(chart.ConvertToScreen(chart.m_points, screen, kIdentity, false, 4, 9));
  EXPECT_EQ(screen.size(), 1u);
  EXPECT_FALSE(chart.ConvertToScreen(chart.m_points, screen, kIdentity, true, 4, 9));
  // An empty curve fails even when a single point would do.
  EXPECT_FALSE(chart.ConvertToScreen({}, screen, kIdentity, false, 0, 9));
}

TEST(ChartConvertToScreen, MultiplierScalesTheDrawnHeightOnly) {
  CChart chart = CurveWith({{0, 4}, {1, 8}});
  const ChartTransform t{2.0, -1.0, 10.0, 100.0};
  std::vector<PointF> screen;
  ASSERT_TRUE(chart.ConvertToScreen(chart.m_points, screen, t, true, 0, 1));
  EXPECT_FLOAT_EQ(screen[1].x, 12.0f);
  // y = scaleY * value + offsetY = -1 * 8 + 100 = 92.
  EXPECT_FLOAT_EQ(screen[1].y, 92.0f);
  chart.m_multiplier = 0.5;
  ASSERT_TRUE(chart.ConvertToScreen(chart.m_points, screen, t, true, 0, 1));
  // With the multiplier at 0.5 the drawn value is 8 * 0.5 = 4, so y = -4 + 100 = 96.
  EXPECT_FLOAT_EQ(screen[1].y, 96.0f);
  EXPECT_EQ(chart.m_points[1].y, 8.0);
}

// The data has runs of equal x (three at 2, two at 5), and the range ends fall on points, between
// them and beyond both ends, so the binary search must bracket exactly as the linear pass does in
// every case.
TEST(UtilFindXRange, BinarySearchBracketsAsTheLinearPass) {
  const auto pts = AtX({1, 2, 2, 2, 3, 5, 5, 8});
  const double ends[] = {-1, 1, 1.5, 2, 2.5, 5, 6, 8, 9};
  for (double s : ends) {
    for (double e : ends) {
      if (!(s < e)) continue;
      EXPECT_EQ(FindXRangeSorted(pts.begin(), pts.end(), s, e),
                FindXRange(pts.begin(), pts.end(), s, e))
          << s << ".." << e;
    }
  }
}

// The result pair is (position, count). The window 1.0 wide around 2.1 holds the three points at x
// = 2 but not 3, and the last of them (position 2) is reported.
TEST(ChartFindNearestPoints, LastOfEqualXWinsAndCountsItsTwins) {
  const CChart chart = CurveWith({{2.0, 1}, {2.0, 2}, {2.0, 3}, {3.0, 4}});
  PointT<double> nearest;
  const auto [position, count] = chart.FindNearestPoints({2.1, 0}, 1.0, nearest);
  EXPECT_EQ(position, 2u);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(nearest, (PointT<double>{2.0, 3}));
}

TEST(ChartFindNearestPoints, WindowIsOpenAtBothEdges) {
  const CChart chart = CurveWith(AtX({0, 1, 2}));
  PointT<double> nearest{-7, -7};
  // The window (1.5, 2.5) holds x = 2 only; (0.5, 1.5) excludes 0.5 and 1.5 themselves.
  EXPECT_EQ(chart.FindNearestPoints({2.0, 0}, 1.0, nearest).first, 2u);
  const CChart edge = CurveWith(AtX({0.5, 1.5}));
  // No point lies strictly inside (0.5, 1.5), so the position comes back as the curve's size, 2,
  // with a count of 0.
  EXPECT_EQ(edge.FindNearestPoints({1.0, 0}, 1.0, nearest),
            (std::pair<std::size_t, std::size_t>{2, 0}));
  EXPECT_EQ(chart.FindNearestPoints({-0.4, 0}, 1.0, nearest).first, 0u);
  EXPECT_EQ(chart.FindNearestPoints({2.6, 0}, 1.0, nearest).second, 0u);
  // The window (0.9, 2.1) holds x = 1 and x = 2, each 0.5 from 1.5.
  EXPECT_EQ(chart.FindNearestPoints({1.5, 0}, 1.2, nearest).first,
            2u);  // equal distance: later wins
}

// Clone(true) keeps the visibility, selection and multiplier. Clone(false) returns them to shown,
// unselected, markers on and 1.0, but still copies the name, the points and the colour.
TEST(ChartClone, FullCopiesFlagsElseResetsThem) {
  CChart chart = CurveWith(AtX({1, 2, 3}));
  chart.SetAttributes(4, u"Jerk", DashStyleDot, 3.0f, 0.5f, 0xFF123456u);
  chart.m_visible = false;
  chart.m_selected = true;
  chart.m_showPoints = false;
  chart.m_multiplier = 7.0;
  const auto full = chart.Clone(true);
  EXPECT_FALSE(full->m_visible);
  EXPECT_TRUE(full->m_selected);
  EXPECT_EQ(full->m_multiplier, 7.0);
  const auto plain = chart.Clone(false);
  EXPECT_TRUE(plain->m_visible);
  EXPECT_FALSE(plain->m_selected);
  EXPECT_TRUE(plain->m_showPoints);
  EXPECT_EQ(plain->m_multiplier, 1.0);
  EXPECT_EQ(plain->m_name, u"Jerk");
  EXPECT_EQ(plain->m_points, chart.m_points);
  EXPECT_EQ(plain->m_color, 0xFF123456u);
}

// The result is the first point of the first crowded pair, or end when there is none; points
// exactly 6 apart are not crowded against a distance of 6.
TEST(UtilFindCrowdedPair, OnlyNeighboursWithDifferentXCloserThanTheDistanceCount) {
  const std::vector<PointF> fiveApart{{0, 0}, {5, 0}, {10, 0}};
  const std::vector<PointF> sixApart{{0, 0}, {6, 0}, {12, 0}};
  const std::vector<PointF> sameX{{0, 0}, {0, 9}, {6, 0}};
  EXPECT_EQ(FindCrowdedPair(fiveApart.begin(), fiveApart.end(), 6.0f), fiveApart.begin());
  EXPECT_EQ(FindCrowdedPair(sixApart.begin(), sixApart.end(), 6.0f), sixApart.end());
  EXPECT_EQ(FindCrowdedPair(sameX.begin(), sameX.end(), 6.0f), sameX.end());
}

// (16, 10) is exactly 6 from (10, 10) in x, so it misses. (15, 15) lies 5 from both points on each
// axis, and the first one found is returned.
TEST(UtilFindNearScreenPoint, TolerancesAreStrict) {
  const std::vector<PointF> pts{{10, 10}, {20, 20}};
  EXPECT_EQ(FindNearScreenPoint(pts.begin(), pts.end(), PointF{16, 10}, 6, 6), pts.end());
  EXPECT_EQ(FindNearScreenPoint(pts.begin(), pts.end(), PointF{15, 15}, 6, 6), pts.begin());
}

TEST(UtilRectangles, PixelsAndCentres) {
  // Left -0.5 and top 2.2 become 0 and 2; right 2.5 and bottom 3.2 become 3 and 4.
  EXPECT_EQ(RectFToPixels(RectF{-0.5f, 2.2f, 3.0f, 1.0f}), (RectI{0, 2, 3, 4}));
  const RectF r = RectFFromCentre(10, 20, 6, 8);
  EXPECT_EQ(r.x, 7.0f);
  EXPECT_EQ(r.y, 16.0f);
  EXPECT_EQ(RoundToPoint(-1.5f, 2.5f), (PointI{-2, 3}));
  EXPECT_EQ(RoundToPoint(3e30f, -3e30f).x, INT32_MAX);
}

// Column [0, 1) holds first 0.1 (y 5), highest 0.5 (y 9), lowest 0.6 (y 1) and last 0.9 (y 4), so
// all four stay, in their original order; column [1, 2) keeps its first and last.
TEST(CurveDecimation, KeepsFirstLowestHighestLastPerColumnInOrder) {
  const std::vector<PointF> pts{{0.1f, 5}, {0.5f, 9}, {0.6f, 1}, {0.9f, 4}, {1.2f, 3}, {1.3f, 3}};
  std::vector<PointF> kept;
  DecimateByColumn(pts, kept);
  const std::vector<PointF> expected{{0.1f, 5}, {0.5f, 9}, {0.6f, 1},
                                     {0.9f, 4}, {1.2f, 3}, {1.3f, 3}};
  EXPECT_EQ(kept, expected);
  std::vector<PointF> dense;
  // 50 points a unit over [0, 2) make two columns, so at most four points each, 8 in all, can be
  // kept.
  for (int i = 0; i < 100; ++i) dense.push_back({i / 50.0f, float(i % 7)});
  EXPECT_TRUE(IsDenserThanPixels(dense));
  DecimateByColumn(dense, kept);
  EXPECT_LE(kept.size(), 8u);
  EXPECT_EQ(kept.front(), dense.front());
  EXPECT_EQ(kept.back(), dense.back());
}

// Of equal extremes the first is kept, wherever in the column they fall; a first y that is not a
// number stays the column's only extreme.
TEST(CurveDecimation, KeepsTheFirstOfEqualExtremes) {
  struct Case {
    std::vector<float> ys;       // at x = 0.0, 0.1, ... in one column
    std::vector<int> keptIndex;  // the points kept, by position
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {{3, 4, 1, 1, 6, 6}, {0, 2, 4, 5}},
      {{3, 1, 1, 6, 6, 2}, {0, 1, 3, 5}},
      {{3, 6, 6, 1, 1, 2}, {0, 1, 3, 5}},
      {{3, 3, 3, 3, 3}, {0, 4}},
      {{3, 4, 4, 4, 4, 4, 4}, {0, 1, 6}},
      {{2, 1, 5, 1, 5}, {0, 1, 2, 4}},
      {{3, 1, 5, 1, 5, 9}, {0, 1, 5}},
      {{3, 4, 5, 4, 5, 0}, {0, 2, 5}},
      {{nan, 1, 5, 0, 7}, {0, 4}},
      {{3, nan, 1, nan, 1, 5}, {0, 2, 5}},
  };
  // Every case's points sit at x below 1, so they fall in one column. For example {3, 4, 1, 1, 6,
  // 6} keeps the first point (0), the first 1 (index 2), the first 6 (index 4) and the last point
  // (5).
  for (const Case& c : cases) {
    std::vector<PointF> points;
    for (std::size_t i = 0; i < c.ys.size(); ++i) points.push_back({0.1f * float(i), c.ys[i]});
    points.push_back({1.5f, 0.0f});  // the next column's only point
    std::vector<PointF> kept;
    DecimateByColumn(points, kept);
    std::vector<float> keptX;
    for (const PointF& p : kept) keptX.push_back(p.x);
    std::vector<float> expected;
    // Indices are turned back into x positions, so a mismatch shows which point was dropped or
    // added.
    for (int i : c.keptIndex) expected.push_back(0.1f * float(i));
    expected.push_back(1.5f);
    EXPECT_EQ(keptX, expected) << ::testing::PrintToString(c.ys);
  }
}

// The last two arguments are the first and last column, so columns 0 to 4 give five spans. A flat
// line at y = 10 with a 1-pixel pen is expected to cover 9 to 11 in each of them.
TEST(CurveBand, SpansFollowTheLineWidenedByTheRoundPen) {
  const std::vector<PointF> flat{{0.0f, 10.0f}, {5.0f, 10.0f}};
  ColumnSpans s;
  MakeColumnSpans(flat, 1.0f, 0, 4, s);
  ASSERT_EQ(s.top.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(s.top[i], 9.0f) << i;
    EXPECT_FLOAT_EQ(s.bottom[i], 11.0f) << i;
  }
  // A vertical stroke at x = 2.5 reaches half a pen width into the columns beside it.
  ColumnSpans v;
  MakeColumnSpans({{2.5f, 0.0f}, {2.5f, 20.0f}}, 1.0f, 0, 4, v);
  // An untouched column is marked by its top lying below its bottom.
  EXPECT_GT(v.top[0], v.bottom[0]);  // untouched
  EXPECT_FLOAT_EQ(v.top[2], -1.0f);
  EXPECT_FLOAT_EQ(v.bottom[2], 21.0f);
  EXPECT_LT(v.top[1], v.bottom[1]);
  EXPECT_LT(v.top[3], v.bottom[3]);
  // Points far outside the columns cost nothing and break nothing.
  ColumnSpans far;
  // Columns 0 to 3 are asked for, while the first and last points lie about 1e30 away; each column
  // must still get the band 4 to 6 around y = 5.
  MakeColumnSpans({{-3e30f, 5.0f}, {1.5f, 5.0f}, {4e30f, 5.0f}}, 1.0f, 0, 3, far);
  EXPECT_FLOAT_EQ(far.top[3], 4.0f);
  EXPECT_FLOAT_EQ(far.bottom[0], 6.0f);
}

}  // namespace

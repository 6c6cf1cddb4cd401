// The data view's table without a window: how many groups and rows fit, pages, the points of
// each column, rows and hits, the window's place, and the title line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "ChartCtrlLib/ChartDataView.h"
#include "ChartCtrlLib/DataViewLayout.h"

namespace {

// Title and row height 30 (line spacing 20 × 1.5); a column group 400 wide.
DataViewMetrics Metrics() {
  DataViewMetrics m;
  m.titleLineHeight = 20.0f;
  m.cellLineHeight = 20.0f;
  m.indexWidth = 100.0f;
  m.xWidth = 150.0f;
  m.yWidth = 150.0f;
  return m;
}

// 1400 × 394 document units at scale 1: width 1376 holds 3 groups, height 190 below the title
// and above the buttons holds a header and 5 rows.
DataViewLayout ThreeByFive(int points) { return DataViewLayout(1400.0f, 394.0f, 1.0f, Metrics(), points); }

}  // namespace

TEST(DataViewLayoutTest, GroupsAndRowsFillTheWindowWithTheLeftoverSpreadAsGaps) {
  const DataViewLayout layout(2000.0f, 1000.0f, 1.0f, Metrics(), 10);
  // Width 2000 - 4 - 20 = 1976 = 4.903 × (400 + 3): 4 groups, 0.903 × 400 / 5 before each.
  EXPECT_EQ(layout.m_columns, 4u);
  const float gap = (1976.0f / 403.0f - 4.0f) * 400.0f / 5.0f;
  EXPECT_FLOAT_EQ(layout.m_tableOrigin.x, 10.0f + gap);
  EXPECT_FLOAT_EQ(layout.m_tableOrigin.width, 400.0f + gap);
  // Height 976 less two title rows and 120 for the buttons: 796 = 26 rows, one of them the header.
  EXPECT_EQ(layout.m_rows, 25u);
  EXPECT_EQ(layout.m_pointsPerPage, 100u);
  EXPECT_FLOAT_EQ(layout.m_tableOrigin.y, 70.0f);
  EXPECT_FLOAT_EQ(layout.m_tableOrigin.height, 30.0f);
  EXPECT_FLOAT_EQ(layout.m_titleRect.x, 60.0f);
  EXPECT_FLOAT_EQ(layout.m_titleRect.y, 32.5f);
  EXPECT_FLOAT_EQ(layout.m_titleRect.width, 1876.0f);
  EXPECT_FLOAT_EQ(layout.m_titleRect.height, 30.0f);
  EXPECT_FLOAT_EQ(layout.m_xCell.x, 100.0f);
  EXPECT_FLOAT_EQ(layout.m_yCell.x, 250.0f);
  EXPECT_FLOAT_EQ(layout.m_yCell.width, 150.0f);
}

// Pages and the last page's columns for counts from none to the recorder's largest, in a
// roomy window, a window for one group, and windows too small for any group or row.
TEST(DataViewLayoutTest, PagesAndTheLastPagesColumns) {
  struct Case {
    float width, height;
    int points;
    unsigned columns, rows;
    int pages;
    std::vector<unsigned> lastColumns;
  } cases[] = {
      {2000, 1000, 0, 4, 25, 1, {0, 0, 0, 0}},
      {2000, 1000, 1, 4, 25, 1, {1, 0, 0, 0}},
      {2000, 1000, 99, 4, 25, 1, {25, 25, 25, 24}},
      {2000, 1000, 100, 4, 25, 2, {0, 0, 0, 0}},  // a full page is followed by an empty one
      {2000, 1000, 65535, 4, 25, 656, {9, 9, 9, 8}},
      {500, 1000, 65535, 1, 25, 2622, {10}},
      {100, 1000, 65535, 1, 25, 2622, {10}},    // narrower than a group: one group all the same
      {2000, 200, 65535, 4, 1, 16384, {1, 1, 1, 0}},  // lower than two rows: one row
      {10, 10, 65535, 1, 1, 65536, {0}},
      {10, 10, 0, 1, 1, 1, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.points << " points");
    const DataViewLayout layout(c.width, c.height, 1.0f, Metrics(), c.points);
    EXPECT_EQ(layout.m_columns, c.columns);
    EXPECT_EQ(layout.m_rows, c.rows);
    EXPECT_EQ(layout.m_pointsPerPage, c.columns * c.rows);
    EXPECT_EQ(layout.m_pageCount, c.pages);
    EXPECT_EQ(layout.ColumnCounts(c.pages - 1), c.lastColumns);
    if (c.pages > 1) {
      EXPECT_EQ(layout.ColumnCounts(0), std::vector<unsigned>(c.columns, c.rows));
    }
  }
}

TEST(DataViewLayoutTest, TheLastPageSpreadsItsPointsOverTheColumns) {
  const DataViewLayout layout = ThreeByFive(10);
  ASSERT_EQ(layout.m_columns, 3u);
  ASSERT_EQ(layout.m_rows, 5u);
  EXPECT_EQ(layout.m_pageCount, 1);
  EXPECT_EQ(layout.ColumnCounts(0), (std::vector<unsigned>{4, 3, 3}));
  // Indices 0 to 3 in the first column, 4 on top of the second.
  const float left = layout.m_tableOrigin.x;
  const float pitch = layout.m_tableOrigin.width;
  const float top = layout.m_tableOrigin.y + 30.0f;
  EXPECT_FLOAT_EQ(layout.RowRect(3, 0)->x, left);
  EXPECT_FLOAT_EQ(layout.RowRect(3, 0)->y, top + 3 * 30.0f);
  EXPECT_FLOAT_EQ(layout.RowRect(4, 0)->x, left + pitch);
  EXPECT_FLOAT_EQ(layout.RowRect(4, 0)->y, top);
  EXPECT_FALSE(layout.RowRect(10, 0));
  EXPECT_FALSE(layout.RowRect(-1, 0));
}

TEST(DataViewLayoutTest, HitsFindTheRowUnderThePositionAndNothingBesideTheRows) {
  const DataViewLayout layout = ThreeByFive(10);
  const float left = layout.m_tableOrigin.x;
  const float pitch = layout.m_tableOrigin.width;
  const float gap = pitch - 400.0f;
  ASSERT_GT(gap, 2.0f);
  const float top = layout.m_tableOrigin.y + 30.0f;
  struct Case {
    float x, y;
    int index;  // -1: no hit
  } cases[] = {
      {left + 1, top + 1, 0},
      {left + 399, top + 3 * 30 + 29, 3},
      {left + pitch + 200, top + 15, 4},
      {left + 2 * pitch + 10, top + 2 * 30 + 15, 9},
      {left + 400 + gap / 2, top + 15, -1},       // between two groups
      {left + pitch + 200, top + 3 * 30 + 15, -1},  // below the second column's last row
      {left + 200, top - 15, -1},                   // the header row
      {left - 1, top + 15, -1},
      {left + 200, top + 6 * 30 + 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    const std::optional<DataViewHit> hit = layout.HitTest(c.x, c.y, 0);
    ASSERT_EQ(hit.has_value(), c.index != -1);
    if (!hit) continue;
    EXPECT_EQ(hit->index, c.index);
    const RectF row = *layout.RowRect(c.index, 0);
    EXPECT_FLOAT_EQ(hit->row.x, row.x);
    EXPECT_FLOAT_EQ(hit->row.y, row.y);
    EXPECT_FLOAT_EQ(hit->row.width, row.width);
    EXPECT_FLOAT_EQ(hit->row.height, row.height);
  }
}

// Every row of a full page, of the last page and of a page in between is found again at its
// own centre, and only on its own page.
TEST(DataViewLayoutTest, EveryRowIsHitAtItsCentre) {
  const DataViewLayout layout(2000.0f, 1000.0f, 1.0f, Metrics(), 65535);
  for (int page : {0, 317, layout.m_pageCount - 1}) {
    const int first = page * static_cast<int>(layout.m_pointsPerPage);
    const int end = std::min(first + static_cast<int>(layout.m_pointsPerPage), 65535);
    for (int index = first; index < end; ++index) {
      const std::optional<RectF> row = layout.RowRect(index, page);
      ASSERT_TRUE(row) << index;
      const std::optional<DataViewHit> hit = layout.HitTest(row->x + row->width / 2, row->y + row->height / 2, page);
      ASSERT_TRUE(hit) << index;
      EXPECT_EQ(hit->index, index);
      EXPECT_FALSE(layout.RowRect(index, page + 1));
    }
  }
}

TEST(DataViewLayoutTest, TheWindowOpensBesideItsParentOrInsideTheWorkArea) {
  const RectI work{0, 0, 1920, 1040};
  struct Case {
    RectI parent, work, expected;
  } cases[] = {
      {{100, 100, 900, 700}, work, {950, 50, 1660, 924}},
      {{1000, 100, 1800, 700}, work, {1160, 50, 1870, 924}},  // no room on the right
      {{100, 20, 900, 700}, work, {1160, 50, 1870, 924}},     // would stick out at the top
      {{100, 100, 900, 700}, {0, 0, 1024, 728}, {264, 50, 974, 678}},
      {{100, 100, 900, 700}, {0, 0, 700, 600}, {50, 50, 650, 550}},
  };
  for (const Case& c : cases) EXPECT_EQ(PlaceDataViewWindow(c.parent, c.work), c.expected);
}

TEST(DataViewLayoutTest, TheTitleNamesTheCurveItsPointsAndTheLocalTime) {
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(MakeDataViewTitle(u"Velocity", 1200, 1797187680), u"Velocity (1200 Points)      Sun, Dec 13, 2026, 18:48");
}

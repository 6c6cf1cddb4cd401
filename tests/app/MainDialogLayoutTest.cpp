// The main dialog's layout for a client size: every rectangle by the formulas, including a window
// too small for its controls, whose rectangles keep their negative sizes.
#include <gtest/gtest.h>

#include "app/MainDialogLayout.h"

namespace platform {

void PrintTo(const PixelRect& r, std::ostream* out) { *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}"; }

}  // namespace platform

namespace {

using platform::PixelRect;

// Template sizes at a dialog font of 7 × 16 pixels: tabs 224 du wide, 1001/1002 106 × 32 du,
// IDOK 105 × 36 du.
const MainDialogSizes kSizes{{392, 766}, {186, 64}, {185, 64}, {184, 72}};

struct LayoutCase {
  const char* name;
  int cx, cy;
  MainDialogLayout expected;
};

MainDialogLayout Expected(PixelRect tabs, PixelRect chart, PixelRect exit, PixelRect read, PixelRect write, PixelRect firmware,
                          int buttonsTop) {
  MainDialogLayout layout{tabs, chart, exit, read, write, firmware, {}};
  for (int i = 0; i < 5; ++i) layout.chartButtons[static_cast<std::size_t>(i)] = {6 + 42 * i, buttonsTop, 42, 42};
  return layout;
}

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class MainDialogLayoutTest : public testing::TestWithParam<LayoutCase> {};

TEST_P(MainDialogLayoutTest, PlacesEveryControlByTheFormulas) {
  const LayoutCase& c = GetParam();
  const MainDialogLayout layout = LayOutMainDialog(c.cx, c.cy, kSizes);
  EXPECT_EQ(layout.tabs, c.expected.tabs);
  EXPECT_EQ(layout.chart, c.expected.chart);
  EXPECT_EQ(layout.exit, c.expected.exit);
  EXPECT_EQ(layout.readSettings, c.expected.readSettings);
  EXPECT_EQ(layout.writeSettings, c.expected.writeSettings);
  EXPECT_EQ(layout.firmwareUpdate, c.expected.firmwareUpdate);
  EXPECT_EQ(layout.chartButtons, c.expected.chartButtons);
}

INSTANTIATE_TEST_SUITE_P(
    ClientSizes, MainDialogLayoutTest,
    testing::Values(
        // Tabs: right edge 1274, top 64 + 10, bottom 800 - 6 - 72 = 722. Chart to 1280 - 12 - 392 = 876.
        LayoutCase{"Size1280x800", 1280, 800,
                   Expected({882, 74, 392, 648}, {6, 6, 870, 716}, {1090, 722, 184, 72}, {882, 6, 186, 64}, {1089, 6, 185, 64},
                            {882, 722, 186, 72}, 726)},
        // Nothing is clamped: the chart and the tab area get negative sizes.
        LayoutCase{"Size100x80", 100, 80,
                   Expected({-298, 74, 392, -72}, {6, 6, -310, -4}, {-90, 2, 184, 72}, {-298, 6, 186, 64}, {-91, 6, 185, 64},
                            {-298, 2, 186, 72}, 6)}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

// The tab area starts 10 pixels below the write button, and the write button ends where the read
// button ends: with heights that differ, each is taken from its own button.
TEST(MainDialogLayout, TakesEachRecorderButtonsOwnHeight) {
  const MainDialogSizes sizes{{392, 766}, {186, 50}, {185, 70}, {184, 72}};
  const MainDialogLayout layout = LayOutMainDialog(1280, 800, sizes);
  EXPECT_EQ(layout.tabs, (PixelRect{882, 80, 392, 642}));
  EXPECT_EQ(layout.readSettings, (PixelRect{882, 6, 186, 50}));
  EXPECT_EQ(layout.writeSettings, (PixelRect{1089, 6, 185, 50}));
}

}  // namespace

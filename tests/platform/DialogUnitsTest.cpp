// Dialog units to pixels: the rounding of each edge, and rectangles that touch in a template
// touching on screen.
#include <gtest/gtest.h>

#include "platform/DialogUnits.h"

namespace {

using platform::DialogUnits;
using platform::PixelRect;

TEST(DialogUnits, AverageCharWidthIsHalfTheAlphabetOver26RoundedUp) {
  const struct {
    int alphabetWidth;
    int averageWidth;
  } cases[] = {{312, 6}, {337, 6}, {338, 7}, {364, 7}, {390, 8}};
  for (const auto& c : cases) EXPECT_EQ(DialogUnits::AverageCharWidth(c.alphabetWidth), c.averageWidth) << c.alphabetWidth;
}

TEST(DialogUnits, TemplateRectanglesConvertEdgeByEdgeRoundingHalvesUp) {
  const DialogUnits tahoma(6, 13);  // MS Shell Dlg 8 pt at 96 dots per inch
  const struct {
    int x, y, width, height;
    PixelRect pixels;
  } cases[] = {
      {0, 0, 640, 470, {0, 0, 960, 764}},      // the main dialog: 470 × 13 / 8 = 763.75
      {7, 7, 394, 418, {11, 11, 591, 680}},    // the main chart: 10.5 → 11 at the left, 601.5 → 602 at the right
      {409, 42, 224, 383, {614, 68, 336, 623}},
      {7, 431, 36, 32, {11, 700, 54, 52}},
  };
  for (const auto& c : cases) EXPECT_EQ(tahoma.ToPixels(c.x, c.y, c.width, c.height), c.pixels) << c.x << "," << c.y;
}

TEST(DialogUnits, NeighboursInTheTemplateStayNeighboursOnScreen) {
  const DialogUnits units(7, 15);
  // Converting widths on their own would give 9 pixels each (8.75 rounded) and overlap.
  const PixelRect first = units.ToPixels(10, 4, 5, 3);
  const PixelRect second = units.ToPixels(15, 7, 5, 3);
  EXPECT_EQ(first, (PixelRect{18, 8, 8, 5}));
  EXPECT_EQ(first.x + first.width, second.x);
  EXPECT_EQ(first.y + first.height, second.y);
}

TEST(DialogUnits, SingleValuesFollowTheSameRounding) {
  const DialogUnits units(7, 15);
  EXPECT_EQ(units.ToPixelsX(2), 4);   // 3.5
  EXPECT_EQ(units.ToPixelsX(3), 5);   // 5.25
  EXPECT_EQ(units.ToPixelsY(4), 8);   // 7.5
  EXPECT_EQ(units.ToPixelsY(3), 6);   // 5.625
  EXPECT_EQ(units.ToPixelsX(-2), -4); // halves away from zero on both sides
}

}  // namespace

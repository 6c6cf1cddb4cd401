// Text drawing for the recorder's display images.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/DrawText.h"

namespace {

// The fonts differ only in family, so the measurements compare families alone.
platform::Font Font(std::u16string family) { return platform::Font{std::move(family), 150, false, false, false}; }

TEST(DrawText, CalibriIsDrawnWithItsMetricCompatibleStandIn) {
  const std::u16string text = u"Hydraulikaufzug 0123456789";
  // Calibri must measure exactly like Carlito. The DejaVu Sans check shows that the measurement
  // does depend on the family.
  EXPECT_EQ(platform::MeasureText(Font(u"Calibri"), text), platform::MeasureText(Font(u"Carlito"), text));
  EXPECT_NE(platform::MeasureText(Font(u"Calibri"), text), platform::MeasureText(Font(u"DejaVu Sans"), text));
}

TEST(DrawText, DrawsOnlyInsideItsRectangleAndKeepsTheRest) {
  platform::Bitmap bitmap(60, 30, 0xFFFFFF);
  // The rectangle is left 10, top 5, right 40 and bottom 25, with the right and bottom edges
  // exclusive, which is how the check below reads it.
  platform::DrawText(bitmap, Font(u"Calibri"), u"WWWWWWWW", 10, 5, 40, 25, 0x00458E, platform::TextAlignment::Left);
  bool inside = false;
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const bool drawn = bitmap.At(x, y) != 0xFFFFFF;
      if (x < 10 || x >= 40 || y < 5 || y >= 25) {
        ASSERT_FALSE(drawn) << x << "," << y;
      }
      inside = inside || drawn;
    }
  }
  EXPECT_TRUE(inside);
  // Besides any blended edge pixels, the exact text colour must appear at least once.
  EXPECT_TRUE(std::any_of(bitmap.pixels.begin(), bitmap.pixels.end(), [](std::uint32_t p) { return p == 0x00458E; }));
}

}  // namespace

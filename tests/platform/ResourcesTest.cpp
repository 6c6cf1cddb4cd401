// Every bitmap the program's windows and the recorder's images name comes by its id, with the
// size and the transparent colour those users expect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/Resources.h"

namespace {

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Expected {
  int id;
  int width;
  int height;
  std::optional<std::uint32_t> transparent;  // the colour its users mask out
};

// Sizes and colours as the windows and the display images use them.
constexpr Expected kBitmaps[] = {
    {174, 283, 170, kRed},     // progress window of the recorder operations
    {191, 271, 23, kWhite},    // blank limit-set tile
    {192, 18, 27, kWhite},     // key base of the recorder keyboard
    {213, 84, 21, kGreen},     // tab images, four of 21 pixels
    {214, 425, 283, 0xE5F1FC}, // start window
    {234, 32, 32, kGreen},     {235, 32, 32, kRed},   {236, 32, 32, kRed},  {273, 32, 32, kGreen},
    {237, 42, 42, kRed},       {238, 42, 42, kGreen}, {239, 42, 42, kRed},  {240, 42, 42, kRed},
    {247, 42, 42, kGreen},     {249, 42, 42, kRed},   {250, 42, 42, kRed},  {251, 42, 42, kRed},
    {252, 42, 42, kRed},
    {263, 40, 42, kWhite},     // save
    {264, 25, 25, kWhite},     // new limit set
    {266, 41, 41, kRed},       // report
    {267, 709, 311, std::nullopt},  // the report's standard logo
    {268, 19, 19, std::nullopt},    // OK mark
    {269, 19, 19, std::nullopt},    // not-OK mark
};

TEST(Resources, EveryProgramBitmapComesByIdWithItsSize) {
  for (const Expected& expected : kBitmaps) {
    SCOPED_TRACE(expected.id);
    const std::optional<platform::Bitmap> bitmap = platform::Resources::LoadBitmap(expected.id);
    ASSERT_TRUE(bitmap.has_value());
    EXPECT_EQ(bitmap->width, expected.width);
    EXPECT_EQ(bitmap->height, expected.height);
  }
}

// A picture that lacks its transparent colour would show a solid block where its users expect
// to see through; the corners are see-through in every one of them.
TEST(Resources, MaskedBitmapsCarryTheirTransparentColourAroundThePicture) {
  for (const Expected& expected : kBitmaps) {
    if (!expected.transparent) continue;
    SCOPED_TRACE(expected.id);
    const std::optional<platform::Bitmap> bitmap = platform::Resources::LoadBitmap(expected.id);
    ASSERT_TRUE(bitmap.has_value());
    const int right = bitmap->width - 1;
    const int bottom = bitmap->height - 1;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{right, 0}, std::pair{0, bottom}, std::pair{right, bottom}}) {
      EXPECT_EQ(bitmap->At(x, y), *expected.transparent) << x << "," << y;
    }
    const auto opaque = std::count_if(bitmap->pixels.begin(), bitmap->pixels.end(), [&](std::uint32_t p) { return p != *expected.transparent; });
    EXPECT_GT(opaque, 0);
  }
}

TEST(Resources, UnknownIdsGiveNothing) {
  for (const int id : {0, 19, 175, 300}) EXPECT_FALSE(platform::Resources::LoadBitmap(id).has_value()) << id;
}

}  // namespace

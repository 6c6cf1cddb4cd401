// Every bitmap the program's windows and the recorder's images name comes by its id, with the
// size and the transparent colour those users expect; data resources: the firmware image is
// exactly the file the build was given, or absent; a resource written to a file replaces an
// older file only once it is whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "platform/Resources.h"
#include "tests/support/ScriptedResources.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceLog.h"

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

using Bytes = std::vector<std::uint8_t>;

TEST(Resources, TheFirmwareImageIsTheFileTheBuildNamedOrNone) {
  const std::string named = QV_FIRMWARE_HEX;
  const std::optional<Bytes> image = platform::Resources::LoadData(326, "FLASHFILE");
  if (named.empty()) {
    EXPECT_FALSE(image) << "a build without QV_FIRMWARE_HEX carries no firmware";
  } else {
    ASSERT_TRUE(image);
    EXPECT_EQ(image, qv::ReadWholeFile(named, std::uintmax_t{1} << 26));
  }
  EXPECT_FALSE(platform::Resources::LoadData(327, "FLASHFILE"));
  EXPECT_FALSE(platform::Resources::LoadData(326, "REPORT"));
}

TEST(Resources, SaveResourceToFileWritesTheWholeResourceOrLeavesTheOldFile) {
  qvtest::TempFolder folder;
  qvtest::ScriptedResources resources;
  qvtest::TraceLog trace;
  const Bytes project = {'L', 'L', '1', '2', '\0', 0xFF};
  resources.Set(7, "REPORT", project);
  const std::filesystem::path target = folder.Path() / "quorvantrix.lst";
  const Bytes older(100, 'x');
  ASSERT_TRUE(qv::SaveFileAtomic(target, older));

  EXPECT_EQ(platform::SaveResourceToFile(7, "REPORT", target), 6);
  EXPECT_EQ(qv::ReadWholeFile(target, 1000), project) << "the longer older file is replaced, not overwritten in place";
  EXPECT_TRUE(trace.Has("dwSize=6\n"));

  ASSERT_TRUE(qv::SaveFileAtomic(target, older));
  EXPECT_EQ(platform::SaveResourceToFile(8, "REPORT", target), 0);
  EXPECT_EQ(platform::SaveResourceToFile(7, "FLASHFILE", target), 0);
  EXPECT_EQ(qv::ReadWholeFile(target, 1000), older);
  EXPECT_EQ(platform::SaveResourceToFile(7, "REPORT", folder.Path() / "missing" / "x.lst"), 0);
}

}  // namespace

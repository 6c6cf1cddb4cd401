// The catalogue of the recorder's display images: which image number has which file name in
// which language, which images come with the program's data, and the image version table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int kDisplayImageRecords = 256;
constexpr int kDeviceImageCount = 186;
constexpr int kFirstKeyGlyphImage = 56;
constexpr int kLastKeyGlyphImage = 147;
constexpr int kFirstUserTileImage = 161;
constexpr int kUserTileCount = 16;
constexpr int kKeyBaseResource = 192;    // 18 × 27: the glyph height and the width glyphs centre on
constexpr int kBlankTileResource = 191;  // 271 × 23

// One row of the image version table: the images and recorder languages numbered below the
// counts exist in that firmware version.
struct BMPUPDATEDEF {
  float firmwareVersion = 0.0f;
  std::uint8_t imageCount = 0;
  std::uint8_t languageCount = 0;
};

// The rows in table order; two versions appear twice, where only the larger counts matter.
extern const std::array<BMPUPDATEDEF, 11> kImageVersionRows;

// File name of image `image` (0-185) in `language` (0-14), ".%03d" carrying the language;
// empty outside those ranges.
std::u16string DeviceImageFileName(int image, int language);

// A user set's tile in the user-definition folder: "USRDF167.USR" for the set numbered 167.
inline constexpr std::u16string_view kUserTilePrefix = u"USRDF";
inline constexpr std::u16string_view kUserTileSuffix = u".USR";
std::u16string UserTileFileName(int setNumber);

// Whether the image is a file of the program's data (loaded), rather than made at start-up.
bool IsLoadedDeviceImage(int image);

// The display image catalogue as data: file name stems, fixed names and the version rows.
#include "recorder/DeviceImageCatalogue.h"

#include <string_view>

#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/Utf16.h"

const std::array<BMPUPDATEDEF, 11> kImageVersionRows = {{
    {1.01f, 156, 3},
    {1.05f, 157, 4},
    {1.07f, 177, 6},
    {1.08f, 179, 8},
    {1.09f, 180, 9},
    {1.09f, 181, 10},
    {1.16f, 182, 11},
    {1.20f, 183, 12},
    {1.26f, 184, 13},
    {1.26f, 185, 14},
    {1.30f, 186, 15},
}};

namespace {

// Images 1 to 55.
constexpr std::array<std::string_view, 55> kScreenStems = {
    "meastart", "zunidrig", "00config", "IDVERGAB", "umschalt", "sltgrenz", "slgrenzi", "SLGRENZa", "slctverg",
    "selkurve", "ruckdrop", "resultok", "resnonok", "measruns", "langchin", "00zuhoch", "measresu", "measinit",
    "lngdropu", "lngdropm", "langengl", "langdeut", "geschwin", "gescdrop", "00delete", "curvview", "checkina",
    "checkakt", "beschleu", "bescdrop", "0Distanz", "00011001", "00011000", "0003000s", "0003000m", "0003000g",
    "00010009", "0000Ruck", "00010008", "00010007", "00010006", "00010005", "00010004", "00010003", "00010002",
    "00010001", "00010000", "000300ms", "000300mg", "000300fs", "00030ms3", "00030ms2", "00030Gal", "00030fs3",
    "00030fs2"};

// Images 148 to 160; 149 to 154 are the tiles of the factory limit-value sets.
constexpr std::array<std::string_view, 13> kMiddleStems = {"leertast", "grenz001", "grenz002", "grenz003", "grenz004",
                                                           "grenz005", "grenz006", "0sanduhr", "langital", "langespa",
                                                           "batteryl", "langmore", "langswed"};

// Indexed by image - 177 in DeviceImageFileName.
constexpr std::array<std::string_view, 2> kLateStems = {"langpoln", "langtuer"};  // images 177, 178

// Images 179 to 185 keep their own language number in every language folder.
constexpr std::array<std::string_view, 7> kFixedNames = {"langport.008", "langgrie.009", "langnorw.010", "langjapa.011",
                                                         "langruss.012", "langkore.013", "langfrnz.014"};

// The stem, a dot, then the language's code, converted from ASCII to UTF-16.
std::u16string WithLanguage(std::string stem, int language) {
  return qv::AsciiToUtf16(stem + "." + qv::LanguageCode(language));
}

}  // namespace

// Ranges are tested in ascending order, so each branch checks only its upper bound. Image 0 is one
// shared name, and 1 to 55 index kScreenStems from 1, so image 12 gives "resultok". Next come
// "CHAR" with the number padded to four places, kMiddleStems indexed from 148, the user tiles, the
// two late stems, and the fixed names that ignore the language. A negative image, an image at or
// past kDeviceImageCount, or a language outside 0 to kRecorderLanguages - 1 gives an empty name.
std::u16string DeviceImageFileName(int image, int language) {
  if (language < 0 || language >= qv::kRecorderLanguages || image < 0) return {};
  if (image == 0) return u"000haupt.000";
  if (image <= 55) return WithLanguage(std::string(kScreenStems[static_cast<std::size_t>(image - 1)]), language);
  if (image <= kLastKeyGlyphImage) return WithLanguage("CHAR" + qv::FormatPadded(image, 4), language);
  if (image <= 160) return WithLanguage(std::string(kMiddleStems[static_cast<std::size_t>(image - 148)]), language);
  // The tile's number is counted from kFirstUserTileImage and padded to three places after the
  // prefix.
  if (image < kFirstUserTileImage + kUserTileCount) {
    return WithLanguage(qv::Utf16ToAscii(kUserTilePrefix) + qv::FormatPadded(image - kFirstUserTileImage, 3), language);
  }
  if (image <= 178) return WithLanguage(std::string(kLateStems[static_cast<std::size_t>(image - 177)]), language);
  if (image < kDeviceImageCount) return qv::AsciiToUtf16(kFixedNames[static_cast<std::size_t>(image - 179)]);
  return {};
}

// The same prefix and three-place padding as the tile images, but ending in kUserTileSuffix
// instead of a language code.
std::u16string UserTileFileName(int setNumber) {
  return std::u16string(kUserTilePrefix) + qv::AsciiToUtf16(qv::FormatPadded(setNumber, 3)) + std::u16string(kUserTileSuffix);
}

// True below kDeviceImageCount except in the key-glyph range (kFirstKeyGlyphImage to
// kLastKeyGlyphImage) and the kUserTileCount tile images.
bool IsLoadedDeviceImage(int image) {
  return (image >= 0 && image < kFirstKeyGlyphImage) || (image > kLastKeyGlyphImage && image < kFirstUserTileImage) ||
         (image >= kFirstUserTileImage + kUserTileCount && image < kDeviceImageCount);
}

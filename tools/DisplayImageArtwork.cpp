// The artwork table of the loaded display images (0-55, 148-160, 177-185).
#include "tools/DisplayImageArtwork.h"

#include <algorithm>
#include <array>

#include "measdata/GWSDef.h"

namespace {

using enum Shape;
using C = Caption;

// A full-display screen: 320 × 240 at the origin, carrying a translated caption.
constexpr Artwork ScreenOf(int image, Caption caption) { return {image, Shape::Screen, 320, 240, 0, 0, caption, {}, 0}; }
// A 14 × 20 symbol with fixed text on the row at y 120. The digits are laid 14 pixels apart, from
// "9" at x 10 to "0" at x 136, and both decimal marks share x 150 next to them.
constexpr Artwork SymbolOf(int image, int x, std::string_view text) { return {image, Shape::Symbol, 14, 20, x, 120, C::None, text, 0}; }
// A 44 × 20 unit symbol on the row at y 144. Every unit image uses x 250, so they all occupy the
// same spot.
constexpr Artwork UnitOf(int image, int x, std::string_view text) { return {image, Shape::Symbol, 44, 20, x, 144, C::None, text, 0}; }
// Places language buttons in a grid of three columns 104 pixels apart, starting at x 8, and rows
// 34 pixels apart, starting at y 34. Slot 4 lands at (112, 68) and slot 14 at (216, 170).
constexpr Artwork LanguageOf(int image, int slot, std::string_view endonym) {
  return {image, LanguageButton, 96, 28, 8 + (slot % 3) * 104, 34 + (slot / 3) * 34, C::None, endonym, 0};
}
// The tile of a factory limit-value set uses the set number as its image number. The first factory
// set sits at y 40 and each following one 26 pixels lower. A nonzero factorySet makes the caption
// the set's name instead of a Caption.
constexpr Artwork TileOf(int set) {
  return {set, Shape::Tile, 271, 23, 24, 40 + (set - GWSDEF::kFirstFactorySet) * 26, C::None, {}, set};
}

// The 56 images 0-55, the 13 images 148-160 and the 9 images 177-185 make the 78 entries. A
// shorter list would leave zero-filled entries at the end, so the size must change together with
// the list.
constexpr std::array<Artwork, 78> kArtwork = {{
    ScreenOf(0, C::MainMenu),
    {1, Button, 120, 40, 100, 70, C::Start, {}, 0},
    {2, Label, 120, 20, 10, 200, C::TooLow, {}, 0},
    ScreenOf(3, C::Settings),
    {4, KeyboardScreen, 320, 240, 0, 0, C::LiftId, {}, 0},
    {5, Key, 50, 27, 266, 158, C::None, "⇧", 0},
    ScreenOf(6, C::Limits),
    {7, Field, 271, 23, 24, 40, C::None, {}, 0},
    ScreenOf(8, C::Limits),
    ScreenOf(9, C::Compare),
    {10, Button, 120, 32, 190, 200, C::Curves, {}, 0},
    {11, Dropdown, 150, 24, 160, 96, C::Jerk, {}, 0},
    {12, MarkOk, 90, 28, 116, 204, C::None, "OK", 0},
    {13, MarkNotOk, 90, 28, 116, 204, C::NotOk, {}, 0},
    ScreenOf(14, C::Measuring),
    LanguageOf(15, 2, "Zhongwen"),
    {16, Label, 120, 20, 10, 200, C::TooHigh, {}, 0},
    ScreenOf(17, C::Results),
    ScreenOf(18, C::Preparing),
    {19, Dropdown, 150, 24, 160, 40, C::Language, {}, 0},
    {20, Dropdown, 150, 24, 160, 64, C::Language, {}, 0},
    LanguageOf(21, 0, "English"),
    LanguageOf(22, 1, "Deutsch"),
    {23, Label, 140, 20, 10, 40, C::Velocity, {}, 0},
    {24, Dropdown, 150, 24, 160, 40, C::Velocity, {}, 0},
    {25, Button, 120, 32, 10, 200, C::Delete, {}, 0},
    ScreenOf(26, C::View),
    {27, CheckOff, 20, 20, 290, 124, C::None, {}, 0},
    {28, CheckOn, 20, 20, 290, 124, C::None, {}, 0},
    {29, Label, 140, 20, 10, 68, C::Acceleration, {}, 0},
    {30, Dropdown, 150, 24, 160, 68, C::Acceleration, {}, 0},
    {31, Label, 140, 20, 10, 124, C::Distance, {}, 0},
    SymbolOf(32, 150, ","),
    SymbolOf(33, 150, "."),
    UnitOf(34, 250, "s"),
    UnitOf(35, 250, "m"),
    UnitOf(36, 250, "g"),
    SymbolOf(37, 10, "9"),
    {38, Label, 140, 20, 10, 96, C::Jerk, {}, 0},
    SymbolOf(39, 24, "8"),
    SymbolOf(40, 38, "7"),
    SymbolOf(41, 52, "6"),
    SymbolOf(42, 66, "5"),
    SymbolOf(43, 80, "4"),
    SymbolOf(44, 94, "3"),
    SymbolOf(45, 108, "2"),
    SymbolOf(46, 122, "1"),
    SymbolOf(47, 136, "0"),
    UnitOf(48, 250, "m/s"),
    UnitOf(49, 250, "mg"),
    UnitOf(50, 250, "ft/s"),
    UnitOf(51, 250, "m/s³"),
    UnitOf(52, 250, "m/s²"),
    UnitOf(53, 250, "Gal"),
    UnitOf(54, 250, "ft/s³"),
    UnitOf(55, 250, "ft/s²"),
    {148, Key, 110, 27, 98, 190, C::None, {}, 0},
    TileOf(149),
    TileOf(150),
    TileOf(151),
    TileOf(152),
    TileOf(153),
    TileOf(154),
    {155, Hourglass, 32, 32, 144, 104, C::None, {}, 0},
    LanguageOf(156, 3, "Italiano"),
    LanguageOf(157, 4, "Español"),
    {158, Battery, 48, 24, 136, 108, C::None, {}, 0},
    {159, LanguageButton, 96, 28, 216, 204, C::More, {}, 0},
    LanguageOf(160, 5, "Svenska"),
    LanguageOf(177, 6, "Polski"),
    LanguageOf(178, 7, "Türkçe"),
    LanguageOf(179, 8, "Português"),
    LanguageOf(180, 9, "Ελληνικά"),
    LanguageOf(181, 10, "Norsk"),
    LanguageOf(182, 11, "Nihongo"),
    LanguageOf(183, 12, "Русский"),
    LanguageOf(184, 13, "Hangugeo"),
    LanguageOf(185, 14, "Français"),
}};

}  // namespace

// A linear search that returns the first entry with this image number. The pointer refers into the
// constant table, so it stays valid for the whole run.
const Artwork* FindArtwork(int image) {
  const auto found = std::find_if(kArtwork.begin(), kArtwork.end(), [image](const Artwork& a) { return a.image == image; });
  return found != kArtwork.end() ? &*found : nullptr;
}

// The recorder's on-screen keyboard in its fifteen languages: key codes, key positions on
// the display and the characters they type. Decodes typed texts and places key glyphs.
#pragma once

#include <array>
#include <cstdint>

#include "base/FolderPaths.h"

struct KEYDEF {
  std::uint8_t keyCode = 0;
  char16_t character = 0;
  std::int32_t x = 0;
  std::int32_t y = 0;
};

constexpr int kKeysPerLanguage = 92;
constexpr std::uint8_t kSpaceKeyCode = 148;

extern std::array<std::array<KEYDEF, kKeysPerLanguage>, qv::kRecorderLanguages> g_KeyboardLayouts;

// Fills g_KeyboardLayouts; called once at start-up.
void InitKeyboardLayouts();

// The character of `keyCode` in recorder language `language`: a space for the space key,
// 0 when the language is outside 0-14 or no key has that code.
char16_t KeyCodeToChar(int language, int keyCode);

// The recorder keyboard table. Codes and positions are the same in every language; each
// language has its own characters, written row by row as the keys lie on the display.
#include "measdata/KeyboardLayouts.h"

#include <string_view>

std::array<std::array<KEYDEF, kKeysPerLanguage>, qv::kRecorderLanguages> g_KeyboardLayouts{};

namespace {

// One row of keys: first key number, key count, code of its first key (codes count down),
// y and x of its first key; keys are 23 pixels apart.
struct KeyRow {
  int firstKey;
  int count;
  int firstCode;
  int y;
  int x;
};

constexpr KeyRow kRows[] = {
    {0, 10, 74, 62, 18},   {10, 1, 147, 62, 248}, {11, 12, 146, 93, 6}, {23, 12, 134, 125, 18}, {35, 11, 122, 158, 6},
    {46, 9, 64, 62, 18},   {55, 2, 111, 62, 225}, {57, 12, 109, 93, 6}, {69, 12, 97, 125, 18},  {81, 11, 85, 158, 6},
};
constexpr int kKeyPitch = 23;

constexpr std::u16string_view kUsKeys =
    u"1234567890-" u"QWERTYUIOP[]" u"ASDFGHJKL;'\\" u"ZXCVBNM,./=" u"!@#$%^&*()_" u"qwertyuiop{}" u"asdfghjkl:\"|" u"zxcvbnm<>?+";

// Each language's characters, all eight rows joined in key order.
constexpr std::u16string_view kLanguageKeys[qv::kRecorderLanguages] = {
    kUsKeys,
    u"1234567890ß" u"QWERTZUIOPÜ+" u"ASDFGHJKLÖÄ#" u"<YXCVBNM,.-" u"!\"§$%&/()=?" u"qwertzuiopü*" u"asdfghjklöä'" u">yxcvbnm;:_",
    kUsKeys,
    u"1234567890'" u"QWERTYUIOPè+" u"ASDFGHJKLòàù" u"<ZXCVBNM,.-" u"!\"£$%&/()=?" u"qwertyuiopé*" u"asdfghjklç°§" u">zxcvbnm;:_",
    u"1234567890?" u"QWERTYUIOP¡+" u"ASDFGHJKLÑèÇ" u"<ZXCVBNM,.-" u"!\".$%&/()='" u"qwertyuiop¿*" u"asdfghjklñéç" u">zxcvbnm:;_",
    u"1234567890+" u"QWERTYUIOPÅ^" u"ASDFGHJKLÖÄ'" u"<ZXCVBNM,.-" u"!\"#¤%&/()=?" u"qwertyuiopå~" u"asdfghjklöä*" u">zxcvbnm;:_",
    kUsKeys,
    u"1234567890*" u"QWERTYUIOPĞÜ" u"ASDFGHJKLŞİ," u"<ZXCVBNMÖÇ." u"!'^+%&/()=?" u"qwertyuiopğü" u"asdfghjklşi;" u">zxcvbnmöç:",
    u"1234567890?" u"QWERTYUIOP+\u00B4" u"ASDFGHJKLÇº\u0303" u"<ZXCVBNM,.-" u"!\"#$%&/()='" u"qwertyuiop*`" u"asdfghjklçª^" u">zxcvbnm;:_",
    u"1234567890'" u"\u2014ςΕΡΤΥΘΙΟΠ[]" u"ΑΣΔΦΓΗΞΚΛ\u0308\u2018|" u"<ΖΧΨΩΒΝΜ,.-" u"!\"§$%&/()=+" u"\u00B7\u00A6ερτυθιοπ{}" u"ασδφγηξκλ\u0301\u2019\\" u">ζχψωβνμ;:_",
    u"1234567890+" u"QWERTYUIOPÅ\u0302" u"ASDFGHJKLØÆ*" u"<ZXCVBNM,.-" u"!\"#¤%&/()=?" u"qwertyuiopå\u0308" u"asdfghjkløæ'" u">zxcvbnm;:_",
    kUsKeys,
    kUsKeys,
    kUsKeys,
    u"1234567890°" u"AZERTYUIOP=$" u"QSDFGHJKLMù*" u"<WXCVBN,;:!" u"&é\"'(-è_çà)" u"azertyuiop+£" u"qsdfghjklm%µ" u">wxcvbn?./§",
};

constexpr bool EveryLanguageHasAllKeys() {
  for (const std::u16string_view characters : kLanguageKeys)
    if (characters.size() != kKeysPerLanguage) return false;
  return true;
}
static_assert(EveryLanguageHasAllKeys(), "each language names one character per key");

}  // namespace

void InitKeyboardLayouts() {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    auto& keys = g_KeyboardLayouts[static_cast<std::size_t>(language)];
    for (const KeyRow& row : kRows) {
      for (int j = 0; j < row.count; ++j) {
        KEYDEF& key = keys[static_cast<std::size_t>(row.firstKey + j)];
        key.keyCode = static_cast<std::uint8_t>(row.firstCode - j);
        key.x = row.x + kKeyPitch * j;
        key.y = row.y;
      }
    }
    const std::u16string_view characters = kLanguageKeys[language];
    for (std::size_t k = 0; k < keys.size() && k < characters.size(); ++k) keys[k].character = characters[k];
  }
}

char16_t KeyCodeToChar(int language, int keyCode) {
  if (keyCode == kSpaceKeyCode) return u' ';
  if (language < 0 || language >= qv::kRecorderLanguages) return 0;
  for (const KEYDEF& key : g_KeyboardLayouts[static_cast<std::size_t>(language)])
    if (key.keyCode == keyCode) return key.character;
  return 0;
}

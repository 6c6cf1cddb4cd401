// UTF-8 / UTF-16 round trips, including what has no valid form.
#include <gtest/gtest.h>

#include "base/Utf16.h"

TEST(Utf16, RoundTripsLettersOutsideAscii) {
  const std::u16string text = u"Grenzwertsätze m/s² f/s³ Ωμ €\U0001F600";
  EXPECT_EQ(qv::Utf8ToUtf16(qv::Utf16ToUtf8(text)), text);
  EXPECT_EQ(qv::Utf16ToUtf8(u"ß"), "\xC3\x9F");
}

TEST(Utf16, InvalidInputBecomesReplacementCharacters) {
  EXPECT_EQ(qv::Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(qv::Utf8ToUtf16("\xC3"), u"\uFFFD");              // truncated sequence
  EXPECT_EQ(qv::Utf8ToUtf16("\xE0\x80\x80"), u"\uFFFD\uFFFD\uFFFD");  // overlong
  EXPECT_EQ(qv::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Utf16, AsciiEdgeForRecorderNames) {
  EXPECT_EQ(qv::Utf16ToAscii(u"mess_ä.tml"), "mess_?.tml");
  EXPECT_EQ(qv::AsciiUpper(std::string_view("m0000000.tml")), "M0000000.TML");
  EXPECT_EQ(qv::AsciiUpper(std::u16string_view(u"äbc")), u"äBC");
  EXPECT_EQ(qv::AsciiToUtf16("\xE9"), u"\u00E9");
}

// UTF-8 / UTF-16 round trips, including what has no valid form.
#include <gtest/gtest.h>

#include "base/Utf16.h"

TEST(Utf16, RoundTripsLettersOutsideAscii) {
  const std::u16string text = u"Grenzwertsätze m/s² f/s³ Ωμ €\U0001F600";
  // The emoji lies outside the 16-bit range and takes a surrogate pair, which must survive the
  // round trip.
  EXPECT_EQ(qv::Utf8ToUtf16(qv::Utf16ToUtf8(text)), text);
  EXPECT_EQ(qv::Utf16ToUtf8(u"ß"), "\xC3\x9F");
}

TEST(Utf16, InvalidInputBecomesReplacementCharacters) {
  // Each bad byte becomes its own U+FFFD. The overlong E0 80 80 yields three of them, one per
  // byte.
  EXPECT_EQ(qv::Utf8ToUtf16("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(qv::Utf8ToUtf16("\xC3"), u"\uFFFD");              // truncated sequence
  EXPECT_EQ(qv::Utf8ToUtf16("\xE0\x80\x80"), u"\uFFFD\uFFFD\uFFFD");  // overlong
  // A lone surrogate has no UTF-8 form and is written as EF BF BD, the UTF-8 of U+FFFD.
  EXPECT_EQ(qv::Utf16ToUtf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(Utf16, TellsUtf8FromWhatIsNot) {
  // The empty text counts as UTF-8, and so does an encoded U+FFFD.
  for (const std::string_view text : {"", "NOTE.TXT", "Gr\xC3\xBC\xC3\x9F" "e", "\xEF\xBF\xBD", "\xF0\x9F\x98\x80"})
    EXPECT_TRUE(qv::IsUtf8(text)) << text;
  // ED B2 80 encodes a surrogate and is refused, like Latin-1 bytes, cut-short sequences and
  // overlong forms.
  for (const std::string_view text : {"M\xFCller", "\xC3", "\xE0\x80\x80", "\xED\xB2\x80", "a\xFF"})
    EXPECT_FALSE(qv::IsUtf8(text)) << text;
}

TEST(Utf16, AsciiEdgeForRecorderNames) {
  // Each character outside ASCII becomes '?'. AsciiUpper changes only a to z and leaves ä as it
  // is.
  EXPECT_EQ(qv::Utf16ToAscii(u"mess_ä.tml"), "mess_?.tml");
  EXPECT_EQ(qv::AsciiUpper(std::string_view("m0000000.tml")), "M0000000.TML");
  EXPECT_EQ(qv::AsciiUpper(std::u16string_view(u"äbc")), u"äBC");
  // Each byte maps to the code unit of the same value, so E9 becomes U+00E9.
  EXPECT_EQ(qv::AsciiToUtf16("\xE9"), u"\u00E9");
}

// Any byte string is a file name: the conversion neither throws nor loses a byte.
TEST(Utf16, FileNamesConvertBothWaysWhateverTheirBytes) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"NOTE.TXT", u"NOTE.TXT"},
      {"Gr\xC3\xBC\xC3\x9F" "e", u"Grüße"},
      {"NOTE\xFF.TXT", u"NOTE\xDCFF.TXT"},
      {"\xC3", u"\xDCC3"},                         // cut short
      {"\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},     // an encoded surrogate is not UTF-8
      {"a/\x80/b", u"a/\xDC80/b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    const std::filesystem::path path(c.bytes);
    // A byte that is not part of valid UTF-8 becomes 0xDC00 plus its value, so FF becomes DCFF.
    // This lets PathFromUtf16 give back exactly the original bytes.
    EXPECT_EQ(qv::PathToUtf16(path), c.text);
    EXPECT_EQ(qv::PathFromUtf16(c.text).native(), c.bytes);
  }
  // A high surrogate is not in the 0xDC00 byte range, so it cannot stand for a byte and is written
  // as U+FFFD.
  EXPECT_EQ(qv::PathFromUtf16(std::u16string(1, char16_t(0xD800))).native(), "\xEF\xBF\xBD") << "a lone high surrogate";
}

// UTF-8 / UTF-16 / ASCII conversions.
#include "base/Utf16.h"

#include <cstdint>

namespace qv {
namespace {

constexpr char16_t kReplacement = 0xFFFD;
// Bytes of a file name that are not UTF-8 stand as U+DC80 to U+DCFF, which no valid text holds.
constexpr char16_t kEscapedByteBase = 0xDC00;

// A code point above U+FFFF becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, which gives
// 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void AppendCodePoint(std::u16string& out, std::uint32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// This writes one to four bytes by range; U+00E4 becomes 0xC0 | 3 = 0xC3 and 0x80 | 0x24 = 0xA4.
// Its callers pass no lone surrogate.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Length of the sequence a lead byte starts and the bits it carries; 0 for an invalid lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // Leads 0xC0 and 0xC1 are refused because they could only give values below 0x80; longer
  // overlong forms and values above U+10FFFF are caught after decoding.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// What cannot be decoded becomes U+FFFD, or with `escapeBytes` the lone surrogate U+DC00 + the
// byte, which EncodeUtf8 turns back into that byte.
std::u16string DecodeUtf8(std::string_view text, bool escapeBytes) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = SequenceLength(lead);
    // This masks the lead's payload bits, 0x1F, 0x0F or 0x07 for two, three or four bytes.
    std::uint32_t cp = length == 1 ? lead : (lead & (0x7F >> length));
    // A sequence cut off at the end of the text is invalid.
    bool valid = length != 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      // Each continuation byte must have the form 10xxxxxx, and the loop stops at the first one
      // that does not.
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    const bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
    if (!valid || overlong || surrogate || cp > 0x10FFFF) {
      // Only the lead byte is used up, and the bytes after it are read again as possible leads. An
      // escaped byte is always 0x80 or above, because every byte below 0x80 decodes.
      out.push_back(escapeBytes ? static_cast<char16_t>(kEscapedByteBase + lead) : kReplacement);
      ++i;
      continue;
    }
    AppendCodePoint(out, cp);
    i += static_cast<std::size_t>(length);
  }
  return out;
}

std::string EncodeUtf8(std::u16string_view text, bool unescapeBytes) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // A high surrogate followed by a low one is joined: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10)
    // + 0x200 = U+1F600.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      const std::uint32_t cp = 0x10000 + ((static_cast<std::uint32_t>(unit) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      AppendUtf8(out, cp);
      ++i;
    } else if (unescapeBytes && unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF) {
      out.push_back(static_cast<char>(unit - kEscapedByteBase));
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      // A lone surrogate becomes the three bytes of U+FFFD.
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) { return DecodeUtf8(text, false); }

std::string Utf16ToUtf8(std::u16string_view text) { return EncodeUtf8(text, false); }

// Whatever is not UTF-8 comes back from the round trip as U+FFFD's bytes instead of its own.
bool IsUtf8(std::string_view text) { return EncodeUtf8(DecodeUtf8(text, false), false) == text; }

// native() is handed over as a byte string, so this only builds where paths are stored as char.
std::u16string PathToUtf16(const std::filesystem::path& path) { return DecodeUtf8(path.native(), true); }

std::filesystem::path PathFromUtf16(std::u16string_view text) { return std::filesystem::path(EncodeUtf8(text, true)); }

std::u16string AsciiToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  // The cast through unsigned char stops sign extension, so byte 0xE4 becomes U+00E4 and not
  // 0xFFE4.
  for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

std::string Utf16ToAscii(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  // The test is per code unit, so a surrogate pair gives two '?'.
  for (char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

std::string AsciiUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  return out;
}

std::u16string Replaced(std::u16string text, std::u16string_view marker, std::u16string_view value) {
  // The search goes on after the inserted value: with marker "%" and value "%%", "a%b%" becomes
  // "a%%b%%" and stops there.
  for (std::size_t at = text.find(marker); at != std::u16string::npos; at = text.find(marker, at + value.size()))
    text.replace(at, marker.size(), value);
  return text;
}

}  // namespace qv

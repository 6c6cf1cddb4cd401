// The 8.3 check for recorder names.
#include "recorder/RecorderName.h"

#include "base/Utf16.h"

namespace qv {
namespace {

constexpr std::size_t kMaxBase = 8;
constexpr std::size_t kMaxExtension = 3;

// Only ASCII letters and digits and the listed punctuation pass; the dot, blanks, slashes, control
// bytes and any non-ASCII character are refused.
bool IsNameCharacter(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) return true;
  return std::u16string_view(u"!#$%&'()-@^_`{}~").find(c) != std::u16string_view::npos;
}

bool IsNamePart(std::u16string_view part, std::size_t maxLength) {
  // An empty part fails, so ".TXT" (no base) and "ABC." (empty extension) are both refused.
  if (part.empty() || part.size() > maxLength) return false;
  for (char16_t c : part)
    if (!IsNameCharacter(c)) return false;
  return true;
}

}  // namespace

bool IsPlainRecorderName(std::u16string_view name) {
  // Only the first dot splits the name; in "A.B.C" the extension "B.C" holds a dot and fails.
  const std::size_t dot = name.find(u'.');
  if (dot == std::u16string_view::npos) return IsNamePart(name, kMaxBase);
  return IsNamePart(name.substr(0, dot), kMaxBase) && IsNamePart(name.substr(dot + 1), kMaxExtension);
}

std::optional<std::string> RecorderNameBytes(std::u16string_view name, bool allowParent) {
  // ".." has an empty base and never passes the 8.3 test, so it gets through only by way of
  // allowParent.
  if (!(IsPlainRecorderName(name) || (allowParent && name == u".."))) return std::nullopt;
  // Every character has passed the ASCII check, so each one becomes exactly one byte.
  return Utf16ToAscii(AsciiUpper(name));
}

std::string TracedName(std::u16string_view name) { return Utf16ToUtf8(AsciiUpper(name)); }

}  // namespace qv

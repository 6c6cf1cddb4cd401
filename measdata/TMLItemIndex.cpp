// Decodes the typed lift ID with the recorder language's key table.
#include "measdata/TMLItemIndex.h"

#include <limits>

#include "measdata/KeyboardLayouts.h"

bool CTMLItemIndex::Parse() {
  m_valid = false;
  const auto bytes = Data();
  if (bytes.empty()) return false;
  // A character set above INT_MAX becomes -1 instead of wrapping to an arbitrary negative
  // language.
  const int language =
      m_charSet > static_cast<std::uint32_t>(std::numeric_limits<int>::max()) ? -1 : static_cast<int>(m_charSet);
  m_decodedID.clear();
  for (std::uint8_t code : bytes) {
    const char16_t character = KeyCodeToChar(language, code);
    // Decoding stops at the first code that maps to 0. The record stays valid even when the
    // decoded ID is empty.
    if (character == 0) break;
    m_decodedID.push_back(character);
  }
  m_valid = true;
  return true;
}

bool CTMLItemIndex::Prepare() {
  // Cleared first so that an empty extended ID writes no sibling.
  m_appended = 0;
  if (m_extendedID.empty()) return true;
  return AppendSibling(kExtendedIDTag, m_extendedID);
}

// The extended ID goes too, so a reset record writes no sibling.
void CTMLItemIndex::Reset() {
  m_extendedID.clear();
  CTMLItem::Reset();
}

// Longer IDs are cut to their first 3999 characters.
void CTMLItemIndex::SetExtendedID(std::u16string_view id) { m_extendedID = id.substr(0, kMaxExtendedID); }

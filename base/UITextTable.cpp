// The user-interface text table.
#include "base/UITextTable.h"

#include <algorithm>

qv::UITextTable g_UIText;

namespace qv {

// Ids 296, 297 and 299 still have slots in the arrays, since a slot is id minus 169, but no call
// can set or read them; id 300, for example, maps to slot 131.
bool UITextTable::IsTextId(int id) { return id >= kFirstId && id <= kLastId && id != 296 && id != 297 && id != 299; }

std::u16string_view UITextTable::Text(int id) const {
  if (!IsTextId(id)) return {};
  const auto slot = static_cast<std::size_t>(id - kFirstId);
  // The length comes from m_lengths, not from a search for the terminator, so a slot never set
  // gives an empty view.
  return std::u16string_view(m_texts[slot].data(), m_lengths[slot]);
}

const char16_t* UITextTable::CStr(TextId textId) const {
  static constexpr char16_t kEmpty[] = u"";
  const int id = static_cast<int>(textId);
  // The pointer is into the table's own buffer, so a later Set or Clear changes the text it shows.
  if (!IsTextId(id)) return kEmpty;
  return m_texts[static_cast<std::size_t>(id - kFirstId)].data();
}

bool UITextTable::Set(int id, std::u16string_view text) {
  if (!IsTextId(id)) return false;
  const auto slot = static_cast<std::size_t>(id - kFirstId);
  // Cutting at 519 keeps at least the last unit zero for CStr: a 600-unit text stores 519 units
  // and a terminator.
  const std::size_t length = std::min(text.size(), kBufferSize - 1);
  auto& buffer = m_texts[slot];
  std::copy_n(text.begin(), length, buffer.begin());
  // Zeroing the rest keeps a shorter text from leaving the tail of a longer one behind.
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(length), buffer.end(), u'\0');
  m_lengths[slot] = length;
  return true;
}

void UITextTable::Clear() {
  for (auto& buffer : m_texts) buffer.fill(u'\0');
  m_lengths.fill(0);
}

void LoadGermanUITexts(UITextTable& table) {
  // The result of Set is dropped, so an unknown id is skipped, and a repeated id keeps the later
  // text.
  for (const UITextEntry& entry : GermanUITexts()) table.Set(entry.id, entry.text);
}

}  // namespace qv

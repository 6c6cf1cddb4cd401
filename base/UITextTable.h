// The user-interface text table: one fixed buffer of 520 UTF-16 code units per string id
// (169 to 300), filled once at start-up and read by every window, message and progress text.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "base/UITextId.h"

namespace qv {

struct UITextEntry {
  TextId id;
  std::u16string_view text;
};

class UITextTable {
 public:
  static constexpr int kFirstId = 169;
  static constexpr int kLastId = 300;
  static constexpr std::size_t kBufferSize = 520;  // 519 characters and a terminator

  // Whether `id` is one of the table's ids (169-300 without 296, 297 and 299).
  static bool IsTextId(int id);

  // The text of `id`; empty for an id the table does not have or that was never loaded.
  std::u16string_view operator[](TextId id) const { return Text(static_cast<int>(id)); }
  std::u16string_view Text(int id) const;
  // Zero-terminated form for callers that need it.
  const char16_t* CStr(TextId id) const;

  // Stores `text` under `id`, cut after 519 characters; false (nothing stored) for an unknown id.
  bool Set(int id, std::u16string_view text);
  bool Set(TextId id, std::u16string_view text) { return Set(static_cast<int>(id), text); }
  void Clear();

 private:
  static constexpr std::size_t kSlots = kLastId - kFirstId + 1;
  std::array<std::array<char16_t, kBufferSize>, kSlots> m_texts{};
  std::array<std::size_t, kSlots> m_lengths{};
};

// The German texts of the program's own string table, in id order.
std::span<const UITextEntry> GermanUITexts();

// Fills `table` with the German texts.
void LoadGermanUITexts(UITextTable& table);

}  // namespace qv

// The program's one UI text table.
extern qv::UITextTable g_UIText;

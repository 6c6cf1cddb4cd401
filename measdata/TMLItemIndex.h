// The "ID_Index" record: the lift ID as typed on the recorder (one key code per byte), and
// an ID entered on the PC that travels as the sibling record "ExtendedID".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "measdata/TMLItem.h"

class CTMLItemIndex : public CTMLItem {
 public:
  static constexpr std::size_t kMaxExtendedID = 3999;
  // The sibling record that carries the extended ID.
  static constexpr std::string_view kExtendedIDTag = "ExtendedID";

  CTMLItemIndex() : CTMLItem("ID_Index") {}

  bool Parse() override;
  bool Prepare() override;
  void Reset() override;

  std::u16string GetID() const { return m_extendedID.empty() ? m_decodedID : m_extendedID; }
  // Longer texts are cut after kMaxExtendedID characters.
  void SetExtendedID(std::u16string_view id);
  // Takes the text of an "ExtendedID" record read from a file.
  void ApplyExtendedID(std::u16string_view text) { SetExtendedID(text); }

  std::uint32_t m_charSet = 0;  // recorder language whose key table decodes the bytes
  std::u16string m_decodedID;
  std::u16string m_extendedID;
};

// The "LiftInfo" record: five zero-terminated UTF-16 texts (factory number, street, post
// code, town, comment) in fixed fields of a 3124-byte block.
#pragma once

#include <string>
#include <string_view>

#include "measdata/TMLItem.h"

class CTMLItemLiftInfo : public CTMLItem {
 public:
  static constexpr std::uint32_t kRecordLength = 3124;

  CTMLItemLiftInfo() : CTMLItem("LiftInfo") {}

  bool Parse() override;
  bool Prepare() override;
  void Reset() override;

  // Setters cut a text to its field (15, 255, 9, 255 and 1023 characters).
  std::u16string GetFactoryNumber() const { return m_factoryNumber; }
  void SetFactoryNumber(std::u16string_view text);
  std::u16string GetStreet() const { return m_street; }
  void SetStreet(std::u16string_view text);
  std::u16string GetPostCode() const { return m_postCode; }
  void SetPostCode(std::u16string_view text);
  std::u16string GetTown() const { return m_town; }
  void SetTown(std::u16string_view text);
  std::u16string GetComment() const { return m_comment; }
  void SetComment(std::u16string_view text);

  std::u16string m_factoryNumber;
  std::u16string m_street;
  std::u16string m_postCode;
  std::u16string m_town;
  std::u16string m_comment;
};

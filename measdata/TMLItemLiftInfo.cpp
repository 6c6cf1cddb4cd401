// Lift texts in their fixed fields; a field without terminator is read up to its last
// character but one, so that it fits again when written.
#include "measdata/TMLItemLiftInfo.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace {

// A member pointer lets a single table drive reading, writing and reset.
struct Field {
  std::u16string CTMLItemLiftInfo::*text;
  std::size_t offset;
  std::size_t characters;  // terminator included
};

// Offsets are in bytes, and each field takes two bytes per character, so the fields lie back to
// back. For example, the street starts at 0 + 16*2 = 32 and the post code at 32 + 256*2 = 544.
constexpr std::array<Field, 5> kFields = {{
    {&CTMLItemLiftInfo::m_factoryNumber, 0, 16},
    {&CTMLItemLiftInfo::m_street, 32, 256},
    {&CTMLItemLiftInfo::m_postCode, 544, 10},
    {&CTMLItemLiftInfo::m_town, 564, 256},
    {&CTMLItemLiftInfo::m_comment, 1076, 1024},
}};

// At most characters - 1 units are read, stopping at a zero unit or at the end of the bytes. A
// 16-character field yields up to 15.
std::u16string ReadField(std::span<const std::uint8_t> bytes, const Field& field) {
  std::u16string text;
  for (std::size_t i = 0; i + 1 < field.characters; ++i) {
    std::uint16_t unit = 0;
    if (!qv::LoadU16LE(bytes, field.offset + 2 * i, unit) || unit == 0) break;
    text.push_back(static_cast<char16_t>(unit));
  }
  return text;
}

// Every unit of the field is written, text first and zeros after, so a terminator is always
// present and longer old text is wiped. A 20-character text in a 16-character field keeps 15
// characters followed by a zero.
void WriteField(std::span<std::uint8_t> bytes, const Field& field, std::u16string_view text) {
  const std::size_t count = std::min(text.size(), field.characters - 1);
  for (std::size_t i = 0; i < field.characters; ++i)
    qv::StoreU16LE(bytes, field.offset + 2 * i, i < count ? static_cast<std::uint16_t>(text[i]) : 0);
}

// One character is held back for the terminator.
std::u16string Cut(std::u16string_view text, std::size_t characters) {
  return std::u16string(text.substr(0, characters - 1));
}

}  // namespace

// A record shorter than kRecordLength is rejected; bytes past the fields are not read.
bool CTMLItemLiftInfo::Parse() {
  m_valid = false;
  const auto bytes = Data();
  if (bytes.size() < kRecordLength) return false;
  for (const Field& field : kFields) this->*field.text = ReadField(bytes, field);
  m_valid = true;
  return true;
}

// The length is set first so that Data() spans the whole record. Bytes not covered by a field keep
// what the buffer held, or zeros if it was never stored into.
bool CTMLItemLiftInfo::Prepare() {
  m_length = kRecordLength;
  for (const Field& field : kFields) WriteField(Data(), field, this->*field.text);
  m_appended = 0;
  m_valid = true;
  return true;
}

// Unlike the base reset, this leaves the record valid, with every text empty.
void CTMLItemLiftInfo::Reset() {
  for (const Field& field : kFields) (this->*field.text).clear();
  m_valid = true;
  CTMLItem::Reset();
}

// Each setter cuts to the field's capacity less its terminator, so the text survives a write and a
// read unchanged.
void CTMLItemLiftInfo::SetFactoryNumber(std::u16string_view text) {
  m_factoryNumber = Cut(text, kFields[0].characters);
}
void CTMLItemLiftInfo::SetStreet(std::u16string_view text) { m_street = Cut(text, kFields[1].characters); }
void CTMLItemLiftInfo::SetPostCode(std::u16string_view text) { m_postCode = Cut(text, kFields[2].characters); }
void CTMLItemLiftInfo::SetTown(std::u16string_view text) { m_town = Cut(text, kFields[3].characters); }
void CTMLItemLiftInfo::SetComment(std::u16string_view text) { m_comment = Cut(text, kFields[4].characters); }

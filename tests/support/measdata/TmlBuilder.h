// Builds .tml files and record data in memory for tests: records in any order, broken
// framing where a test needs it, and the data of the fixed-layout records.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CTMLItem;

namespace qvtest {

using Bytes = std::vector<std::uint8_t>;

class TmlBuilder {
 public:
  // '<', the data's length (LE 32-bit), the tag, '>', the data.
  TmlBuilder& Record(std::string_view tag, std::span<const std::uint8_t> data);
  TmlBuilder& Record(std::string_view tag, std::string_view ascii);
  // A header that announces `length` bytes, followed by `data` (which may be shorter or longer).
  TmlBuilder& Header(std::string_view tag, std::uint32_t length);
  TmlBuilder& Raw(std::span<const std::uint8_t> bytes);
  TmlBuilder& Raw(std::string_view ascii);

  const Bytes& Data() const { return m_bytes; }
  // Writes the file; false when it cannot be written.
  bool WriteTo(const std::filesystem::path& file) const;

 private:
  Bytes m_bytes;
};

Bytes AsciiBytes(std::string_view text);
Bytes Utf16Bytes(std::u16string_view text);
Bytes SampleBytes(std::initializer_list<std::int16_t> samples);
// The data of a "Version" record: twelve bytes of preamble, then "V<number>\r\n".
Bytes VersionData(std::string_view number);
// The 3124 bytes of a "LiftInfo" record, texts zero-terminated in their fields.
Bytes LiftInfoData(std::u16string_view factoryNumber, std::u16string_view street, std::u16string_view postCode,
                   std::u16string_view town, std::u16string_view comment);

// What CTMLItem::Write puts into a file for `item`.
Bytes WrittenBytes(const CTMLItem& item);

}  // namespace qvtest

namespace qvtest {

// The texts and numbers of TypicalMeasurement.
inline constexpr std::u16string_view kTypicalExtendedID = u"PC-7";
inline constexpr std::u16string_view kTypicalSetName = u"Aufzug 3";

// A measurement as the program saves it, every record in the order it writes them: version
// 1.34, lift ID "Qß" (recorder language 1) with extended ID, a 1102-byte parameter block with
// its active set's name, results, six channels of four samples, 15.03.2012 14:30:05, lift data.
TmlBuilder TypicalMeasurement();
// The 61 bytes of a results record, velocity divisor 2 and distance divisor 3.
Bytes TypicalResultsData();

}  // namespace qvtest

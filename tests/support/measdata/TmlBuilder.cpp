// In-memory .tml files for tests.
#include "tests/support/measdata/TmlBuilder.h"

#include <fstream>

#include "base/AtomicFile.h"
#include "base/ByteWriter.h"
#include "measdata/TMLItem.h"

namespace qvtest {

// The header is '<', the length as four little-endian bytes, the tag and '>', e.g. tag "Jerk" with
// length 8 gives 10 bytes. The length is never checked against any data, so a following Raw can
// make it disagree with what follows.
TmlBuilder& TmlBuilder::Header(std::string_view tag, std::uint32_t length) {
  qv::ByteWriter writer;
  writer.U8('<');
  writer.U32LE(length);
  writer.Bytes(AsciiBytes(tag));
  writer.U8('>');
  return Raw(writer.Data());
}

// The header announces exactly the size of the data that follows it, so a file built only with
// Record stays consistently framed.
TmlBuilder& TmlBuilder::Record(std::string_view tag, std::span<const std::uint8_t> data) {
  Header(tag, static_cast<std::uint32_t>(data.size()));
  return Raw(data);
}

TmlBuilder& TmlBuilder::Record(std::string_view tag, std::string_view ascii) { return Record(tag, AsciiBytes(ascii)); }

// Appends without any framing; every builder call returns *this so calls can be chained.
TmlBuilder& TmlBuilder::Raw(std::span<const std::uint8_t> bytes) {
  m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
  return *this;
}

TmlBuilder& TmlBuilder::Raw(std::string_view ascii) { return Raw(AsciiBytes(ascii)); }

bool TmlBuilder::WriteTo(const std::filesystem::path& file) const { return qv::SaveFileAtomic(file, m_bytes); }

// Copies the characters byte for byte, with no terminator.
Bytes AsciiBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes Utf16Bytes(std::u16string_view text) {
  qv::ByteWriter writer;
  writer.Utf16LE(text);
  return writer.Take();
}

Bytes SampleBytes(std::initializer_list<std::int16_t> samples) {
  qv::ByteWriter writer;
  for (std::int16_t sample : samples) writer.U16LE(static_cast<std::uint16_t>(sample));
  return writer.Take();
}

// The preamble "QVR-3 Rev.A " is twelve characters, so number "1.34" gives 12 + 1 + 4 + 2 = 19
// bytes.
Bytes VersionData(std::string_view number) {
  return AsciiBytes("QVR-3 Rev.A " + std::string("V") + std::string(number) + "\r\n");
}

Bytes LiftInfoData(std::u16string_view factoryNumber, std::u16string_view street, std::u16string_view postCode,
                   std::u16string_view town, std::u16string_view comment) {
  // The zero fill provides each text's terminator only while the text has fewer UTF-16 units than
  // its field holds, e.g. up to 15 units in the factory number's 32 bytes before the street starts
  // at offset 32.
  Bytes data(3124, 0);
  const std::pair<std::size_t, std::u16string_view> fields[] = {
      {0, factoryNumber}, {32, street}, {544, postCode}, {564, town}, {1076, comment}};
  for (const auto& [offset, text] : fields)
    for (std::size_t i = 0; i < text.size(); ++i) qv::StoreU16LE(data, offset + 2 * i, text[i]);
  return data;
}

Bytes WrittenBytes(const CTMLItem& item) {
  Bytes out;
  // A failed Write yields an empty vector, the same result as an item that writes no bytes.
  if (!item.Write(out)) return {};
  return out;
}

}  // namespace qvtest

// Intel HEX records for test images.
#include "tests/support/recorder/IntelHexBuilder.h"

namespace qvtest {
namespace {

// Writes the byte as two uppercase hex digits, high nibble first, so 0x3A appends "3A" and 0x05
// appends "05".
void AppendHex(std::string& text, std::uint8_t byte) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  text += kDigits[byte >> 4];
  text += kDigits[byte & 0x0F];
}

}  // namespace

std::string IntelHexBuilder::Record(std::uint8_t type, std::uint16_t address, const std::vector<std::uint8_t>& data) {
  // The record starts with the data count, the address high byte then low byte, and the type; the
  // data bytes follow.
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
                                     static_cast<std::uint8_t>(address & 0xFF), type};
  bytes.insert(bytes.end(), data.begin(), data.end());
  std::uint8_t sum = 0;
  for (std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  // The checksum is the two's complement of the byte sum, so all bytes including it sum to 0
  // modulo 256; for the end-of-file record the sum is 1 and the checksum 0xFF, giving
  // ":00000001FF", and a sum of 0 gives 0x100, which the cast turns into 0.
  bytes.push_back(static_cast<std::uint8_t>(0x100 - sum));
  std::string text = ":";
  for (std::uint8_t b : bytes) AppendHex(text, b);
  return text;
}

IntelHexBuilder& IntelHexBuilder::ExtendedAddress(std::uint16_t upper) {
  // The address field is always 0 and the data carries `upper` big-endian; the running data
  // address is left as it is.
  m_lines.push_back(Record(0x04, 0, {static_cast<std::uint8_t>(upper >> 8), static_cast<std::uint8_t>(upper & 0xFF)}));
  return *this;
}

IntelHexBuilder& IntelHexBuilder::Data(int count, int bytesPerRecord) {
  for (int record = 0; record < count; ++record) {
    std::vector<std::uint8_t> data(static_cast<std::size_t>(bytesPerRecord));
    // Each byte is the previous one plus 37, modulo 256, carried on across calls: the first bytes
    // are 0x25, 0x4A, 0x6F.
    for (std::uint8_t& b : data) b = m_pattern += 37;
    m_lines.push_back(Record(0x00, m_address, data));
    // The address wraps at 16 bits, and ExtendedAddress does not reset it.
    m_address = static_cast<std::uint16_t>(m_address + bytesPerRecord);
  }
  return *this;
}

IntelHexBuilder& IntelHexBuilder::RawLine(std::string line) {
  m_lines.push_back(std::move(line));
  return *this;
}

IntelHexBuilder& IntelHexBuilder::EndOfFile() {
  m_lines.push_back(Record(0x01, 0, {}));
  return *this;
}

std::string IntelHexBuilder::Text() const {
  std::string text;
  // The last line gets its CR LF too.
  for (const std::string& line : m_lines) text += line + "\r\n";
  return text;
}

std::vector<std::uint8_t> IntelHexBuilder::Bytes() const {
  const std::string text = Text();
  // The same characters as Text, one byte each.
  return {text.begin(), text.end()};
}

}  // namespace qvtest

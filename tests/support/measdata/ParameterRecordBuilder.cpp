// Parameter records for tests, built at fixed offsets.
#include "tests/support/measdata/ParameterRecordBuilder.h"

#include "base/ByteWriter.h"

namespace qvtest {

ParameterRecordBuilder& ParameterRecordBuilder::U8(std::size_t offset, std::uint8_t value) {
  // Offsets past the end are ignored, so a shorter builder drops the fields it cannot hold.
  if (offset < m_bytes.size()) m_bytes[offset] = value;
  return *this;
}

ParameterRecordBuilder& ParameterRecordBuilder::U16(std::size_t offset, std::uint16_t value) {
  qv::StoreU16BE(m_bytes, offset, value);
  return *this;
}

ParameterRecordBuilder& ParameterRecordBuilder::U32(std::size_t offset, std::uint32_t value) {
  qv::StoreU32BE(m_bytes, offset, value);
  return *this;
}

ParameterRecordBuilder& ParameterRecordBuilder::Typical() {
  // The layout has header values at 0 to 7, six thresholds at 8 to 19, nine 5-byte entries at 24
  // to 68, six 45-byte sets from 69, fifteen 4-byte entries from 790 and the identification at 967
  // to 976; the base check word is at 1039 and 1040, and the extension runs from 1041 to 1099 with
  // its own word at 1100.
  U16(0, 25876).U16(2, 25846).U32(4, 13300);
  const std::int16_t thresholds[6] = {329, -329, 11, -11, 251, -251};
  // Negative thresholds are stored in two's complement: -329 becomes 0xFEB7.
  for (int i = 0; i < 6; ++i) U16(8 + 2 * i, static_cast<std::uint16_t>(thresholds[i]));
  U32(20, 32983);
  for (int i = 0; i < 9; ++i)
    U16(24 + 5 * i, static_cast<std::uint16_t>(100 + i)).U16(26 + 5 * i, 1000).U8(28 + 5 * i, 2);
  for (int set = 0; set < 6; ++set) {
    // For example, set 5 starts at 69 + 225 = 294, and its last word sits at 337 and 338.
    const std::size_t at = 69 + 45 * set;
    U8(at, static_cast<std::uint8_t>(149 + set)).U16(at + 1, static_cast<std::uint16_t>(250 + set));
    for (int k = 0; k < 10; ++k) U32(at + 3 + 4 * k, static_cast<std::uint32_t>(1000 * set + k));
    U16(at + 43, 0x1F9);
  }
  U8(789, 6);
  for (int entry = 0; entry < 15; ++entry)
    U8(790 + 4 * entry, static_cast<std::uint8_t>(0x15 + entry))
        .U8(791 + 4 * entry, 0x21)
        .U8(792 + 4 * entry, 0x20)
        .U8(793 + 4 * entry, static_cast<std::uint8_t>(entry));
  U8(966, 15);
  const std::uint8_t identification[10] = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x15, 0x03, 0x20, 0x12};
  for (int i = 0; i < 10; ++i) U8(967 + i, identification[i]);
  U32(999, 0xA1B2C3D4).U8(1003, 2).U8(1004, 1).U8(1005, 1).U8(1006, 1).U8(1007, 0x77).U8(1008, 1);
  for (int i = 0; i < 3; ++i) U16(1009 + 2 * i, static_cast<std::uint16_t>(0x1000 + i));
  for (int i = 0; i < 6; ++i) U32(1015 + 4 * i, static_cast<std::uint32_t>(0x20000000 + i));
  U8(1041, 0x5A).U16(1042, 25000).U16(1044, 25100).U16(1046, 26000).U16(1048, 26100);
  for (int i = 0; i < 10; ++i)
    U16(1050 + 5 * i, static_cast<std::uint16_t>(200 + i)).U16(1052 + 5 * i, 999).U8(1054 + 5 * i, 1);
  return *this;
}

std::vector<std::uint8_t> ParameterRecordBuilder::Build() const {
  std::vector<std::uint8_t> bytes = m_bytes;
  // The check words are set in a copy, so Raw() keeps what was written; the base word needs at
  // least 1041 bytes, and the extension word needs the full 1102.
  if (bytes.size() >= 1041) qv::StoreU16BE(bytes, 1039, ParameterCheckWord(bytes, 0, 1039));
  if (bytes.size() >= 1102) qv::StoreU16BE(bytes, 1100, ParameterCheckWord(bytes, 1041, 1100));
  return bytes;
}

std::uint16_t ParameterCheckWord(const std::vector<std::uint8_t>& bytes, std::size_t first, std::size_t end) {
  unsigned sum = 0;
  for (std::size_t i = first; i < end && i < bytes.size(); ++i) sum += bytes[i];
  // For example, a byte sum of 0x12345 keeps 0x2345 and gives 0xDCBB, and 0x2345 + 0xDCBB wraps to
  // zero; a sum of zero gives zero.
  return static_cast<std::uint16_t>((65536 - (sum & 0xFFFF)) & 0xFFFF);
}

}  // namespace qvtest

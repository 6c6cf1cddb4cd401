// Field writer.
#include "base/ByteWriter.h"

#include <bit>

namespace qv {
namespace {

// Lowest byte first: 0x1234 with count 2 appends 34 12. Bits above `count` bytes are dropped.
void PutLittle(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The highest of the `count` bytes comes first: 0x1234 appends 12 34.
void PutBig(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t count) {
  for (std::size_t i = count; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The whole field is checked before any byte is written, so a field that does not fit leaves
// `bytes` unchanged. This form of the check never forms offset + count.
bool Store(std::span<std::uint8_t> bytes, std::size_t offset, std::uint64_t value, std::size_t count, bool big) {
  if (offset > bytes.size() || count > bytes.size() - offset) return false;
  for (std::size_t i = 0; i < count; ++i) {
    // For big-endian, byte i takes shift count - 1 - i: with count 4, the top byte lands at
    // `offset`.
    const std::size_t shift = big ? (count - 1 - i) : i;
    bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * shift));
  }
  return true;
}

}  // namespace

void ByteWriter::U16LE(std::uint16_t value) { PutLittle(m_bytes, value, 2); }
void ByteWriter::U16BE(std::uint16_t value) { PutBig(m_bytes, value, 2); }
void ByteWriter::U32LE(std::uint32_t value) { PutLittle(m_bytes, value, 4); }
void ByteWriter::U32BE(std::uint32_t value) { PutBig(m_bytes, value, 4); }
void ByteWriter::U64LE(std::uint64_t value) { PutLittle(m_bytes, value, 8); }
// Writes the float's bit pattern unchanged, the inverse of ByteReader::F32LE.
void ByteWriter::F32LE(float value) { U32LE(std::bit_cast<std::uint32_t>(value)); }
void ByteWriter::F64LE(double value) { U64LE(std::bit_cast<std::uint64_t>(value)); }

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }

// Two bytes per code unit, low byte first, with no length prefix or terminator.
void ByteWriter::Utf16LE(std::u16string_view text) {
  for (char16_t unit : text) U16LE(unit);
}

bool StoreU16LE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) { return Store(bytes, offset, value, 2, false); }
bool StoreU16BE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) { return Store(bytes, offset, value, 2, true); }
bool StoreU32LE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) { return Store(bytes, offset, value, 4, false); }
bool StoreU32BE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) { return Store(bytes, offset, value, 4, true); }

bool StoreI16LEArray(std::span<std::uint8_t> bytes, std::span<const std::int16_t> values) {
  // Half the buffer size is compared so that 2 × values.size() is never formed. Bytes beyond 2 ×
  // values.size() are left as they are.
  if (bytes.size() / 2 < values.size()) return false;
  for (std::size_t k = 0; k < values.size(); ++k) {
    // The cast keeps the two's-complement bits: -2 becomes 0xFFFE and is stored as FE FF.
    const auto value = static_cast<std::uint16_t>(values[k]);
    bytes[2 * k] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[2 * k + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  return true;
}

}  // namespace qv

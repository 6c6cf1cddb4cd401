// Bounds-checked field reader.
#include "base/ByteReader.h"

#include <bit>
#include <cstring>

namespace qv {
namespace {

// Builds the value from the last byte down, so p[0] ends up as the lowest byte: bytes 34 12 give
// 0x1234. The count must not exceed 8.
std::uint64_t LittleEndian(const std::uint8_t* p, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = count; i-- > 0;) value = (value << 8) | p[i];
  return value;
}

// The first byte is the most significant: bytes 12 34 give 0x1234.
std::uint64_t BigEndian(const std::uint8_t* p, std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = (value << 8) | p[i];
  return value;
}

// Offset is tested first so that the subtraction cannot wrap, and offset + count is never formed,
// so it cannot overflow.
bool Fits(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t count) {
  return offset <= bytes.size() && count <= bytes.size() - offset;
}

}  // namespace

// Every read passes through here. On success it points `first` at the next `count` bytes and
// advances. On failure it moves nothing and sets the failed flag, which stays set, so every later
// read fails even where it would fit. Callers write their output only after this returns true.
bool ByteReader::Take(std::size_t count, const std::uint8_t*& first) {
  if (m_failed || count > Remaining()) {
    m_failed = true;
    return false;
  }
  first = m_bytes.data() + m_position;
  m_position += count;
  return true;
}

bool ByteReader::U8(std::uint8_t& out) {
  const std::uint8_t* p = nullptr;
  if (!Take(1, p)) return false;
  out = *p;
  return true;
}

bool ByteReader::U16LE(std::uint16_t& out) {
  const std::uint8_t* p = nullptr;
  if (!Take(2, p)) return false;
  out = static_cast<std::uint16_t>(LittleEndian(p, 2));
  return true;
}

bool ByteReader::U16BE(std::uint16_t& out) {
  const std::uint8_t* p = nullptr;
  if (!Take(2, p)) return false;
  out = static_cast<std::uint16_t>(BigEndian(p, 2));
  return true;
}

bool ByteReader::U32LE(std::uint32_t& out) {
  const std::uint8_t* p = nullptr;
  if (!Take(4, p)) return false;
  out = static_cast<std::uint32_t>(LittleEndian(p, 4));
  return true;
}

bool ByteReader::U32BE(std::uint32_t& out) {
  const std::uint8_t* p = nullptr;
  if (!Take(4, p)) return false;
  out = static_cast<std::uint32_t>(BigEndian(p, 4));
  return true;
}

bool ByteReader::U64LE(std::uint64_t& out) {
  const std::uint8_t* p = nullptr;
  if (!Take(8, p)) return false;
  out = LittleEndian(p, 8);
  return true;
}

// The conversion wraps modulo 2^16, so 0xFFFF reads as -1.
bool ByteReader::I16LE(std::int16_t& out) {
  std::uint16_t raw = 0;
  if (!U16LE(raw)) return false;
  out = static_cast<std::int16_t>(raw);
  return true;
}

bool ByteReader::I32LE(std::int32_t& out) {
  std::uint32_t raw = 0;
  if (!U32LE(raw)) return false;
  out = static_cast<std::int32_t>(raw);
  return true;
}

// The 32 bits are taken as they are, with no numeric conversion.
bool ByteReader::F32LE(float& out) {
  std::uint32_t raw = 0;
  if (!U32LE(raw)) return false;
  out = std::bit_cast<float>(raw);
  return true;
}

bool ByteReader::F64LE(double& out) {
  std::uint64_t raw = 0;
  if (!U64LE(raw)) return false;
  out = std::bit_cast<double>(raw);
  return true;
}

bool ByteReader::Bytes(std::span<std::uint8_t> out) {
  const std::uint8_t* p = nullptr;
  if (!Take(out.size(), p)) return false;
  // memcpy must not get a null pointer even for zero bytes, and an empty span may hold one.
  if (!out.empty()) std::memcpy(out.data(), p, out.size());
  return true;
}

bool ByteReader::Utf16LE(std::size_t count, std::u16string& out) {
  // Checked against half the remaining bytes before count * 2 is formed, so a huge count cannot
  // wrap the product into a small size that passes.
  if (count > Remaining() / 2) {
    m_failed = true;
    return false;
  }
  const std::uint8_t* p = nullptr;
  if (!Take(count * 2, p)) return false;
  std::u16string text(count, u'\0');
  // Low byte first: bytes 41 00 give u'A'. Units are copied as they are, and surrogate pairs are
  // not checked.
  for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
  out = std::move(text);
  return true;
}

bool ByteReader::Skip(std::size_t count) {
  const std::uint8_t* p = nullptr;
  return Take(count, p);
}

// The position may equal the size, which leaves nothing to read. Past it, or once failed, the
// reader is marked failed.
bool ByteReader::Seek(std::size_t position) {
  if (m_failed || position > m_bytes.size()) {
    m_failed = true;
    return false;
  }
  m_position = position;
  return true;
}

bool LoadU16LE(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint16_t& out) {
  if (!Fits(bytes, offset, 2)) return false;
  out = static_cast<std::uint16_t>(LittleEndian(bytes.data() + offset, 2));
  return true;
}

bool LoadU16BE(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint16_t& out) {
  if (!Fits(bytes, offset, 2)) return false;
  out = static_cast<std::uint16_t>(BigEndian(bytes.data() + offset, 2));
  return true;
}

bool LoadU32LE(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint32_t& out) {
  if (!Fits(bytes, offset, 4)) return false;
  out = static_cast<std::uint32_t>(LittleEndian(bytes.data() + offset, 4));
  return true;
}

bool LoadU32BE(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint32_t& out) {
  if (!Fits(bytes, offset, 4)) return false;
  out = static_cast<std::uint32_t>(BigEndian(bytes.data() + offset, 4));
  return true;
}

bool LoadI16LEArray(std::span<const std::uint8_t> bytes, std::span<std::int16_t> out) {
  // Compares against half the byte count so that 2 × out.size() is never formed. A trailing odd
  // byte is ignored, so 5 bytes fill 2 values.
  if (bytes.size() / 2 < out.size()) return false;
  for (std::size_t k = 0; k < out.size(); ++k) {
    // Each byte is promoted to int before the shift, and the pair then wraps to signed, so FE FF
    // gives -2.
    out[k] = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[2 * k] | bytes[2 * k + 1] << 8));
  }
  return true;
}

}  // namespace qv

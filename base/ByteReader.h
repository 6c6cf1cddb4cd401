// Bounds-checked reading of little- and big-endian fields from bytes we do not trust.
// Every read past the end fails, leaves the output untouched and marks the reader failed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace qv {

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

  bool U8(std::uint8_t& out);
  bool U16LE(std::uint16_t& out);
  bool U16BE(std::uint16_t& out);
  bool U32LE(std::uint32_t& out);
  bool U32BE(std::uint32_t& out);
  bool U64LE(std::uint64_t& out);
  bool I16LE(std::int16_t& out);
  bool I32LE(std::int32_t& out);
  bool F32LE(float& out);
  bool F64LE(double& out);
  bool Bytes(std::span<std::uint8_t> out);
  // `count` UTF-16LE code units.
  bool Utf16LE(std::size_t count, std::u16string& out);
  bool Skip(std::size_t count);
  bool Seek(std::size_t position);

  std::size_t Position() const { return m_position; }
  std::size_t Remaining() const { return m_bytes.size() - m_position; }
  bool Failed() const { return m_failed; }

 private:
  bool Take(std::size_t count, const std::uint8_t*& first);

  std::span<const std::uint8_t> m_bytes;
  std::size_t m_position = 0;
  bool m_failed = false;
};

// Single fields at a fixed offset; false when the field does not lie wholly inside `bytes`.
bool LoadU16LE(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint16_t& out);
bool LoadU16BE(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint16_t& out);
bool LoadU32LE(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint32_t& out);
bool LoadU32BE(std::span<const std::uint8_t> bytes, std::size_t offset, std::uint32_t& out);
// Consecutive signed 16-bit little-endian values, out[k] from bytes 2k and 2k + 1; false,
// nothing read, when `bytes` holds fewer than 2 × out.size() bytes.
bool LoadI16LEArray(std::span<const std::uint8_t> bytes, std::span<std::int16_t> out);

}  // namespace qv

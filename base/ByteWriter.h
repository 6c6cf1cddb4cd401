// Appends little- and big-endian fields to a growing byte buffer, and stores single
// fields into fixed buffers only where they fit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qv {

class ByteWriter {
 public:
  void U8(std::uint8_t value) { m_bytes.push_back(value); }
  void U16LE(std::uint16_t value);
  void U16BE(std::uint16_t value);
  void U32LE(std::uint32_t value);
  void U32BE(std::uint32_t value);
  void U64LE(std::uint64_t value);
  void F32LE(float value);
  void F64LE(double value);
  void Bytes(std::span<const std::uint8_t> bytes);
  void Utf16LE(std::u16string_view text);
  void Zeros(std::size_t count) { m_bytes.insert(m_bytes.end(), count, 0); }

  const std::vector<std::uint8_t>& Data() const { return m_bytes; }
  std::vector<std::uint8_t> Take() { return std::move(m_bytes); }
  std::size_t Size() const { return m_bytes.size(); }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// False, and nothing written, when the field does not lie wholly inside `bytes`.
bool StoreU16LE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
bool StoreU16BE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
bool StoreU32LE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);
bool StoreU32BE(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);
// Consecutive signed 16-bit little-endian values, values[k] into bytes 2k and 2k + 1; false,
// nothing written, when `bytes` has room for fewer than values.size() values.
bool StoreI16LEArray(std::span<std::uint8_t> bytes, std::span<const std::int16_t> values);

}  // namespace qv

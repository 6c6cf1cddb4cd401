// Builds parameter records byte by byte at their offsets (big-endian), independent of the
// program's own encoder, with correct check words unless a test asks otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qvtest {

class ParameterRecordBuilder {
 public:
  explicit ParameterRecordBuilder(std::size_t length = 1102) : m_bytes(length, 0) {}

  ParameterRecordBuilder& U8(std::size_t offset, std::uint8_t value);
  ParameterRecordBuilder& U16(std::size_t offset, std::uint16_t value);
  ParameterRecordBuilder& U32(std::size_t offset, std::uint32_t value);
  // A recorder's block in the current layout: Z sensitivity 25876, six sets, fifteen languages,
  // serial number 123456789abc calibrated on 15.03.2012, and (1102 bytes) X and Y sensors.
  ParameterRecordBuilder& Typical();

  // The record with the base check word (and the extension's, when it holds one) set.
  std::vector<std::uint8_t> Build() const;
  // The record exactly as written, check words included as they are.
  const std::vector<std::uint8_t>& Raw() const { return m_bytes; }

 private:
  std::vector<std::uint8_t> m_bytes;
};

// The check word that makes the 16-bit sum of bytes [first, end) plus the word zero.
std::uint16_t ParameterCheckWord(const std::vector<std::uint8_t>& bytes, std::size_t first, std::size_t end);

}  // namespace qvtest

// Builds small firmware images in Intel HEX text for tests: data records of a chosen length at
// rising addresses, an extended address record, the end-of-file record, CR LF line ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qvtest {

class IntelHexBuilder {
 public:
  // A record of `type` with `data`, its count, address and checksum filled in.
  static std::string Record(std::uint8_t type, std::uint16_t address, const std::vector<std::uint8_t>& data);

  // An extended linear address record for the upper 16 bits of the following addresses.
  IntelHexBuilder& ExtendedAddress(std::uint16_t upper);
  // `count` data records of `bytesPerRecord` bytes each (a byte pattern), at rising addresses.
  IntelHexBuilder& Data(int count, int bytesPerRecord);
  // A line as it stands, for faults the other calls cannot make.
  IntelHexBuilder& RawLine(std::string line);
  IntelHexBuilder& EndOfFile();

  // The lines, each followed by CR LF.
  std::string Text() const;
  std::vector<std::uint8_t> Bytes() const;
  const std::vector<std::string>& Lines() const { return m_lines; }

 private:
  std::vector<std::string> m_lines;
  std::uint16_t m_address = 0;
  std::uint8_t m_pattern = 0;
};

}  // namespace qvtest

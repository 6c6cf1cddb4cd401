// A firmware image in Intel HEX text, checked whole before any line of it goes to the
// recorder's bootloader, and handed out line by line as the bootloader takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CIntelHexImage {
 public:
  // The bootloader reads a line into a buffer of this size, line end included.
  static constexpr std::size_t kMaxLineLength = 1544;

  enum class Fault {
    None,
    LineTooLong,     // longer than kMaxLineLength with its line end
    NoStartCode,     // does not begin with ':'
    NotHex,          // other than pairs of hexadecimal digits after the ':'
    TooShort,        // fewer than the five bytes of count, address, type and checksum
    LengthMismatch,  // the count byte disagrees with the record's data bytes
    BadChecksum,
    UnknownType,       // a record type above 5
    BadTypeLength,     // an address or end record with the wrong number of data bytes
    NoCarriageReturn,  // a line without CR at its end, the last line included
    AfterEndRecord,    // anything after the end-of-file record
    NoEndRecord,
  };
  struct Error {
    Fault fault = Fault::None;
    std::size_t line = 0;  // from 1; 0 for a fault of the whole image
    bool operator==(const Error&) const = default;
  };

  // Every line is a record followed by CR LF; the last line may end the file without its LF,
  // never without its CR. Nothing when any line is at fault; `error` says which and why.
  static std::optional<CIntelHexImage> Parse(std::vector<std::uint8_t> text, Error& error);

  // Bytes of the whole text, line ends included.
  std::size_t Size() const { return m_text.size(); }
  std::size_t LineCount() const { return m_lines.size(); }
  // Line `index` as the bootloader gets it: its CR, never its LF.
  std::span<const std::uint8_t> LineToSend(std::size_t index) const;
  // Bytes of line `index` in the text, line end included.
  std::size_t LineLength(std::size_t index) const { return m_lines[index].length; }

 private:
  struct Line {
    std::size_t offset = 0;
    std::size_t length = 0;  // with the line end
    std::size_t sent = 0;    // without the LF
  };
  CIntelHexImage() = default;

  std::vector<std::uint8_t> m_text;
  std::vector<Line> m_lines;
};

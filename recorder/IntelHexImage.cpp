// Intel HEX records: ':', then count, 16-bit address, type, the data and a checksum, all as
// pairs of hexadecimal digits; the bytes of a record sum to 0 modulo 256.
#include "recorder/IntelHexImage.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::uint8_t kEndOfFileType = 0x01;
constexpr std::uint8_t kLastKnownType = 0x05;
constexpr std::size_t kRecordFrame = 5;  // count, address (2), type, checksum

std::optional<std::uint8_t> HexDigit(std::uint8_t c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

// The data bytes each record type must carry; -1 for any number.
int RequiredDataLength(std::uint8_t type) {
  constexpr std::array<int, kLastKnownType + 1> kLengths = {-1, 0, 2, 4, 2, 4};
  return kLengths[type];
}

// The record's bytes from its hexadecimal text (without ':' and line end).
std::optional<std::vector<std::uint8_t>> RecordBytes(std::span<const std::uint8_t> digits) {
  if (digits.size() % 2 != 0) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(digits.size() / 2);
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    const std::optional<std::uint8_t> high = HexDigit(digits[i]);
    const std::optional<std::uint8_t> low = HexDigit(digits[i + 1]);
    if (!high || !low) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*high << 4 | *low));
  }
  return bytes;
}

// Checks one record; its type, or the fault.
CIntelHexImage::Fault CheckRecord(std::span<const std::uint8_t> record, std::uint8_t& type) {
  using Fault = CIntelHexImage::Fault;
  if (record.empty() || record[0] != ':') return Fault::NoStartCode;
  const std::optional<std::vector<std::uint8_t>> bytes = RecordBytes(record.subspan(1));
  if (!bytes) return Fault::NotHex;
  if (bytes->size() < kRecordFrame) return Fault::TooShort;
  const std::size_t dataLength = bytes->size() - kRecordFrame;
  if ((*bytes)[0] != dataLength) return Fault::LengthMismatch;
  std::uint8_t sum = 0;
  for (std::uint8_t b : *bytes) sum = static_cast<std::uint8_t>(sum + b);
  if (sum != 0) return Fault::BadChecksum;
  type = (*bytes)[3];
  if (type > kLastKnownType) return Fault::UnknownType;
  const int required = RequiredDataLength(type);
  if (required >= 0 && static_cast<std::size_t>(required) != dataLength) return Fault::BadTypeLength;
  return Fault::None;
}

}  // namespace

std::optional<CIntelHexImage> CIntelHexImage::Parse(std::vector<std::uint8_t> text, Error& error) {
  CIntelHexImage image;
  image.m_text = std::move(text);
  const std::span<const std::uint8_t> all(image.m_text);
  bool ended = false;
  for (std::size_t offset = 0; offset < all.size();) {
    const std::size_t number = image.m_lines.size() + 1;
    const auto lineFeed = std::find(all.begin() + static_cast<std::ptrdiff_t>(offset), all.end(), '\n');
    const bool hasLineFeed = lineFeed != all.end();
    const std::size_t length = static_cast<std::size_t>(lineFeed - all.begin()) - offset + (hasLineFeed ? 1 : 0);
    const std::size_t sent = length - (hasLineFeed ? 1 : 0);
    std::span<const std::uint8_t> record = all.subspan(offset, sent);
    const auto fail = [&error, number](Fault fault) {
      error = {fault, number};
      return std::nullopt;
    };
    if (length > kMaxLineLength) return fail(Fault::LineTooLong);
    if (ended) return fail(Fault::AfterEndRecord);
    // The bootloader takes a record at its CR: a line without one, the last included, would
    // leave it waiting after the data lines went in.
    if (record.empty() || record.back() != '\r') return fail(Fault::NoCarriageReturn);
    record = record.first(record.size() - 1);
    std::uint8_t type = 0;
    if (const Fault fault = CheckRecord(record, type); fault != Fault::None) return fail(fault);
    ended = type == kEndOfFileType;
    image.m_lines.push_back({offset, length, sent});
    offset += length;
  }
  if (!ended) {
    error = {Fault::NoEndRecord, 0};
    return std::nullopt;
  }
  error = {};
  return image;
}

std::span<const std::uint8_t> CIntelHexImage::LineToSend(std::size_t index) const {
  const Line& line = m_lines[index];
  return std::span(m_text).subspan(line.offset, line.sent);
}

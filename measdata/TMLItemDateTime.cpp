// Reads the six two-digit numbers within the record's own bytes; a bad date keeps the old one.
#include "measdata/TMLItemDateTime.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace {

bool IsBlank(std::uint8_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// One number of at most two characters (a sign counts), after optional blanks.
std::optional<int> ScanTwoDigits(std::span<const std::uint8_t> bytes, std::size_t& position) {
  while (position < bytes.size() && IsBlank(bytes[position])) ++position;
  std::size_t width = 0;
  bool negative = false;
  if (position < bytes.size() && (bytes[position] == '-' || bytes[position] == '+')) {
    negative = bytes[position] == '-';
    ++position;
    ++width;
  }
  int value = 0;
  int digits = 0;
  while (width < 2 && position < bytes.size() && bytes[position] >= '0' && bytes[position] <= '9') {
    value = value * 10 + (bytes[position] - '0');
    ++position;
    ++width;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

bool CTMLItemDateTime::Parse() {
  m_valid = false;
  const auto bytes = Data();
  if (bytes.empty()) return false;
  std::array<int, 6> numbers{};
  std::size_t position = 0;
  for (int& number : numbers) {
    const auto value = ScanTwoDigits(bytes, position);
    if (!value) return false;
    number = *value;
  }
  const auto date = MakeDateTime(numbers[0] + 2000, numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]);
  if (!date) return false;
  m_dateTime = *date;
  m_valid = true;
  return true;
}

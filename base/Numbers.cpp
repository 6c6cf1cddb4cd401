// Locale-free number formatting and parsing over <charconv>.
#include "base/Numbers.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qv {
namespace {

// The largest double has 309 integer digits. With a sign, a point and 60 decimals that makes 371
// characters, below 400.
constexpr std::size_t kBufferSize = 400;  // enough for any double in fixed notation with 60 decimals

// result.ptr marks one past the last written character. Nothing is null-terminated.
std::string Chars(const char* first, std::to_chars_result result) {
  return std::string(first, static_cast<const char*>(result.ptr));
}

// These are the texts for NaN and the infinities; the sign of a NaN is dropped.
std::string NonFinite(double value) {
  if (std::isnan(value)) return "nan";
  return value < 0 ? "-inf" : "inf";
}

// Widens "e-05" to "e-005" as the original's runtime wrote exponents.
std::string WidenExponent(std::string text) {
  // to_chars writes the exponent as 'e', a sign, then at least two digits. "1.5e-05" keeps "1.5e-"
  // and pads "05" to "005", while "1e+100" stays as it is. Texts without 'e' come back unchanged.
  const auto e = text.find('e');
  if (e == std::string::npos || e + 2 > text.size()) return text;
  std::string digits = text.substr(e + 2);
  while (digits.size() < 3) digits.insert(digits.begin(), '0');
  return text.substr(0, e + 2) + digits;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// A whole number text of type T, surrounding blanks allowed, with ',' taken as the point.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  text = TrimBlanks(text);
  // A copy is needed because the view is read-only and the comma must become a point: "3,5" parses
  // as 3.5.
  std::string copy(text);
  for (char& c : copy)
    if (c == ',') c = '.';
  std::string_view view = copy;
  // from_chars rejects a leading '+', so it is dropped here. A lone "+" or blank text gives
  // nothing.
  if (!view.empty() && view.front() == '+') view.remove_prefix(1);
  if (view.empty()) return std::nullopt;
  T value = 0;
  const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
  // Fails on an out-of-range value and on any character left after the number, so "1.5x" gives
  // nothing.
  if (result.ec != std::errc() || result.ptr != view.data() + view.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string FormatFixed(double value, int decimals) {
  if (!std::isfinite(value)) return NonFinite(value);
  // Clamped to 0–60 decimals, the range the buffer is sized for.
  if (decimals < 0) decimals = 0;
  if (decimals > 60) decimals = 60;
  std::array<char, kBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) return NonFinite(value);
  return Chars(buffer.data(), result);
}

std::string FormatGeneral(double value, int significantDigits) {
  if (!std::isfinite(value)) return NonFinite(value);
  if (significantDigits < 1) significantDigits = 1;
  // 17 significant digits already distinguish every double.
  if (significantDigits > 17) significantDigits = 17;
  std::array<char, kBufferSize> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, significantDigits);
  if (result.ec != std::errc()) return NonFinite(value);
  // to_chars' general format drops trailing zeros as "%g" does: 0.000015 with 6 digits gives
  // "1.5e-05", which is widened to "1.5e-005".
  return WidenExponent(Chars(buffer.data(), result));
}

std::string FormatShortest(double value) {
  if (!std::isfinite(value)) return NonFinite(value);
  std::array<char, kBufferSize> buffer{};
  // With no precision, to_chars writes the shortest text that reads back exactly. 400 characters
  // leave it room, so the result is not checked.
  return Chars(buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value));
}

std::string FormatShortest(float value) {
  if (!std::isfinite(value)) return NonFinite(value);
  std::array<char, kBufferSize> buffer{};
  return Chars(buffer.data(), std::to_chars(buffer.data(), buffer.data() + buffer.size(), value));
}

std::string FormatInt(long long value) {
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return Chars(buffer.data(), result);
}

std::string FormatPadded(long long value, int width) {
  // The digits of the magnitude come first, and a minus sign counts toward the width: -5 at width
  // 3 gives "-05".
  std::string digits = FormatInt(value < 0 ? -value : value);
  const int pad = width - static_cast<int>(digits.size()) - (value < 0 ? 1 : 0);
  if (pad > 0) digits.insert(0, static_cast<std::size_t>(pad), '0');
  return value < 0 ? "-" + digits : digits;
}

std::string ApplyDecimalComma(std::string text, bool decimalComma) {
  if (decimalComma) {
    for (char& c : text)
      if (c == '.') c = ',';
  }
  return text;
}

std::optional<double> ParseDouble(std::string_view text) { return ParseWhole<double>(text); }

std::optional<float> ParseFloat(std::string_view text) { return ParseWhole<float>(text); }

// Unlike ParseDouble, no comma is converted, so "1,5" gives nothing, and so does "1.5".
std::optional<long long> ParseInt(std::string_view text) {
  text = TrimBlanks(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Only leading blanks are skipped. Trailing text is ignored because result.ptr is not checked, so
// "2.5mm" gives 2.5. An out-of-range or missing number gives nothing.
std::optional<float> ParseLeadingFloat(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n'))
    text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc()) return std::nullopt;
  return value;
}

}  // namespace qv

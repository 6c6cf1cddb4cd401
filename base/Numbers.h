// Locale-free number texts: what printf gave the original under the "C" locale,
// independent of whatever locale Qt or the user set for the process.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

// "%.Nf": fixed notation with `decimals` digits after the point.
std::string FormatFixed(double value, int decimals);

// "%.Ng" with a three-digit exponent ("1.5e-005"): `significantDigits` digits,
// trailing zeros dropped, exponent form when the exponent is below -4 or not below the precision.
std::string FormatGeneral(double value, int significantDigits);

// The shortest text that reads back to exactly `value` ("0.1", "2", "1e-05", "1.0000001"):
// for files other programs read, where every bit of the number must survive.
std::string FormatShortest(double value);
std::string FormatShortest(float value);

// "%d" and "%0Nd".
std::string FormatInt(long long value);
std::string FormatPadded(long long value, int width);

// Replaces the decimal point by a comma when `decimalComma` is set.
std::string ApplyDecimalComma(std::string text, bool decimalComma);

// Parses a whole number text (surrounding blanks allowed). A decimal comma is
// accepted in place of the point. Nothing else may follow.
std::optional<double> ParseDouble(std::string_view text);
// The same, read as a 32-bit float.
std::optional<float> ParseFloat(std::string_view text);
std::optional<long long> ParseInt(std::string_view text);

// sscanf("%f")-style: the float at the start of `text` (leading blanks skipped),
// ignoring whatever follows; nothing when no number starts there.
std::optional<float> ParseLeadingFloat(std::string_view text);

}  // namespace qv

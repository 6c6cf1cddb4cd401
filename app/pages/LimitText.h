// The texts of limit values as the limit-value set editor shows and reads them: fixed decimals,
// with the decimal comma where the recorder's language writes one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The number a typed text starts with, read as a 32-bit float (leading blanks skipped, whatever
// follows ignored); with `decimalComma` a ',' counts as the decimal point. Nothing when no number
// starts the text.
std::optional<float> ParseLimitText(std::u16string_view text, bool decimalComma);

// `value` with `decimals` digits after the separator, which is ',' with `decimalComma`.
std::u16string FormatLimitText(double value, int decimals, bool decimalComma);

// Whether the text holds nothing but blanks: the limit is not in use.
bool IsBlankLimitText(std::u16string_view text);

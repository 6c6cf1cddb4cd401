// The texts of limit values as the limit-value set editor shows and reads them: fixed decimals,
// with the decimal comma where the recorder's language writes one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The number a typed text is, read as a 32-bit float: blanks around it allowed, ',' and '.' alike
// as the decimal separator whatever the recorder's language writes (these texts have no thousands
// separator). Nothing when the text holds anything else.
std::optional<float> ParseLimitText(std::u16string_view text);

// `value` with `decimals` digits after the separator, which is ',' with `decimalComma`.
std::u16string FormatLimitText(double value, int decimals, bool decimalComma);

// Whether the text holds nothing but blanks: the limit is not in use.
bool IsBlankLimitText(std::u16string_view text);

// The texts of limit values: locale-free numbers with the recorder language's separator.
#include "app/pages/LimitText.h"

#include <algorithm>

#include "base/Numbers.h"
#include "base/Utf16.h"

std::optional<float> ParseLimitText(std::u16string_view text) { return qv::ParseFloat(qv::Utf16ToAscii(text)); }

std::u16string FormatLimitText(double value, int decimals, bool decimalComma) {
  return qv::AsciiToUtf16(qv::ApplyDecimalComma(qv::FormatFixed(value, decimals), decimalComma));
}

bool IsBlankLimitText(std::u16string_view text) {
  return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' ' || c == u'\t'; });
}

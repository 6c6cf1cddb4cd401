// Dates and times as the report prints them: in the user's locale (the date in its short form
// with a four-digit year, the time with seconds), and "Invalid DateTime" for a date that is not
// valid.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "measdata/TMLDateTime.h"

class QDateTime;

inline constexpr std::u16string_view kInvalidDateTime = u"Invalid DateTime";

std::u16string FormatReportDateTime(const QDateTime& value);
std::u16string FormatReportDateTime(const std::optional<TMLDateTime>& value);
std::u16string FormatReportDate(const std::optional<TMLDateTime>& value);

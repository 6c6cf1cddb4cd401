// Date validation and the display form of a date and time.
#include "measdata/TMLDateTime.h"

#include "base/Numbers.h"
#include "base/Utf16.h"

namespace {

// 1900 is no leap year, 2000 is.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month must be 1 to 12, since it indexes the table; MakeDateTime checks it before this
  // call.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::optional<TMLDateTime> MakeDateTime(int year, int month, int day, int hour, int minute, int second) {
  // The month is checked here, before DaysInMonth indexes its table with it.
  if (year < 100 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  // Second 60, a leap second, is rejected.
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  return TMLDateTime{year, month, day, hour, minute, second};
}

std::u16string FormatDateTime(const TMLDateTime& value) {
  const std::string text = qv::FormatPadded(value.day, 2) + "." + qv::FormatPadded(value.month, 2) + "." +
                           qv::FormatPadded(value.year, 4) + " " + qv::FormatPadded(value.hour, 2) + ":" +
                           qv::FormatPadded(value.minute, 2) + ":" + qv::FormatPadded(value.second, 2);
  return qv::AsciiToUtf16(text);
}

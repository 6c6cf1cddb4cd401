// A calendar date and time of day as the measurement records carry them, with the
// validity rule of the dates the program accepts (years 100 to 9999).
#pragma once

#include <optional>
#include <string>

struct TMLDateTime {
  int year = 2000;
  int month = 1;
  int day = 1;
  int hour = 1;
  int minute = 1;
  int second = 1;

  bool operator==(const TMLDateTime&) const = default;
};

// The date and time, or nothing when any part is out of range (31 February, hour 24, ...).
std::optional<TMLDateTime> MakeDateTime(int year, int month, int day, int hour, int minute, int second);

// "15.03.2012 14:30:05": the German form the program's user interface uses.
std::u16string FormatDateTime(const TMLDateTime& value);

// A local calendar date and time as the recorder's clock takes it.
#pragma once

namespace qv {

struct LocalDateTime {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // A real date of the years 100-9999 and a time of day.
  bool IsValid() const;
};

}  // namespace qv

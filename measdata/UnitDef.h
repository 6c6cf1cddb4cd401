// One entry of the parameter block's unit table: the value of one raw count in a unit as
// numerator / denominator / 10^e, with e given by the decimal code.
#pragma once

#include <cstdint>

struct UNITDEF {
  std::uint16_t numerator = 0;
  std::uint16_t denominator = 1;
  std::uint8_t decimalCode = 0;

  bool operator==(const UNITDEF&) const = default;
};

// Feet are converted with this many metres per foot.
inline constexpr double kMetresPerFoot = 0.3048;

// 1000 for code 1, 100 for 2, 10 for 3, else 1.
constexpr double GetDecimalDivisor(std::uint8_t code) {
  switch (code) {
    case 1:
      return 1000.0;
    case 2:
      return 100.0;
    case 3:
      return 10.0;
    default:
      return 1.0;
  }
}

// Rounding, wrapping and the best fraction search.
#include "measdata/Rounding.h"

#include <cmath>

double RoundHalfUp(double x) { return std::floor(x + 0.5); }

std::uint16_t WrapToU16(double value) {
  if (!(std::abs(value) < 9.0e18)) return 0;
  return static_cast<std::uint16_t>(static_cast<std::int64_t>(value) & 0xFFFF);
}

std::uint32_t WrapToU32(double value) {
  if (!(std::abs(value) < 9.0e18)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(value) & 0xFFFFFFFF);
}

void ApproximateFraction(double x, std::uint16_t& numerator, std::uint16_t& denominator) {
  double best = 65536.0;
  for (std::uint32_t d = 1; d <= 65534; ++d) {
    const std::uint16_t n = WrapToU16(RoundHalfUp(x * d));
    const double error = std::abs(x - static_cast<double>(n) / d);
    if (error < best) {
      best = error;
      numerator = n;
      denominator = static_cast<std::uint16_t>(d);
    }
  }
  if (numerator == 0) numerator = 1;
  if (denominator == 0) denominator = 1;
}

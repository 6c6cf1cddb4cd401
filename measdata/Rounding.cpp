// Rounding, wrapping and the best fraction search.
#include "measdata/Rounding.h"

#include <algorithm>
#include <cmath>
#include <utility>

double RoundHalfUp(double x) { return std::floor(x + 0.5); }

std::uint16_t WrapToU16(double value) {
  if (!(std::abs(value) < 9.0e18)) return 0;
  return static_cast<std::uint16_t>(static_cast<std::int64_t>(value) & 0xFFFF);
}

std::uint32_t WrapToU32(double value) {
  if (!(std::abs(value) < 9.0e18)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(value) & 0xFFFFFFFF);
}

namespace {

constexpr std::uint32_t kMaxDenominator = 65534;

// The error of the fraction the search tries for denominator d, and its numerator.
double FractionError(double x, std::uint32_t d, std::uint16_t& n) {
  n = WrapToU16(RoundHalfUp(x * d));
  return std::abs(x - static_cast<double>(n) / d);
}

// Tries every denominator; the first of equal errors wins.
void SearchFraction(double x, std::uint16_t& numerator, std::uint16_t& denominator) {
  double best = 65536.0;
  for (std::uint32_t d = 1; d <= kMaxDenominator; ++d) {
    std::uint16_t n = 0;
    const double error = FractionError(x, d, n);
    if (error < best) {
      best = error;
      numerator = n;
      denominator = static_cast<std::uint16_t>(d);
    }
  }
}

// The largest denominator whose numerator still fits 16 bits; beyond it every numerator
// wraps and its fraction lies more than 1 away from x, farther than d = 1.
std::uint32_t UnwrappedDenominators(double x) {
  auto fits = [x](std::uint32_t d) { return RoundHalfUp(x * d) <= 65535.0; };
  std::uint32_t bound = static_cast<std::uint32_t>(std::min<double>(kMaxDenominator, 65535.5 / x));
  while (bound > 1 && !fits(bound)) --bound;
  while (bound < kMaxDenominator && fits(bound + 1)) ++bound;
  return bound;
}

struct Candidate {
  std::uint64_t numerator = 0;
  std::uint64_t denominator = 0;
};

// The fractions with denominators up to `bound` next to x on either side (one when x is such a
// fraction), from the continued fraction of x's exact binary value. Any other fraction lies
// at least 1 / bound² farther from x than the nearer of the two.
int NeighbourFractions(double x, std::uint64_t bound, Candidate (&out)[2]) {
  using u128 = unsigned __int128;
  int exponent = 0;
  const double mantissa = std::frexp(x, &exponent);
  u128 num = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  u128 den = u128{1} << (53 - exponent);
  std::uint64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  for (;;) {
    const u128 a = num / den;
    if (q1 != 0 && a > (bound - q0) / q1) {
      const std::uint64_t j = (bound - q0) / q1;
      out[0] = {p1, q1};
      out[1] = {p0 + j * p1, q0 + j * q1};
      return 2;
    }
    const std::uint64_t p2 = static_cast<std::uint64_t>(a) * p1 + p0;
    const std::uint64_t q2 = static_cast<std::uint64_t>(a) * q1 + q0;
    p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    const u128 rest = num - a * den;
    if (rest == 0) {
      out[0] = {p1, q1};
      return 1;
    }
    num = den;
    den = rest;
  }
}

// The search's own result from its two possible winners: each tried as the search tries it,
// smaller denominator first. False when a candidate does not give its fraction there (x * d
// rounded at a half), so that only the full search can tell.
bool PickNeighbour(double x, Candidate (&candidates)[2], int count, std::uint16_t& numerator,
                   std::uint16_t& denominator) {
  if (count == 2 && candidates[1].denominator < candidates[0].denominator) std::swap(candidates[0], candidates[1]);
  double best = 65536.0;
  std::uint16_t bestNumerator = 0;
  std::uint32_t bestDenominator = 0;
  for (int i = 0; i < count; ++i) {
    const auto d = static_cast<std::uint32_t>(candidates[i].denominator);
    std::uint16_t n = 0;
    const double error = FractionError(x, d, n);
    if (n != candidates[i].numerator) return false;
    if (error < best) {
      best = error;
      bestNumerator = n;
      bestDenominator = d;
    }
  }
  numerator = bestNumerator;
  denominator = static_cast<std::uint16_t>(bestDenominator);
  return true;
}

}  // namespace

// The search over every denominator, answered from the two fractions that can win it. The
// shortcut covers the values unit tables produce; anything else takes the full search.
void ApproximateFraction(double x, std::uint16_t& numerator, std::uint16_t& denominator) {
  // An infinite or undefined value has an undefined error for every denominator: none is kept.
  if (!std::isfinite(x)) {
    if (numerator == 0) numerator = 1;
    if (denominator == 0) denominator = 1;
    return;
  }
  Candidate candidates[2];
  const bool shortcut = x >= 0x1p-20 && x < 32768.0;
  if (!shortcut ||
      !PickNeighbour(x, candidates, NeighbourFractions(x, UnwrappedDenominators(x), candidates), numerator,
                     denominator)) {
    SearchFraction(x, numerator, denominator);
  }
  if (numerator == 0) numerator = 1;
  if (denominator == 0) denominator = 1;
}

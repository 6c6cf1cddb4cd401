// The unit table's fraction search gives exactly what trying every denominator gives: over the
// values many parameter blocks produce, and over values built to sit on its edges.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "measdata/Rounding.h"
#include "measdata/UnitDef.h"

namespace {

// Numerator and denominator as 16-bit values, as ApproximateFraction takes them.
struct Fraction {
  std::uint16_t n = 0;
  std::uint16_t d = 0;
  bool operator==(const Fraction&) const = default;
};

// Every denominator from 1 to 65534 in turn, the first of equal errors kept.
Fraction TryEveryDenominator(double x, Fraction start) {
  // Errors that are never below 65536 leave `start` unchanged: e.g. for 1e12, n/d is at most
  // 65535, so every error is about 1e12, and for infinity or NaN the comparison is always false.
  double best = 65536.0;
  for (std::uint32_t d = 1; d <= 65534; ++d) {
    // x*d rounded and wrapped into 16 bits by the same helpers that the search uses.
    const std::uint16_t n = WrapToU16(RoundHalfUp(x * d));
    const double error = std::abs(x - static_cast<double>(n) / d);
    // Strictly less, so among equal errors the smallest denominator wins.
    if (error < best) {
      best = error;
      start = {n, static_cast<std::uint16_t>(d)};
    }
  }
  // A zero numerator or denominator is replaced by 1.
  if (start.n == 0) start.n = 1;
  if (start.d == 0) start.d = 1;
  return start;
}

Fraction Approximate(double x, Fraction start) {
  // ApproximateFraction updates n and d in place.
  ApproximateFraction(x, start.n, start.d);
  return start;
}

void ExpectSameAsEveryDenominator(double x) {
  // Both searches get the same start, so a case where the start is kept is compared as well.
  const Fraction start{7, 9};
  // hexfloat prints the failing x exactly, to the last bit.
  ASSERT_EQ(Approximate(x, start), TryEveryDenominator(x, start)) << std::hexfloat << x;
}

class Generator {
 public:
  // A 64-bit xorshift with a fixed seed, so every run draws the same values.
  std::uint32_t Next() {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 7;
    m_state ^= m_state << 17;
    return static_cast<std::uint32_t>(m_state >> 11);
  }
  // Modulo gives values from 0 to end-1.
  std::uint32_t Below(std::uint32_t end) { return Next() % end; }

 private:
  std::uint64_t m_state = 0x9E3779B97F4A7C15ull;
};

// The value of one raw count of each unit-table entry for sensitivities s (Z), sX and sY.
std::vector<double> UnitValues(double s, double sX, double sY) {
  const double fs = 50;
  const double perCount[] = {19.613, 2000.0, 2.0, 1961.3, 19.613 / 0.3048};
  // With s == 0, the divisions give infinities, which the loop then tests.
  std::vector<double> values = {19.613 / fs / s, 19.613 / fs / s / 0.3048};
  for (double sensitivity : {s, sX, sY})
    for (double unit : perCount) values.push_back(unit / sensitivity);
  values.push_back(fs * 256 / s * 19.613 / 13300);
  values.push_back(values.back() / 0.3048);
  return values;
}

TEST(FractionSearch, MatchesEveryDenominatorForManyParameterBlocks) {
  Generator random;
  std::vector<std::uint16_t> sensitivities = {0, 1, 2, 3, 7, 100, 1000, 25846, 25876, 32767, 32768, 65535};
  // Sixteen random sensitivities from 1 to 65535.
  for (int i = 0; i < 16; ++i) sensitivities.push_back(static_cast<std::uint16_t>(1 + random.Below(65535)));
  for (std::uint16_t s : sensitivities) {
    const std::uint16_t sX = static_cast<std::uint16_t>(random.Below(65536));
    const std::uint16_t sY = static_cast<std::uint16_t>(random.Below(65536));
    for (double value : UnitValues(s, sX, sY)) {
      const std::uint8_t code = static_cast<std::uint8_t>(random.Below(5));
      ExpectSameAsEveryDenominator(GetDecimalDivisor(code) * value);
    }
  }
}

TEST(FractionSearch, MatchesEveryDenominatorOnItsEdges) {
  Generator random;
  std::vector<double> xs = {0.0, 0x1p-20, 0x1p-21, 1e-9, 1e-6, 1.0 / 131068, 1.0 / 65534, 0.5, 1.0, 2.0,
                            M_PI, 32767.5, 32767.9999, 32768.0, 65535.4, 65535.6, 70000.3, 1e12, -0.25, -3.7,
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
  for (int i = 0; i < 300; ++i) {
    // Exact fractions, and points halfway between two of them, and just beside those.
    const double p = 1 + random.Below(65535);
    const double q = 1 + random.Below(65534);
    const double r = 1 + random.Below(65534);
    const double exact = p / q;
    // E.g. p=1, q=2, r=3: exact is 0.5 and halfway is (0.5 + 0.6667) / 2 ≈ 0.5833.
    const double halfway = (p / q + (p + 1) / r) / 2;
    // Also tests the neighbours of each point: halfway moved one step toward zero, and exact moved
    // one step up.
    for (double x : {exact, halfway, std::nextafter(halfway, 0.0), std::nextafter(exact, 1e9)}) xs.push_back(x);
  }
  // Next()/2^21 lies below 2048 and is scaled by 2^-20 to 2^15, spreading values over many
  // magnitudes.
  for (int i = 0; i < 200; ++i) xs.push_back(std::ldexp(random.Next() / 2097152.0, static_cast<int>(random.Below(36)) - 20));
  for (double x : xs) ExpectSameAsEveryDenominator(x);
}

TEST(FractionSearch, LeavesTheFractionAloneForAnInfiniteValue) {
  // d starts at 0, to show that the call still sets the denominator.
  std::uint16_t n = 5, d = 0;
  ApproximateFraction(std::numeric_limits<double>::infinity(), n, d);
  EXPECT_EQ(n, 5);
  EXPECT_EQ(d, 1);
}

}  // namespace

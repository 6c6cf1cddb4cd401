// Integration of a ride: the drift check at its limit, divisor doubling and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "measdata/RideIntegration.h"

namespace {

constexpr std::uint32_t kLimit = 32983;

struct Integrated {
  bool ok = false;
  RideIntegration integration;
  std::vector<std::int16_t> velocity;
  std::vector<std::int16_t> distance;
};

Integrated Integrate(const std::vector<std::int16_t>& a, int rideStart, int stop, std::uint32_t limit = kLimit) {
  Integrated out;
  out.integration = {rideStart, stop, static_cast<int>(a.size()), limit, 1, 1};
  out.velocity.assign(a.size(), 0);
  out.distance.assign(a.size(), 0);
  out.ok = IntegrateRide(a, out.velocity, out.distance, out.integration);
  return out;
}

// 100 samples from index 1 whose sum is `sum`.
std::vector<std::int16_t> DriftingRide(std::int64_t sum) {
  std::vector<std::int16_t> a(120, 0);
  for (int k = 1; k <= 100; ++k) a[k] = static_cast<std::int16_t>(sum / 100);
  a[50] = static_cast<std::int16_t>(a[50] + sum % 100);
  return a;
}

TEST(RideIntegration, DriftSumPassesAtTheLimitAndFailsBeyondIt) {
  struct Case {
    std::int64_t sum;
    bool ok;
  } cases[] = {{kLimit, true}, {kLimit + 1, false}, {-std::int64_t{kLimit}, true}, {-std::int64_t{kLimit} - 1, false}};
  for (const Case& c : cases) {
    const std::vector<std::int16_t> a = DriftingRide(c.sum);
    ASSERT_EQ(RideDriftSum(a, 1, 101), c.sum);
    EXPECT_EQ(Integrate(a, 1, 101).ok, c.ok) << c.sum;
  }
}

TEST(RideIntegration, RefusesARideWithoutStartOrWithItsStopNotAfterItsStart) {
  const std::vector<std::int16_t> a(50, 3);
  struct Case {
    int rideStart;
    int stop;
  } cases[] = {{0, 20}, {10, 0}, {10, 10}, {10, 1}, {10, 51}};
  for (const Case& c : cases) EXPECT_FALSE(Integrate(a, c.rideStart, c.stop).ok) << c.rideStart << "-" << c.stop;
}

TEST(RideIntegration, RemovesTheMeanAndHoldsTheDistanceAfterTheStop) {
  // A constant acceleration is all drift: the velocity stays 0, while the distance loses the
  // same four-fold mean (w = 28) on every sample.
  std::vector<std::int16_t> a(40, 0);
  for (int k = 5; k < 25; ++k) a[k] = 7;
  const Integrated out = Integrate(a, 5, 25);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.velocity, std::vector<std::int16_t>(40, 0));
  for (int k = 0; k < 40; ++k) ASSERT_EQ(out.distance[k], -28 * std::clamp(k - 4, 0, 20)) << k;

  // +1000 for 4 samples, -1000 for 4: velocity 1000, 2000, 3000, 4000, 3000, ..., 0.
  std::vector<std::int16_t> b(20, 0);
  for (int k = 2; k < 6; ++k) b[k] = 1000;
  for (int k = 6; k < 10; ++k) b[k] = -1000;
  const Integrated tri = Integrate(b, 2, 10);
  ASSERT_TRUE(tri.ok);
  const std::vector<std::int16_t> v = {0, 0, 1000, 2000, 3000, 4000, 3000, 2000, 1000, 0};
  EXPECT_EQ(std::vector<std::int16_t>(tri.velocity.begin(), tri.velocity.begin() + 10), v);
  const std::vector<std::int16_t> d = {0, 0, 1000, 3000, 6000, 10000, 13000, 15000, 16000, 16000};
  EXPECT_EQ(std::vector<std::int16_t>(tri.distance.begin(), tri.distance.begin() + 10), d);
  for (int k = 10; k < 20; ++k) {
    EXPECT_EQ(tri.velocity[k], 0);
    EXPECT_EQ(tri.distance[k], 16000);
  }
}

TEST(RideIntegration, DoublesTheVelocityDivisorAndHalvesEarlierSamples) {
  // +1000 for 40 samples then -1000 for 40: the velocity would reach 40000, beyond 16 bits.
  std::vector<std::int16_t> a(90, 0);
  for (int k = 1; k <= 40; ++k) a[k] = 1000;
  for (int k = 41; k <= 80; ++k) a[k] = -1000;
  const Integrated out = Integrate(a, 1, 81);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.integration.velocityDivisor, 2);
  for (int k = 1; k <= 40; ++k) ASSERT_EQ(out.velocity[k], 500 * k) << k;
  for (int k = 41; k <= 80; ++k) ASSERT_EQ(out.velocity[k], 500 * (80 - k)) << k;
}

TEST(RideIntegration, FailsWhenTheDistanceDivisorWouldLeaveSixteenBits) {
  // The velocity sits at -32768 for 60000 samples while the mean (w = 1) lies above zero, so
  // each distance step stays at least one count even with the divisor at 32768.
  std::vector<std::int16_t> a(60002, 0);
  a[1] = -32768;
  a[59999] = 32767;
  a[60000] = 15001;
  ASSERT_EQ(RideDriftSum(a, 1, 60001), 15000);
  const Integrated out = Integrate(a, 1, 60001);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.integration.distanceDivisor, 32768);
}

TEST(RideIntegration, DividesTowardZeroWhateverTheDivisor) {
  // Steps of -7 over divisors 4 * 3 and 4 * 4: -28 / 12 = -2 and -28 / 16 = -1, never rounded down.
  std::vector<std::int16_t> a(12, 0);
  for (int k = 1; k <= 4; ++k) a[k] = -7;
  for (int k = 5; k <= 8; ++k) a[k] = 7;
  for (std::uint16_t divisor : {3, 4}) {
    Integrated out;
    out.integration = {1, 9, 12, kLimit, divisor, 1};
    out.velocity.assign(12, 0);
    out.distance.assign(12, 0);
    ASSERT_TRUE(IntegrateRide(a, out.velocity, out.distance, out.integration));
    const int step = -28 / (4 * divisor);
    EXPECT_EQ(out.velocity[4], 4 * step) << divisor;
    EXPECT_EQ(out.velocity[8], 0) << divisor;
  }
  Integrated none;
  none.integration = {1, 9, 12, kLimit, 0, 1};
  none.velocity.assign(12, 0);
  none.distance.assign(12, 0);
  EXPECT_FALSE(IntegrateRide(a, none.velocity, none.distance, none.integration));
}

}  // namespace

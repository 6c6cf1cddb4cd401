// Velocity and distance of a ride: the Z acceleration integrated twice between the ride's start
// and stop, with its mean removed and the 16-bit channels kept in range by doubling divisors.
#pragma once

#include <cstdint>
#include <span>

struct RideIntegration {
  int rideStart = 0;
  int stop = 0;
  int samplesEvaluated = 0;
  std::uint32_t limit = 0;  // L: largest drift sum allowed
  std::uint16_t velocityDivisor = 1;
  std::uint16_t distanceDivisor = 1;
};

// The sum of the accelerations over [rideStart, stop); 0 when the stop is not after the start.
std::int64_t RideDriftSum(std::span<const std::int16_t> acceleration, int rideStart, int stop);

// Integrates into `velocity` and `distance`, which hold zeros before the ride start and at least
// samplesEvaluated samples, and updates the divisors. False when there is no ride between start
// and stop, the drift sum exceeds the limit, or a divisor would leave 16 bits.
bool IntegrateRide(std::span<const std::int16_t> acceleration, std::span<std::int16_t> velocity,
                   std::span<std::int16_t> distance, RideIntegration& integration);

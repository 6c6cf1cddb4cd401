// The ride evaluation over plain sample channels: from the vertical acceleration of one ride
// its jerk, phases, velocity, distance, figures and the vibration figures of the three axes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "measdata/RideFigures.h"

// The parameter block's evaluation thresholds, in raw units.
struct RideThresholds {
  std::int16_t jerkUpper = 0;          // +T, raw jerk
  std::int16_t jerkLower = 0;          // -T
  std::int16_t accelerationUpper = 0;  // +A, counts
  std::int16_t accelerationLower = 0;  // -A
  std::uint32_t integrationLimit = 0;  // L, drift limit as a sum of counts
};

// The channels of one measurement. The evaluation reads z, x and y and writes jerk, velocity
// and distance in place; an axis that is not valid is passed empty.
struct RideChannels {
  std::span<const std::int16_t> z;
  std::span<const std::int16_t> x;
  std::span<const std::int16_t> y;
  std::span<std::int16_t> jerk;
  std::span<std::int16_t> velocity;
  std::span<std::int16_t> distance;
};

// Whether a Z channel of `zSamples` can be evaluated into the jerk, velocity and distance
// channels: at least 2 samples, and room for all of them in each output channel.
bool CanEvaluateRide(std::size_t zSamples, std::size_t jerkSamples, std::size_t velocitySamples,
                     std::size_t distanceSamples);

// Evaluates the ride. False, nothing changed, when the channels cannot be evaluated; false with
// velocity and distance cleared and the figures zeroed (phase indices kept) when no ride was
// found or its integration failed; true otherwise.
bool EvaluateRide(const RideThresholds& thresholds, const RideChannels& channels, RideFigures& figures);

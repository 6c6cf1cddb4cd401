// The ride evaluation over plain sample channels: from the vertical acceleration of one ride
// its jerk, phases, velocity, distance, figures and the vibration figures of the three axes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "measdata/VibrationFigures.h"

// The parameter block's evaluation thresholds, in raw units.
struct RideThresholds {
  std::int16_t jerkUpper = 0;          // +T, raw jerk
  std::int16_t jerkLower = 0;          // -T
  std::int16_t accelerationUpper = 0;  // +A, counts
  std::int16_t accelerationLower = 0;  // -A
  std::uint32_t integrationLimit = 0;  // L, drift limit as a sum of counts
};

// The evaluated figures, field for field as the results record keeps them.
struct RideFigures {
  std::uint16_t constantSpeedDuration = 0;
  std::uint16_t creepDuration = 0;
  std::uint16_t rideDuration = 0;
  std::int32_t accelerationPeak = 0;
  std::int32_t decelerationPeak = 0;
  std::int32_t startJerk = 0;
  std::int32_t stopJerk = 0;
  std::int32_t maxVelocity = 0;
  std::int32_t creepVelocity = 0;
  std::uint16_t samplesEvaluated = 0;
  std::uint8_t direction = 0;  // 0 not found, 1 or 2
  std::uint16_t rideStart = 0;
  std::uint16_t firstJerkPeak = 0;
  std::uint16_t accelerationEnd = 0;
  std::uint16_t constantSpeedStart = 0;
  std::uint16_t constantSpeedEnd = 0;
  std::uint16_t decelerationStart = 0;
  std::uint16_t decelerationEnd = 0;
  std::uint16_t creepStart = 0;
  std::uint16_t stopJerkPeak = 0;
  std::uint16_t creepEnd = 0;
  std::uint16_t stop = 0;
  std::uint16_t stopMark = 0;
  std::uint16_t velocityDivisor = 1;
  std::uint16_t distanceDivisor = 1;
  std::array<VIBRESULTDEF, 3> vibration{};  // X, Y, Z

  bool operator==(const RideFigures&) const = default;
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

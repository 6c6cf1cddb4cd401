// Builds the Z acceleration of a synthetic lift ride (without the 1 g offset): a trapezoidal
// acceleration, constant speed, a trapezoidal deceleration to creep speed, creep and a stop,
// in either direction, with optional noise, offset and drift, and the figures the profile implies.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/measdata/TmlBuilder.h"

namespace qvtest {

// Counts of the factory Z sensitivity (25876 counts for 2 g) per m/s².
constexpr double kCountsPerMps2 = 25876.0 / 19.613;
// Raw jerk of a smoothed slope of one count per sample: 13300 / 256.
constexpr double kRawJerkPerSlope = 13300.0 / 256.0;

struct RideProfile {
  int direction = 1;               // 1: the ride starts with positive counts; 2: mirrored
  int restBefore = 200;            // samples at rest before the ride
  int joltSamples = 0;             // a jolt of the car within that rest: this many samples at
  double jolt = 0.0;               // this acceleration (m/s²), ending
  int joltLead = 0;                // this many samples before the ride
  int rampSamples = 60;            // the acceleration and the deceleration set in linearly over these
  int rampOutSamples = 80;         // and ramp out again over these
  int accelerationSamples = 50;    // acceleration at full value
  int constantSamples = 300;       // constant speed; 0 runs the deceleration straight on
  int decelerationSamples = 50;    // deceleration at full value
  int creepSamples = 0;            // creep at creepVelocity; 0: no creep
  int stopRampSamples = 30;        // the stop from creep: a triangle of twice this length
  int restAfter = 500;             // samples at rest after the ride
  double acceleration = 0.8;       // m/s²
  double creepVelocity = 0.1;      // m/s, when there is a creep
  double noise = 0.0;              // amplitude of uniform noise, counts
  int offset = 0;                  // constant added to every sample, counts
  double drift = 0.0;              // added offset growing by this many counts per 1,000 samples
  std::uint32_t seed = 1;
};

// The profile's own figures, in the evaluation's raw units (counts, counts times samples for
// velocities, raw jerk) and signed for the direction of travel.
struct RideTruth {
  std::vector<std::int16_t> z;
  int motionStart = 0;         // first sample of the acceleration ramp
  int accelerationEnd = 0;     // first sample after the acceleration ramps down
  int decelerationStart = 0;   // first sample of the deceleration ramp
  int decelerationEnd = 0;     // first sample after the deceleration has ramped out
  int motionEnd = 0;           // first sample at rest after the stop
  double maxVelocity = 0;      // sum of counts
  double creepVelocity = 0;    // sum of counts
  double maxDistance = 0;      // sum of velocities
  double accelerationPeak = 0; // counts
  double decelerationPeak = 0; // counts
  double startJerk = 0;        // raw jerk of the acceleration setting in
  double decelerationJerk = 0; // raw jerk of the deceleration setting in
};

RideTruth BuildRide(const RideProfile& profile);

// The default profile in `direction` with `creepSamples` of creep and noise of `noise` counts.
RideProfile Profile(int direction, int creepSamples, double noise, std::uint32_t seed = 1);

// The longest ride a recorder stores: 65,535 samples of a noisy two-speed ride, most of them at
// constant speed.
std::vector<std::int16_t> LongestRide();

// A steady vibration for the horizontal axes: `amplitude` × cos(2π k / period), rounded.
std::vector<std::int16_t> BuildVibration(std::size_t samples, double amplitude, int period);

// The samples as a channel record's data (16-bit little-endian).
Bytes ChannelData(const std::vector<std::int16_t>& samples);

// A measurement file of the ride `z` as the recorder writes it: version 1.34, the typical
// parameter block (Z sensitivity 25876), results, X and Y vibrating (amplitudes 100 and 50), and
// jerk, velocity and distance channels as long as Z holding stale values.
TmlBuilder RideMeasurement(const std::vector<std::int16_t>& z);

}  // namespace qvtest

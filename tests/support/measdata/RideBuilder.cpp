// The synthetic ride: piecewise linear acceleration in m/s², sampled into counts.
#include "tests/support/measdata/RideBuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qvtest {

namespace {

// A small deterministic generator, so that noisy rides are the same on every platform.
class NoiseSource {
 public:
  // The +1 keeps a zero seed from giving a zero state, which the shifts would never leave.
  explicit NoiseSource(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
  double Next(double amplitude) {
    m_state ^= m_state << 13;
    m_state ^= m_state >> 17;
    m_state ^= m_state << 5;
    // Dividing by 2^32 maps the state into [0, 1), so the result lies in [-amplitude, amplitude).
    return amplitude * (2.0 * (m_state / 4294967296.0) - 1.0);
  }

 private:
  std::uint32_t m_state;
};

class ProfileWriter {
 public:
  std::vector<double> a;  // m/s², positive for the direction of travel
  // A negative count holds nothing.
  void Hold(double value, int samples) { a.insert(a.end(), std::max(samples, 0), value); }
  // Runs linearly from `from` to `to`, reaching `to` on the last sample.
  void Ramp(double from, double to, int samples) {
    // Counting from j = 1 leaves `from` itself out: Ramp(0, 2, 4) appends 0.5, 1, 1.5 and 2.
    for (int j = 1; j <= samples; ++j) a.push_back(from + (to - from) * j / samples);
  }
  int Position() const { return static_cast<int>(a.size()); }
};

// Rounds the profile into counts and moves the rounding residue into the deceleration
// plateau, so that the clean ride ends exactly at rest.
std::vector<int> ToCounts(const std::vector<double>& a, int plateauFirst, int plateauEnd) {
  std::vector<int> counts(a.size());
  long long sum = 0;
  for (std::size_t k = 0; k < a.size(); ++k) {
    counts[k] = static_cast<int>(std::lround(a[k] * kCountsPerMps2));
    sum += counts[k];
  }
  // The residue is worked off one count at a time, cycling through the plateau; a residue of +3
  // lowers its first three samples by one each. The summed counts are the final velocity, so a
  // zero sum ends at rest. With an empty plateau the residue stays.
  for (int k = plateauFirst; sum != 0 && plateauEnd > plateauFirst; k = k + 1 < plateauEnd ? k + 1 : plateauFirst) {
    const int step = sum > 0 ? -1 : 1;
    counts[k] += step;
    sum += step;
  }
  return counts;
}

void FillTruthFigures(const std::vector<int>& counts, RideTruth& truth) {
  double velocity = 0;
  double distance = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    // Velocity and distance stay in counts times samples and are not scaled to units.
    velocity += counts[k];
    distance += velocity;
    truth.maxVelocity = std::max(truth.maxVelocity, velocity);
    truth.maxDistance = std::max(truth.maxDistance, distance);
    // decelerationEnd is the first sample after the deceleration ramp-out; with creep it is a
    // zero-count sample, so this is the velocity the deceleration left behind.
    if (static_cast<int>(k) == truth.decelerationEnd) truth.creepVelocity = velocity;
  }
}

}  // namespace

RideTruth BuildRide(const RideProfile& p) {
  // A ramp in and a ramp out together count as (in + out) / 2 samples at full value.
  const double ramps = (p.rampSamples + p.rampOutSamples) / 2.0;
  const double decelerationTime = ramps + p.decelerationSamples;
  const double maxVelocity = p.acceleration * (ramps + p.accelerationSamples);  // m/s² times samples
  // A creep speed in m/s times 50 samples a second is in the same m/s² times samples unit as
  // maxVelocity.
  const double creep = p.creepSamples > 0 ? p.creepVelocity * 50.0 : 0.0;
  // The deceleration is chosen so that its phase removes exactly maxVelocity minus the creep
  // speed.
  const double deceleration = (maxVelocity - creep) / decelerationTime;
  // The stop's ramp in and ramp out together count as stopRampSamples at full value, which removes
  // the creep speed.
  const double stopDeceleration = creep / p.stopRampSamples;

  RideTruth truth;
  ProfileWriter w;
  // The jolt and its lead are taken out of the rest, so motionStart lands at restBefore when the
  // rest is long enough.
  w.Hold(0, p.restBefore - p.joltSamples - p.joltLead);
  w.Hold(p.jolt, p.joltSamples);
  w.Hold(0, p.joltLead);
  truth.motionStart = w.Position();
  w.Ramp(0, p.acceleration, p.rampSamples);
  w.Hold(p.acceleration, p.accelerationSamples);
  w.Ramp(p.acceleration, 0, p.rampOutSamples);
  truth.accelerationEnd = w.Position();
  w.Hold(0, p.constantSamples);
  truth.decelerationStart = w.Position();
  w.Ramp(0, -deceleration, p.rampSamples);
  const int plateauFirst = w.Position();
  w.Hold(-deceleration, p.decelerationSamples);
  const int plateauEnd = w.Position();
  w.Ramp(-deceleration, 0, p.rampOutSamples);
  truth.decelerationEnd = w.Position();
  if (p.creepSamples > 0) {
    w.Hold(0, p.creepSamples);
    w.Ramp(0, -stopDeceleration, p.stopRampSamples);
    w.Ramp(-stopDeceleration, 0, p.stopRampSamples);
  }
  truth.motionEnd = w.Position();
  w.Hold(0, p.restAfter);

  const std::vector<int> counts = ToCounts(w.a, plateauFirst, plateauEnd);
  FillTruthFigures(counts, truth);
  // Without creep, decelerationEnd may fall on a rest sample, or past the end when there is no
  // rest after, so the creep speed is forced to zero.
  if (p.creepSamples == 0) truth.creepVelocity = 0;
  // The peaks come from the profile rounded into counts and not from the adjusted counts; the
  // jerks are peak divided by rampSamples, scaled by kRawJerkPerSlope.
  truth.accelerationPeak = std::round(p.acceleration * kCountsPerMps2);
  truth.decelerationPeak = -std::round(deceleration * kCountsPerMps2);
  truth.startJerk = truth.accelerationPeak / p.rampSamples * kRawJerkPerSlope;
  truth.decelerationJerk = truth.decelerationPeak / p.rampSamples * kRawJerkPerSlope;

  // Only direction 2 runs downward; any other value runs upward.
  const int sign = p.direction == 2 ? -1 : 1;
  NoiseSource noise(p.seed);
  truth.z.reserve(counts.size());
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const double drift = p.drift * static_cast<double>(k) / 1000.0;
    // Drift adds p.drift counts per 1000 samples. The noise source is only advanced when noise is
    // above zero, so quiet rides never draw from it.
    const double sample = sign * counts[k] + p.offset + drift + (p.noise > 0 ? noise.Next(p.noise) : 0.0);
    // Samples are clamped into the int16 range before the cast.
    truth.z.push_back(static_cast<std::int16_t>(std::clamp(std::lround(sample), -32768L, 32767L)));
  }
  // The expected figures are flipped along with the samples, so they match the signed ride.
  for (double* figure : {&truth.maxVelocity, &truth.creepVelocity, &truth.maxDistance, &truth.accelerationPeak,
                         &truth.decelerationPeak, &truth.startJerk, &truth.decelerationJerk}) {
    *figure *= sign;
  }
  return truth;
}

RideProfile Profile(int direction, int creepSamples, double noise, std::uint32_t seed) {
  RideProfile p;
  p.direction = direction;
  p.creepSamples = creepSamples;
  p.noise = noise;
  p.seed = seed;
  return p;
}

std::vector<std::int16_t> LongestRide() {
  RideProfile p = Profile(1, 100, 20);
  p.constantSamples = 63000;
  std::vector<std::int16_t> z = BuildRide(p).z;
  // resize pads with zero counts up to 65535 samples, or cuts a longer ride to that length.
  z.resize(65535, 0);
  return z;
}

std::vector<std::int16_t> BuildVibration(std::size_t samples, double amplitude, int period) {
  std::vector<std::int16_t> out(samples);
  for (std::size_t k = 0; k < samples; ++k) {
    // One period spans `period` samples: k = 0 gives +amplitude, and k = period / 2 gives
    // -amplitude.
    out[k] = static_cast<std::int16_t>(std::lround(amplitude * std::cos(2.0 * std::numbers::pi * k / period)));
  }
  return out;
}

}  // namespace qvtest

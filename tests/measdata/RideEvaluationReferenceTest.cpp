// The ride evaluation against its step-by-step model: generated rides in both directions, with
// and without creep, noise, offset and drift, cut short, starting at once, 65,535 samples long,
// and random signals; every figure and every sample of the three written channels must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "measdata/RideEvaluation.h"
#include "tests/measdata/RideEvaluationReference.h"
#include "tests/support/Random.h"
#include "tests/support/measdata/RideBuilder.h"

void PrintTo(const RideFigures& f, std::ostream* out) {
  *out << "durations " << f.m_constantSpeedDuration << '/' << f.m_creepDuration << '/' << f.m_rideDuration
       << ", peaks " << f.m_accelerationPeak << '/' << f.m_decelerationPeak << ", jerks " << f.m_startJerk << '/'
       << f.m_stopJerk << ", velocities " << f.m_maxVelocity << '/' << f.m_creepVelocity << ", evaluated "
       << f.m_samplesEvaluated << ", direction " << int{f.m_direction} << ", phases " << f.m_rideStart << ' '
       << f.m_firstJerkPeak << ' ' << f.m_accelerationEnd << ' ' << f.m_constantSpeedStart << ' '
       << f.m_constantSpeedEnd << ' ' << f.m_decelerationStart << ' ' << f.m_decelerationEnd << ' ' << f.m_creepStart
       << ' ' << f.m_stopJerkPeak << ' ' << f.m_creepEnd << ' ' << f.m_stop << ' ' << f.m_stopMark << ", divisors "
       << f.m_velocityDivisor << '/' << f.m_distanceDivisor;
  for (const VIBRESULTDEF& v : f.m_vibration) {
    *out << ", vibration " << v.cycleCount << ' ' << v.maxPeakToPeak << ' ' << v.maxPeakToPeakMinIndex << ' '
         << v.maxPeakToPeakMaxIndex << ' ' << v.maxZeroToPeak << ' ' << v.maxZeroToPeakIndex << ' ' << v.a95;
  }
}

namespace {

using qvtest::BuildRide;
using qvtest::BuildVibration;
using qvtest::Profile;
using qvtest::Random;
using qvtest::RideProfile;

// The factory sensitivity's thresholds: T = 329, A = 251, L = 32983.
constexpr RideThresholds kFactory{329, -329, 251, -251, 32983};

struct Ride {
  std::string name;
  std::vector<std::int16_t> z;
  bool horizontal = true;  // X and Y valid
};

// Where two channels first differ; -1 when they are equal.
std::ptrdiff_t FirstDifference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
  if (a.size() != b.size()) return static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()));
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k] != b[k]) return static_cast<std::ptrdiff_t>(k);
  return -1;
}

void ExpectSameChannel(const char* name, const std::vector<std::int16_t>& actual,
                       const std::vector<std::int16_t>& expected) {
  const std::ptrdiff_t at = FirstDifference(actual, expected);
  if (at < 0) return;
  ADD_FAILURE() << name << " differs first at sample " << at << ": "
                << (static_cast<std::size_t>(at) < actual.size() ? actual[at] : 0) << " instead of "
                << (static_cast<std::size_t>(at) < expected.size() ? expected[at] : 0);
}

// Runs the evaluation and the model on the same channels: X and Y vibrating (or not valid), the
// output channels holding stale values and the jerk channel one sample longer than Z.
void ExpectSameAsModel(const Ride& ride) {
  SCOPED_TRACE(ride.name);
  const std::size_t n = ride.z.size();
  const std::vector<std::int16_t> x = ride.horizontal ? BuildVibration(n, 100, 10) : std::vector<std::int16_t>{};
  const std::vector<std::int16_t> y = ride.horizontal ? BuildVibration(n, 50, 14) : std::vector<std::int16_t>{};
  std::vector<std::int16_t> jerk(n + 1, 1111), velocity(n, -2222), distance(n, 3333);
  const qvtest::ReferenceRide model = qvtest::EvaluateRideReference(kFactory, ride.z, x, y, jerk, velocity, distance);
  RideFigures figures;
  figures.m_stop = 999;  // left from an earlier ride
  const bool found = EvaluateRide(kFactory, {ride.z, x, y, jerk, velocity, distance}, figures);
  EXPECT_EQ(found, model.found);
  EXPECT_EQ(figures, model.figures);
  ExpectSameChannel("jerk", jerk, model.jerk);
  ExpectSameChannel("velocity", velocity, model.velocity);
  ExpectSameChannel("distance", distance, model.distance);
}

std::vector<std::int16_t> Cut(std::vector<std::int16_t> z, std::size_t samples) {
  z.resize(samples);
  return z;
}

std::vector<Ride> NamedRides() {
  std::vector<Ride> rides;
  for (int direction : {1, 2}) {
    const std::string way = direction == 1 ? "up" : "down";
    for (int creep : {0, 120}) {
      for (double noise : {0.0, 8.0, 25.0}) {
        rides.push_back({way + (creep ? ", creep" : ", no creep") + ", noise " + std::to_string(int(noise)),
                         BuildRide(Profile(direction, creep, noise, 11 + direction)).z});
      }
    }
    RideProfile drift = Profile(direction, 120, 10, 5);
    drift.drift = direction == 1 ? 12 : -12;
    rides.push_back({way + ", drift within the limit", BuildRide(drift).z});
    drift.drift *= 6;
    rides.push_back({way + ", drift beyond the limit", BuildRide(drift).z});
    RideProfile offset = Profile(direction, 0, 10, 3);
    offset.offset = direction == 1 ? 15 : -15;
    rides.push_back({way + ", offset", BuildRide(offset).z});
    RideProfile straight = Profile(direction, 0, 5, 4);
    straight.constantSamples = 0;
    rides.push_back({way + ", no constant speed", BuildRide(straight).z});
    RideProfile atOnce = Profile(direction, 60, 0);
    atOnce.restBefore = 0;
    rides.push_back({way + ", moving from the first sample", BuildRide(atOnce).z});
    atOnce.restBefore = 12;
    atOnce.noise = 15;
    rides.push_back({way + ", moving after 12 samples", BuildRide(atOnce).z});
    // A jolt whose jerk outweighs the gentle start that follows it: the first jerk peak lies
    // before the crossing the ride would start at.
    RideProfile jolt = Profile(direction, 100, 0);
    jolt.acceleration = 0.5;
    jolt.rampSamples = 100;
    jolt.jolt = 0.6;
    jolt.joltSamples = 5;
    jolt.joltLead = 30;
    rides.push_back({way + ", a jolt before a gentle start", BuildRide(jolt).z});
    // The deceleration fades out so slowly that the creep is found only 400 samples after the end
    // of deceleration, the last sample before the search gives up.
    RideProfile fading = Profile(direction, 100, 0);
    fading.rampOutSamples = 402;
    rides.push_back({way + ", creep found as the search gives up", BuildRide(fading).z});
    RideProfile abrupt = Profile(direction, 100, 10, 8);
    abrupt.restAfter = 40;
    rides.push_back({way + ", recording ends right after the stop", BuildRide(abrupt).z});
    const std::vector<std::int16_t> whole = BuildRide(Profile(direction, 100, 12, 9)).z;
    for (std::size_t samples : {2, 33, 34, 35, 60, 260, 500, 900}) {
      rides.push_back({way + ", cut after " + std::to_string(samples) + " samples", Cut(whole, samples)});
    }
    rides.push_back({way + ", without X and Y", whole, false});
    // The longest ride a recorder stores.
    RideProfile longest = Profile(direction, direction == 1 ? 100 : 0, 20, 21);
    longest.constantSamples = 63000;
    longest.drift = direction == 1 ? 0.3 : -0.3;
    rides.push_back({way + ", 65,535 samples", Cut(BuildRide(longest).z, 65535)});
  }
  return rides;
}

RideProfile RandomProfile(Random& random) {
  RideProfile p;
  p.direction = random.Between(1, 2);
  p.restBefore = random.Between(0, 400);
  p.rampSamples = random.Between(5, 120);
  p.rampOutSamples = random.Between(5, 120);
  p.accelerationSamples = random.Between(0, 300);
  p.constantSamples = random.Between(0, 1500);
  p.decelerationSamples = random.Between(0, 300);
  p.creepSamples = random.Below(3) == 0 ? 0 : random.Between(20, 300);
  p.stopRampSamples = random.Between(5, 60);
  p.restAfter = random.Between(0, 700);
  p.acceleration = random.Real(0.2, 1.6);
  p.creepVelocity = random.Real(0.03, 0.3);
  p.noise = random.Below(4) == 0 ? 0.0 : random.Real(0.0, 40.0);
  p.offset = random.Between(-30, 30);
  p.drift = random.Real(-40.0, 40.0);
  p.seed = static_cast<std::uint32_t>(random.Next());
  return p;
}

// Signals that are no ride: random walks, steps and noise up to the full 16-bit range.
std::vector<std::int16_t> RandomSignal(Random& random) {
  std::vector<std::int16_t> z(random.Between(2, 3000));
  const int kind = random.Between(0, 2);
  const int amplitude = random.Between(1, 32767);
  double value = random.Real(-amplitude, amplitude);
  for (std::int16_t& sample : z) {
    if (kind == 0) value = std::clamp(value + random.Real(-amplitude, amplitude) / 20, -32768.0, 32767.0);
    if (kind == 1 && random.Below(200) == 0) value = random.Real(-amplitude, amplitude);
    if (kind == 2) value = random.Real(-amplitude, amplitude);
    sample = static_cast<std::int16_t>(value);
  }
  return z;
}

TEST(RideEvaluationModel, NamedRidesAgreeInEveryFigureAndSample) {
  for (const Ride& ride : NamedRides()) ExpectSameAsModel(ride);
}

TEST(RideEvaluationModel, RandomRidesAndSignalsAgreeInEveryFigureAndSample) {
  Random random(20240611);
  for (int i = 0; i < 300; ++i) {
    const RideProfile profile = RandomProfile(random);
    ExpectSameAsModel({"random ride " + std::to_string(i), BuildRide(profile).z, random.Below(8) != 0});
  }
  for (int i = 0; i < 150; ++i) ExpectSameAsModel({"random signal " + std::to_string(i), RandomSignal(random)});
}

}  // namespace

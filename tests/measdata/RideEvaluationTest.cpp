// The ride evaluation over synthetic rides: figures and phases against the built profile,
// time-out, drift, divisors, incomplete and degenerate rides, refusals and repeatability.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "measdata/RideEvaluation.h"
#include "tests/support/measdata/RideBuilder.h"

namespace {

using qvtest::BuildRide;
using qvtest::BuildVibration;
using qvtest::Profile;
using qvtest::RideProfile;
using qvtest::RideTruth;

// The factory sensitivity's thresholds: T = 329, A = 251, L = 32983.
constexpr RideThresholds kFactory{329, -329, 251, -251, 32983};

struct Evaluated {
  bool ok = false;
  RideFigures figures;
  std::vector<std::int16_t> x, y, jerk, velocity, distance;

  bool Run(const std::vector<std::int16_t>& z) {
    ok = EvaluateRide(kFactory, {z, x, y, jerk, velocity, distance}, figures);
    return ok;
  }
};

// Channels for `z` with a steady vibration on X (amplitude 100) and Y (amplitude 50), and
// the output channels pre-filled with `fill`.
Evaluated Channels(const std::vector<std::int16_t>& z, std::int16_t fill = 0) {
  Evaluated e;
  e.x = BuildVibration(z.size(), 100, 10);
  e.y = BuildVibration(z.size(), 50, 14);
  e.jerk.assign(z.size(), fill);
  e.velocity.assign(z.size(), fill);
  e.distance.assign(z.size(), fill);
  return e;
}

Evaluated Evaluate(const std::vector<std::int16_t>& z) {
  Evaluated e = Channels(z);
  e.Run(z);
  return e;
}

int PowerOfTwoBelow16Bits(double value) {
  int divisor = 1;
  while (std::abs(value) / divisor >= 32768) divisor *= 2;
  return divisor;
}

void ExpectRatio(double actual, double expected, double low, double high, const char* what) {
  ASSERT_NE(expected, 0.0) << what;
  const double ratio = actual / expected;
  EXPECT_GE(ratio, low) << what << ": " << actual << " against " << expected;
  EXPECT_LE(ratio, high) << what << ": " << actual << " against " << expected;
}

void ExpectWithin(int actual, int low, int high, const char* what) {
  EXPECT_GE(actual, low) << what;
  EXPECT_LE(actual, high) << what;
}

struct RideCase {
  const char* name;
  RideProfile profile;
};

RideProfile Fast(int direction) {
  RideProfile p = Profile(direction, 0, 10, 7);
  p.acceleration = 1.0;
  p.accelerationSamples = 150;
  p.constantSamples = 1500;
  return p;
}

RideProfile WithOffset(int offset) {
  RideProfile p = Profile(1, 0, 10, 3);
  p.offset = offset;
  return p;
}

const RideCase kRides[] = {
    {"up, two speeds, noisy", Profile(1, 100, 20)},
    {"down, two speeds, noisy", Profile(2, 100, 20, 2)},
    {"up, two speeds, clean", Profile(1, 100, 0)},
    {"down, two speeds, clean", Profile(2, 100, 0)},
    // Right after the start of deceleration is taken the jerk turns upward, still below the
    // value the first jerk peak ended on; going down, that is no start of creep.
    {"down, two speeds, light noise", Profile(2, 100, 5, 96)},
    {"up, one speed, clean", Profile(1, 0, 0)},
    {"down, one speed, noisy", Profile(2, 0, 10, 5)},
    {"up, fast and long", Fast(1)},
    {"down, fast and long", Fast(2)},
    {"up, offset within the drift limit", WithOffset(15)},
    {"down, offset within the drift limit", [] {
       RideProfile p = WithOffset(-15);
       p.direction = 2;
       return p;
     }()},
};

// Figures every found ride shares: direction, peaks, jerks, velocity, divisors, distance.
void ExpectRideFigures(const RideProfile& p, const RideTruth& t, const Evaluated& e) {
  const RideFigures& f = e.figures;
  EXPECT_EQ(f.m_direction, p.direction);
  ExpectRatio(f.m_accelerationPeak, t.accelerationPeak, 0.97, 1.03, "acceleration peak");
  ExpectRatio(f.m_decelerationPeak, t.decelerationPeak, 0.97, 1.03, "deceleration peak");
  ExpectRatio(f.m_startJerk, t.startJerk, 0.95, 1.05, "start jerk");
  ExpectRatio(f.m_stopJerk, t.decelerationJerk, 0.95, 1.05, "stop jerk");
  const int dv = PowerOfTwoBelow16Bits(t.maxVelocity);
  EXPECT_EQ(f.m_velocityDivisor, dv);
  EXPECT_EQ(f.m_distanceDivisor, PowerOfTwoBelow16Bits(t.maxDistance / dv));
  ExpectRatio(f.m_maxVelocity, t.maxVelocity, p.constantSamples > 0 ? 0.98 : 0.85, 1.02, "maximum velocity");
  // Every integer step truncates toward zero, which costs up to a count per sample.
  const double lastDistance = 1.0 * e.distance[f.m_samplesEvaluated - 1] * dv * f.m_distanceDivisor;
  ExpectRatio(lastDistance, t.maxDistance, 0.95, 1.02, "distance");
  EXPECT_EQ(f.m_rideDuration, f.m_stop - f.m_rideStart);
  EXPECT_EQ(f.m_constantSpeedDuration, std::max(0, f.m_constantSpeedEnd - f.m_constantSpeedStart));
}

// Each jerk peak lies in the ramp that causes it; the constant speed lies between the ramps
// to within the smoothing's reach.
void ExpectPhases(const RideProfile& p, const RideTruth& t, const RideFigures& f) {
  const int in = p.rampSamples;
  const int out = p.rampOutSamples;
  ExpectWithin(f.m_rideStart, t.motionStart - 45, t.motionStart, "ride start");
  ExpectWithin(f.m_firstJerkPeak, t.motionStart, t.motionStart + in, "first jerk peak");
  // Without constant speed the acceleration ramps straight on into the deceleration.
  const int continued = p.constantSamples == 0 ? in : 0;
  ExpectWithin(f.m_accelerationEnd, t.accelerationEnd - out, t.accelerationEnd + continued, "end of acceleration");
  ExpectWithin(f.m_decelerationEnd, t.decelerationEnd - out, t.decelerationEnd, "end of deceleration");
  if (p.constantSamples == 0) return;
  ExpectWithin(f.m_decelerationStart, t.decelerationStart, t.decelerationStart + in, "start of deceleration");
  ExpectWithin(f.m_constantSpeedStart, t.accelerationEnd - 30, t.accelerationEnd + 30, "start of constant speed");
  ExpectWithin(f.m_constantSpeedEnd, t.decelerationStart - 30, t.decelerationStart + 30, "end of constant speed");
}

void ExpectCreepAndStop(const RideProfile& p, const RideTruth& t, const Evaluated& e) {
  const RideFigures& f = e.figures;
  if (p.creepSamples == 0) {
    // No creep: the loop ends 400 samples after the end of deceleration, and the stop is the
    // jerk's return to zero after the deceleration's last ramp.
    EXPECT_EQ(f.m_creepStart, 0);
    EXPECT_EQ(f.m_creepEnd, 0);
    EXPECT_EQ(f.m_creepDuration, 0);
    EXPECT_EQ(f.m_creepVelocity, 0);
    EXPECT_EQ(f.m_samplesEvaluated, f.m_decelerationEnd + 427);
    // The smoothed jerk reaches about 26 samples past the motion; noise delays its crossing.
    ExpectWithin(f.m_stop, t.motionEnd, t.motionEnd + 55, "stop");
    EXPECT_EQ(f.m_stopMark, f.m_stop + 150);
    return;
  }
  ExpectRatio(f.m_creepVelocity, t.creepVelocity, 0.97, 1.15, "creep velocity");
  ExpectWithin(f.m_creepStart, t.decelerationEnd - p.rampOutSamples, t.decelerationEnd, "start of creep");
  ExpectWithin(f.m_creepEnd, t.motionEnd - 2 * p.stopRampSamples, t.motionEnd, "end of creep");
  EXPECT_EQ(f.m_creepDuration, f.m_creepEnd - f.m_decelerationEnd);
  if (p.noise == 0) {
    // Without noise no jerk follows the creep's end: the time-out sets the stop.
    EXPECT_EQ(f.m_stop, f.m_decelerationEnd + 250);
    EXPECT_EQ(f.m_stopMark, f.m_decelerationEnd + 400);
  } else {
    ExpectWithin(f.m_stop, f.m_creepEnd + 1, t.motionEnd + 100, "stop");
    EXPECT_EQ(f.m_stopJerkPeak, f.m_stop);
    EXPECT_EQ(f.m_stopMark, f.m_stop + 150);
  }
}

// X and Y carry steady vibrations of known size; Z changes sign only when its noise
// outweighs its offset.
void ExpectVibration(const RideProfile& p, const RideFigures& f) {
  const int window = f.m_constantSpeedEnd - f.m_constantSpeedStart;
  const struct {
    const VIBRESULTDEF& v;
    int amplitude;
    int period;
  } axes[] = {{f.m_vibration[0], 100, 10}, {f.m_vibration[1], 50, 14}};
  for (const auto& axis : axes) {
    EXPECT_EQ(axis.v.maxZeroToPeak, axis.amplitude);
    EXPECT_EQ(axis.v.maxPeakToPeak, 2 * axis.amplitude);
    EXPECT_EQ(axis.v.a95, 2 * axis.amplitude);
    ExpectWithin(axis.v.cycleCount, 2 * window / axis.period - 3, 2 * window / axis.period + 1, "cycles");
    ExpectWithin(axis.v.maxZeroToPeakIndex, f.m_constantSpeedStart, f.m_constantSpeedEnd - 1, "0-to-peak index");
    ExpectWithin(axis.v.maxPeakToPeakMinIndex, f.m_constantSpeedStart, f.m_constantSpeedEnd - 1, "minimum index");
  }
  const VIBRESULTDEF& z = f.m_vibration[2];
  if (p.noise <= std::abs(p.offset)) {
    EXPECT_EQ(z.cycleCount, 0);
    ExpectWithin(z.maxZeroToPeak, std::abs(p.offset), std::abs(p.offset) + p.noise, "Z 0-to-peak");
  } else {
    EXPECT_GT(z.cycleCount, 0);
    EXPECT_LE(z.maxPeakToPeak, 2 * p.noise + 1);
  }
}

TEST(RideEvaluation, FindsThePhasesAndFiguresOfEachRide) {
  for (const RideCase& c : kRides) {
    SCOPED_TRACE(c.name);
    const RideTruth truth = BuildRide(c.profile);
    const Evaluated e = Evaluate(truth.z);
    ASSERT_TRUE(e.ok);
    ExpectRideFigures(c.profile, truth, e);
    ExpectPhases(c.profile, truth, e.figures);
    ExpectCreepAndStop(c.profile, truth, e);
    ExpectVibration(c.profile, e.figures);
  }
}

TEST(RideEvaluation, RideWithoutConstantSpeedDeceleratesRightAfterAccelerating) {
  for (int direction : {1, 2}) {
    RideProfile p = Profile(direction, 0, 0);
    p.constantSamples = 0;
    const RideTruth truth = BuildRide(p);
    const Evaluated e = Evaluate(truth.z);
    ASSERT_TRUE(e.ok);
    ExpectRideFigures(p, truth, e);
    ExpectPhases(p, truth, e.figures);
    EXPECT_EQ(e.figures.m_decelerationStart, e.figures.m_accelerationEnd + 1);
    EXPECT_EQ(e.figures.m_constantSpeedDuration, 0);
    EXPECT_EQ(e.figures.m_vibration, (std::array<VIBRESULTDEF, 3>{}));
  }
}

// A failed ride shows no motion and no figures, but keeps its phases for display.
void ExpectFailedRide(const Evaluated& e) {
  EXPECT_FALSE(e.ok);
  const RideFigures& f = e.figures;
  for (int k = 0; k < f.m_samplesEvaluated; ++k) {
    ASSERT_EQ(e.velocity[k], 0) << k;
    ASSERT_EQ(e.distance[k], 0) << k;
  }
  for (std::int32_t figure : {int{f.m_constantSpeedDuration}, int{f.m_creepDuration}, int{f.m_rideDuration},
                              f.m_accelerationPeak, f.m_decelerationPeak, f.m_startJerk, f.m_stopJerk, f.m_maxVelocity,
                              f.m_creepVelocity}) {
    EXPECT_EQ(figure, 0);
  }
}

TEST(RideEvaluation, DriftBeyondTheLimitFailsTheRide) {
  for (int direction : {1, 2}) {
    // An offset of 60 counts over a ride of more than 600 samples sums to more than L.
    RideProfile p = WithOffset(direction == 1 ? 60 : -60);
    p.direction = direction;
    const RideTruth truth = BuildRide(p);
    ASSERT_GT(60.0 * (truth.motionEnd - truth.motionStart), kFactory.integrationLimit);
    const Evaluated e = Evaluate(truth.z);
    ExpectFailedRide(e);
    EXPECT_EQ(e.figures.m_direction, direction);
    ExpectPhases(p, truth, e.figures);
  }
}

TEST(RideEvaluation, DriftSumAtTheLimitPassesAndOneCountMoreFails) {
  // A clean ride sums to zero; 11 counts more on 2998 samples of its constant speed, well
  // inside the ride, and 5 on one of them make the drift sum exactly L = 32983.
  RideProfile p = Profile(1, 0, 0);
  p.constantSamples = 4000;
  const RideTruth truth = BuildRide(p);
  const int first = truth.accelerationEnd + 500;
  for (int extra : {0, 1}) {
    SCOPED_TRACE(extra);
    std::vector<std::int16_t> z = truth.z;
    for (int k = first; k < first + 2998; ++k) z[k] = static_cast<std::int16_t>(z[k] + 11);
    z[first + 1500] = static_cast<std::int16_t>(z[first + 1500] + 5 + extra);
    const Evaluated e = Evaluate(z);
    ASSERT_LE(e.figures.m_rideStart, truth.motionStart);
    ASSERT_GE(e.figures.m_stop, truth.motionEnd);
    EXPECT_EQ(e.ok, extra == 0);
  }
}

TEST(RideEvaluation, IncompleteRideFails) {
  // The recording ends during constant speed: the stop found lies before the ride start.
  RideProfile p = Profile(1, 0, 10);
  p.constantSamples = 2000;
  RideTruth truth = BuildRide(p);
  truth.z.resize(truth.accelerationEnd + 600);
  const Evaluated e = Evaluate(truth.z);
  ExpectFailedRide(e);
  EXPECT_EQ(e.figures.m_direction, 1);
  ExpectWithin(e.figures.m_rideStart, truth.motionStart - 45, truth.motionStart, "ride start");
  EXPECT_LE(e.figures.m_stop, e.figures.m_rideStart);
}

TEST(RideEvaluation, FewerThan34SamplesComputeNoJerk) {
  std::vector<std::int16_t> z(33);
  for (int k = 0; k < 33; ++k) z[k] = static_cast<std::int16_t>(k * k * 20);
  Evaluated e = Channels(z, 777);
  e.jerk.push_back(777);  // one more than the Z channel: beyond the evaluated range
  e.Run(z);
  ExpectFailedRide(e);
  EXPECT_EQ(e.figures.m_samplesEvaluated, 33);
  EXPECT_EQ(e.figures.m_direction, 0);
  for (int k = 0; k < 32; ++k) EXPECT_EQ(e.jerk[k], 0) << k;
  EXPECT_EQ(e.jerk[32], 777);
  EXPECT_EQ(e.jerk[33], 777);
}

TEST(RideEvaluation, ConstantSignalHasNoDirection) {
  const std::vector<std::int16_t> z(600, 1234);
  Evaluated e = Channels(z, 777);
  e.Run(z);
  ExpectFailedRide(e);
  EXPECT_EQ(e.figures.m_direction, 0);
  for (int k = 0; k <= 600 - 28; ++k) ASSERT_EQ(e.jerk[k], 0) << k;
}

TEST(RideEvaluation, RefusesChannelsItCannotFillAndChangesNothing) {
  const RideTruth truth = BuildRide(Profile(1, 0, 0));
  const std::size_t n = truth.z.size();
  struct Case {
    const char* name;
    std::size_t z, jerk, velocity, distance;
  } cases[] = {
      {"short jerk", n, n - 1, n, n},         {"short velocity", n, n, n - 1, n},
      {"short distance", n, n, n, n - 1},     {"empty outputs", n, 0, 0, 0},
      {"one sample", 1, 1, 1, 1},             {"no samples", 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::int16_t> z(truth.z.begin(), truth.z.begin() + c.z);
    std::vector<std::int16_t> jerk(c.jerk, 5), velocity(c.velocity, 6), distance(c.distance, 7);
    RideFigures figures;
    figures.m_stop = 99;
    const RideFigures before = figures;
    EXPECT_FALSE(EvaluateRide(kFactory, {z, {}, {}, jerk, velocity, distance}, figures));
    EXPECT_EQ(figures, before);
    EXPECT_EQ(jerk, std::vector<std::int16_t>(c.jerk, 5));
    EXPECT_EQ(velocity, std::vector<std::int16_t>(c.velocity, 6));
    EXPECT_EQ(distance, std::vector<std::int16_t>(c.distance, 7));
  }
}

TEST(RideEvaluation, NoVibrationFiguresWithoutBothHorizontalAxes) {
  const RideTruth truth = BuildRide(Profile(1, 100, 20));
  Evaluated e = Channels(truth.z);
  e.y.clear();
  ASSERT_TRUE(e.Run(truth.z));
  EXPECT_EQ(e.figures.m_vibration, (std::array<VIBRESULTDEF, 3>{}));
}

TEST(RideEvaluation, EvaluatingAgainGivesTheSameChannelsAndFigures) {
  for (const RideCase& c : kRides) {
    SCOPED_TRACE(c.name);
    const RideTruth truth = BuildRide(c.profile);
    Evaluated e = Channels(truth.z, -3);
    e.Run(truth.z);
    const Evaluated first = e;
    e.Run(truth.z);
    EXPECT_EQ(e.ok, first.ok);
    EXPECT_EQ(e.figures, first.figures);
    EXPECT_EQ(e.jerk, first.jerk);
    EXPECT_EQ(e.velocity, first.velocity);
    EXPECT_EQ(e.distance, first.distance);
  }
}

}  // namespace

// Post-processing of the ride phases after the sample loop.
#include "measdata/RidePostProcessing.h"

#include <algorithm>
#include <cstdlib>

#include "measdata/RideArithmetic.h"

using qv::WrapU16;

namespace {

int Sign(const RideFigures& f) { return f.direction == 2 ? -1 : 1; }

// The first jerk crossing back through zero after the end of deceleration.
void SearchStop(std::span<const std::int16_t> jerk, int samples, RideFigures& f) {
  const int evaluated = f.samplesEvaluated;
  const int bound = f.stop != 0 ? f.stop : std::min(evaluated, samples) - 151;
  const int sign = Sign(f);
  int k = f.decelerationEnd != 0 ? f.decelerationEnd : 1;
  for (; k < bound && k < evaluated - 1; ++k) {
    if (f.direction != 0 && sign * jerk[k - 1] >= 0 && sign * jerk[k] <= 0) break;
  }
  f.stop = WrapU16(k);
  f.stopMark = WrapU16(k + 150);
}

// Of the largest and the smallest jerk over [first, end), the one of larger magnitude.
std::int32_t StrongestJerk(std::span<const std::int16_t> jerk, int first, int end) {
  std::int32_t largest = 0;
  std::int32_t smallest = 0;
  end = std::min(end, static_cast<int>(jerk.size()));
  for (int k = first; k < end; ++k) {
    largest = std::max<std::int32_t>(largest, jerk[k]);
    smallest = std::min<std::int32_t>(smallest, jerk[k]);
  }
  return std::abs(largest) > std::abs(smallest) ? largest : smallest;
}

// Replaces the stop jerk by the jerk at `index` when that one has the wanted sign and more weight.
void PreferStopJerk(std::span<const std::int16_t> jerk, int index, int wantedSign, RideFigures& f) {
  const std::int32_t value = jerk[index];
  if (wantedSign * value > 0 && std::abs(value) > std::abs(f.stopJerk)) f.stopJerk = value;
}

void FindJerks(std::span<const std::int16_t> jerk, RideFigures& f) {
  f.startJerk = StrongestJerk(jerk, f.firstJerkPeak, f.accelerationEnd);
  f.stopJerk = StrongestJerk(jerk, f.decelerationStart, f.decelerationEnd);
  if (f.creepEnd == 0) return;
  PreferStopJerk(jerk, f.creepEnd, -Sign(f), f);
  PreferStopJerk(jerk, f.stopJerkPeak, Sign(f), f);
}

void FindDurations(RideFigures& f) {
  f.constantSpeedDuration =
      f.constantSpeedEnd > f.constantSpeedStart ? WrapU16(f.constantSpeedEnd - f.constantSpeedStart) : 0;
  if (f.creepEnd != 0) f.creepDuration = WrapU16(f.creepEnd - f.decelerationEnd);
  f.rideDuration = WrapU16(f.stop - f.rideStart);
}

}  // namespace

void PostProcessRide(std::span<std::int16_t> jerk, int samples, int lastJerkIndex, RideFigures& f) {
  if (f.stop == 0) {
    f.stop = f.creepEnd != 0 ? f.creepEnd : WrapU16(lastJerkIndex);
    f.stopMark = WrapU16(lastJerkIndex);
  }
  if (f.rideStart > f.firstJerkPeak) {
    f.rideStart = f.firstJerkPeak > 16 ? WrapU16(f.firstJerkPeak - 16) : f.firstJerkPeak;
  }
  if (f.constantSpeedStart == 0) f.constantSpeedStart = WrapU16(f.accelerationEnd + 16);
  if (f.creepEnd == 0) SearchStop(jerk, samples, f);
  const int last = f.samplesEvaluated - 1;
  f.stop = WrapU16(std::min<int>(f.stop, last));
  f.stopMark = WrapU16(std::min<int>(f.stopMark, last));
  FindJerks(jerk, f);
  FindDurations(f);
  if (lastJerkIndex < f.decelerationEnd) {
    for (int k = lastJerkIndex; k <= last; ++k) jerk[k] = 0;
  }
}

// Post-processing of the ride phases after the sample loop.
#include "measdata/RidePostProcessing.h"

#include <algorithm>
#include <cstdlib>

#include "measdata/RideArithmetic.h"
#include "measdata/RideMarks.h"

using qv::WrapU16;

namespace {

// Direction 2 gives -1 and any other direction, including 0 when none was found, gives +1, so
// mirrored jerks read as for direction 1.
int Sign(const RideFigures& f) { return f.m_direction == 2 ? -1 : 1; }

// The first jerk crossing back through zero after the end of deceleration.
void SearchStop(std::span<const std::int16_t> jerk, int samples, RideFigures& f) {
  const int evaluated = f.m_samplesEvaluated;
  // Without a stop, the search leaves kRideShownMargin + 1 samples before the end of what was both
  // evaluated and stored, so that the stop mark fits. For example, 1000 evaluated and 1200 stored
  // give a bound of 849.
  const int bound = f.m_stop != 0 ? f.m_stop : std::min(evaluated, samples) - qv::kRideShownMargin - 1;
  const int sign = Sign(f);
  // Starting at 1 keeps jerk[k - 1] inside the channel.
  int k = f.m_decelerationEnd != 0 ? f.m_decelerationEnd : 1;
  for (; k < bound && k < evaluated - 1; ++k) {
    // With no direction there is no break, so k runs on to its bound.
    if (f.m_direction != 0 && sign * jerk[k - 1] >= 0 && sign * jerk[k] <= 0) break;
  }
  // Without a crossing, k ends at the bound, at evaluated - 1, or at its start if the start
  // already lies past both.
  f.m_stop = WrapU16(k);
  f.m_stopMark = WrapU16(k + qv::kRideShownMargin);
}

// Of the largest and the smallest jerk over [first, end), the one of larger magnitude.
std::int32_t StrongestJerk(std::span<const std::int16_t> jerk, int first, int end) {
  std::int32_t largest = 0;
  std::int32_t smallest = 0;
  end = std::min(end, static_cast<int>(jerk.size()));
  for (int k = first; k < end; ++k) {
    // Both extremes start at 0, so an empty or all-zero range gives 0. Jerks 30 and -45 give -45,
    // and equal magnitudes give the smallest.
    largest = std::max<std::int32_t>(largest, jerk[k]);
    smallest = std::min<std::int32_t>(smallest, jerk[k]);
  }
  return std::abs(largest) > std::abs(smallest) ? largest : smallest;
}

// Replaces the stop jerk by the jerk at `index` when that one has the wanted sign and more weight.
void PreferStopJerk(std::span<const std::int16_t> jerk, int index, int wantedSign, RideFigures& f) {
  const std::int32_t value = jerk[index];
  // A zero jerk or one of the other sign never replaces the stop jerk.
  if (wantedSign * value > 0 && std::abs(value) > std::abs(f.m_stopJerk)) f.m_stopJerk = value;
}

void FindJerks(std::span<const std::int16_t> jerk, RideFigures& f) {
  f.m_startJerk = StrongestJerk(jerk, f.m_firstJerkPeak, f.m_accelerationEnd);
  f.m_stopJerk = StrongestJerk(jerk, f.m_decelerationStart, f.m_decelerationEnd);
  if (f.m_creepEnd == 0) return;
  // The creep end's jerk counts only against the direction of travel, and the stop peak's jerk
  // only with it.
  PreferStopJerk(jerk, f.m_creepEnd, -Sign(f), f);
  PreferStopJerk(jerk, f.m_stopJerkPeak, Sign(f), f);
}

void FindDurations(RideFigures& f) {
  f.m_constantSpeedDuration =
      f.m_constantSpeedEnd > f.m_constantSpeedStart ? WrapU16(f.m_constantSpeedEnd - f.m_constantSpeedStart) : 0;
  if (f.m_creepEnd != 0) f.m_creepDuration = WrapU16(f.m_creepEnd - f.m_decelerationEnd);
  f.m_rideDuration = WrapU16(f.m_stop - f.m_rideStart);
}

}  // namespace

void PostProcessRide(std::span<std::int16_t> jerk, int samples, int lastJerkIndex, RideFigures& f) {
  if (f.m_stop == 0) {
    f.m_stop = f.m_creepEnd != 0 ? f.m_creepEnd : WrapU16(lastJerkIndex);
    f.m_stopMark = WrapU16(lastJerkIndex);
  }
  // A first jerk peak of 100 moves the start to 84; a peak at 16 or below becomes the start
  // itself.
  if (f.m_rideStart > f.m_firstJerkPeak) {
    const bool roomBefore = f.m_firstJerkPeak > qv::kRideMarkOffset;
    f.m_rideStart = roomBefore ? WrapU16(f.m_firstJerkPeak - qv::kRideMarkOffset) : f.m_firstJerkPeak;
  }
  if (f.m_constantSpeedStart == 0) f.m_constantSpeedStart = WrapU16(f.m_accelerationEnd + qv::kRideMarkOffset);
  // This overwrites the stop and stop mark set above.
  if (f.m_creepEnd == 0) SearchStop(jerk, samples, f);
  const int last = f.m_samplesEvaluated - 1;
  // Both marks must lie on an evaluated sample.
  f.m_stop = WrapU16(std::min<int>(f.m_stop, last));
  f.m_stopMark = WrapU16(std::min<int>(f.m_stopMark, last));
  FindJerks(jerk, f);
  FindDurations(f);
  // The jerk from the loop's last index to the last evaluated sample is cleared.
  if (lastJerkIndex < f.m_decelerationEnd) {
    for (int k = lastJerkIndex; k <= last; ++k) jerk[k] = 0;
  }
}

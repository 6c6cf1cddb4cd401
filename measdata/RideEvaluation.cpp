// The ride evaluation in its steps: clear, sample loop, post-processing, integration, figures.
#include "measdata/RideEvaluation.h"

#include <algorithm>

#include "measdata/RideArithmetic.h"
#include "measdata/RideIntegration.h"
#include "measdata/RideMarks.h"
#include "measdata/RidePhaseSearch.h"
#include "measdata/RidePostProcessing.h"
#include "measdata/VibrationFigures.h"

namespace {

// The velocity furthest in the direction of travel over [first, end), starting from 0.
std::int32_t ExtremeVelocity(std::span<const std::int16_t> velocity, int first, int end, int sign) {
  // Starting from 0 means a window where no sample moves in the travel direction yields 0. For
  // example, sign 1 over {-4, 7, 2} gives 7, and sign -1 gives -4.
  std::int32_t extreme = 0;
  // Clamped so that a phase index past the channel's end reads nothing beyond it.
  end = std::min(end, static_cast<int>(velocity.size()));
  for (int k = first; k < end; ++k) {
    if (sign * velocity[k] > sign * extreme) extreme = velocity[k];
  }
  return extreme;
}

bool Integrate(const RideThresholds& thresholds, const RideChannels& channels, RideFigures& f) {
  // Both divisors start at 1, and IntegrateRide doubles them whenever a running value would leave
  // 16 bits.
  RideIntegration integration{f.m_rideStart, f.m_stop, f.m_samplesEvaluated, thresholds.integrationLimit, 1, 1};
  const bool integrated = IntegrateRide(channels.z, channels.velocity, channels.distance, integration);
  // Copied before the success check, so a failed ride still carries the divisors the integration
  // reached.
  f.m_velocityDivisor = integration.velocityDivisor;
  f.m_distanceDivisor = integration.distanceDivisor;
  if (!integrated) return false;
  // Direction 2 travels toward negative velocity, so the extreme is searched as a minimum.
  const int sign = f.m_direction == 2 ? -1 : 1;
  f.m_maxVelocity =
      f.m_velocityDivisor * ExtremeVelocity(channels.velocity, f.m_accelerationEnd, f.m_decelerationStart, sign);
  // A creep phase exists only when its end index was set. One whose velocity stays 0 is dropped,
  // and the displayed range then ends one margin after the stop, wrapped to 16 bits.
  if (f.m_creepEnd != 0) {
    f.m_creepVelocity = f.m_velocityDivisor * ExtremeVelocity(channels.velocity, f.m_creepStart, f.m_creepEnd, sign);
    if (f.m_creepVelocity == 0) {
      f.m_creepStart = 0;
      f.m_creepEnd = 0;
      f.m_creepDuration = 0;
      f.m_stopMark = qv::WrapU16(f.m_stop + qv::kRideShownMargin);
    }
  }
  return true;
}

// A failed ride keeps its phase indices for display but shows no motion and no figures.
void ClearFailedRide(const RideChannels& channels, RideFigures& f) {
  // Only the evaluated samples are cleared, because EvaluateRide already zeroed the whole channels
  // before the search.
  std::fill_n(channels.velocity.begin(), f.m_samplesEvaluated, std::int16_t{0});
  std::fill_n(channels.distance.begin(), f.m_samplesEvaluated, std::int16_t{0});
  f.m_constantSpeedDuration = 0;
  f.m_creepDuration = 0;
  f.m_rideDuration = 0;
  f.m_accelerationPeak = 0;
  f.m_decelerationPeak = 0;
  f.m_startJerk = 0;
  f.m_stopJerk = 0;
  f.m_maxVelocity = 0;
  f.m_creepVelocity = 0;
}

// The vibration figures of X, Y and Z over the constant-speed window, when both horizontal axes
// have samples there.
void FindVibration(const RideChannels& channels, RideFigures& f) {
  const int first = f.m_constantSpeedStart;
  const int end = f.m_constantSpeedEnd;
  const std::size_t horizontal = std::min(channels.x.size(), channels.y.size());
  // An index of 0 means no constant-speed window was found.
  if (first == 0 || end == 0 || first >= end) return;
  // The window end must lie inside every axis, so an invalid, empty X or Y axis skips all three
  // axes.
  if (static_cast<std::size_t>(end) >= horizontal || static_cast<std::size_t>(end) >= channels.z.size()) return;
  f.m_vibration[0] = AxisVibrationFigures(channels.x, first, end);
  f.m_vibration[1] = AxisVibrationFigures(channels.y, first, end);
  f.m_vibration[2] = AxisVibrationFigures(channels.z, first, end);
}

}  // namespace

bool CanEvaluateRide(std::size_t zSamples, std::size_t jerkSamples, std::size_t velocitySamples,
                     std::size_t distanceSamples) {
  return zSamples >= 2 && jerkSamples >= zSamples && velocitySamples >= zSamples && distanceSamples >= zSamples;
}

bool EvaluateRide(const RideThresholds& thresholds, const RideChannels& channels, RideFigures& figures) {
  const std::size_t n = channels.z.size();
  if (!CanEvaluateRide(n, channels.jerk.size(), channels.velocity.size(), channels.distance.size())) return false;
  // Cleared first because integration writes only from the ride start up to the evaluated samples,
  // so every other sample must already be 0.
  std::fill_n(channels.velocity.begin(), n, std::int16_t{0});
  std::fill_n(channels.distance.begin(), n, std::int16_t{0});
  channels.jerk[0] = 0;
  figures = RideFigures{};
  figures.m_samplesEvaluated = 1;
  figures.m_velocityDivisor = 1;
  figures.m_distanceDivisor = 1;

  // The search works on the figures and the jerk channel, and the index it returns bounds
  // post-processing as the last jerk index.
  CRidePhaseSearch search(thresholds, channels.z, channels.jerk, figures);
  const int lastJerkIndex = search.Run();
  PostProcessRide(channels.jerk, static_cast<int>(n), lastJerkIndex, figures);
  const bool found = Integrate(thresholds, channels, figures);
  if (!found) ClearFailedRide(channels, figures);
  // Runs whether or not the ride was found, using the phase indices that a failed ride keeps.
  FindVibration(channels, figures);
  return found;
}

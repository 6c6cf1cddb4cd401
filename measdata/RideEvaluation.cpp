// The ride evaluation in its steps: clear, sample loop, post-processing, integration, figures.
#include "measdata/RideEvaluation.h"

#include <algorithm>

#include "measdata/RideArithmetic.h"
#include "measdata/RideIntegration.h"
#include "measdata/RidePhaseSearch.h"
#include "measdata/RidePostProcessing.h"

namespace {

// The velocity furthest in the direction of travel over [first, end), starting from 0.
std::int32_t ExtremeVelocity(std::span<const std::int16_t> velocity, int first, int end, int sign) {
  std::int32_t extreme = 0;
  end = std::min(end, static_cast<int>(velocity.size()));
  for (int k = first; k < end; ++k) {
    if (sign * velocity[k] > sign * extreme) extreme = velocity[k];
  }
  return extreme;
}

bool Integrate(const RideThresholds& thresholds, const RideChannels& channels, RideFigures& f) {
  RideIntegration integration{f.rideStart, f.stop, f.samplesEvaluated, thresholds.integrationLimit, 1, 1};
  const bool integrated = IntegrateRide(channels.z, channels.velocity, channels.distance, integration);
  f.velocityDivisor = integration.velocityDivisor;
  f.distanceDivisor = integration.distanceDivisor;
  if (!integrated) return false;
  const int sign = f.direction == 2 ? -1 : 1;
  f.maxVelocity = f.velocityDivisor * ExtremeVelocity(channels.velocity, f.accelerationEnd, f.decelerationStart, sign);
  if (f.creepEnd != 0) {
    f.creepVelocity = f.velocityDivisor * ExtremeVelocity(channels.velocity, f.creepStart, f.creepEnd, sign);
    if (f.creepVelocity == 0) {
      f.creepStart = 0;
      f.creepEnd = 0;
      f.creepDuration = 0;
      f.stopMark = qv::WrapU16(f.stop + 150);
    }
  }
  return true;
}

// A failed ride keeps its phase indices for display but shows no motion and no figures.
void ClearFailedRide(const RideChannels& channels, RideFigures& f) {
  std::fill_n(channels.velocity.begin(), f.samplesEvaluated, std::int16_t{0});
  std::fill_n(channels.distance.begin(), f.samplesEvaluated, std::int16_t{0});
  f.constantSpeedDuration = 0;
  f.creepDuration = 0;
  f.rideDuration = 0;
  f.accelerationPeak = 0;
  f.decelerationPeak = 0;
  f.startJerk = 0;
  f.stopJerk = 0;
  f.maxVelocity = 0;
  f.creepVelocity = 0;
}

// The vibration figures of X, Y and Z over the constant-speed window, when both horizontal axes
// have samples there.
void FindVibration(const RideChannels& channels, RideFigures& f) {
  const int first = f.constantSpeedStart;
  const int end = f.constantSpeedEnd;
  const std::size_t horizontal = std::min(channels.x.size(), channels.y.size());
  if (first == 0 || end == 0 || first >= end) return;
  if (static_cast<std::size_t>(end) >= horizontal || static_cast<std::size_t>(end) >= channels.z.size()) return;
  f.vibration[0] = AxisVibrationFigures(channels.x, first, end);
  f.vibration[1] = AxisVibrationFigures(channels.y, first, end);
  f.vibration[2] = AxisVibrationFigures(channels.z, first, end);
}

}  // namespace

bool CanEvaluateRide(std::size_t zSamples, std::size_t jerkSamples, std::size_t velocitySamples,
                     std::size_t distanceSamples) {
  return zSamples >= 2 && jerkSamples >= zSamples && velocitySamples >= zSamples && distanceSamples >= zSamples;
}

bool EvaluateRide(const RideThresholds& thresholds, const RideChannels& channels, RideFigures& figures) {
  const std::size_t n = channels.z.size();
  if (!CanEvaluateRide(n, channels.jerk.size(), channels.velocity.size(), channels.distance.size())) return false;
  std::fill_n(channels.velocity.begin(), n, std::int16_t{0});
  std::fill_n(channels.distance.begin(), n, std::int16_t{0});
  channels.jerk[0] = 0;
  figures = RideFigures{};
  figures.samplesEvaluated = 1;

  CRidePhaseSearch search(thresholds, channels.z, channels.jerk, figures);
  const int lastJerkIndex = search.Run();
  PostProcessRide(channels.jerk, static_cast<int>(n), lastJerkIndex, figures);
  const bool found = Integrate(thresholds, channels, figures);
  if (!found) ClearFailedRide(channels, figures);
  FindVibration(channels, figures);
  return found;
}

// CTMLFile::Evaluate: the measurement's channels and parameter block around the ride evaluation.
#include <vector>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "measdata/RideEvaluation.h"
#include "measdata/TMLFile.h"

namespace {

std::vector<std::int16_t> ReadSamples(const CTMLItemChart& channel) {
  std::vector<std::int16_t> samples(channel.SampleCount());
  qv::LoadI16LEArray(channel.Data(), samples);
  return samples;
}

// Horizontal axes take part only when valid.
std::vector<std::int16_t> ReadValidSamples(const CTMLItemChart& channel) {
  return channel.m_valid ? ReadSamples(channel) : std::vector<std::int16_t>{};
}

void WriteSamples(CTMLItemChart& channel, const std::vector<std::int16_t>& samples) {
  qv::StoreI16LEArray(channel.Data(), samples);
}

RideThresholds Thresholds(const CTMLItemParameters& p) {
  return {p.m_jerkThreshold[0], p.m_jerkThreshold[1], p.m_accelThreshold[0], p.m_accelThreshold[1],
          p.m_integrationLimit};
}

void StoreFigures(const RideFigures& f, CTMLItemResults& r) {
  r.m_constantSpeedDuration = f.constantSpeedDuration;
  r.m_creepDuration = f.creepDuration;
  r.m_rideDuration = f.rideDuration;
  r.m_accelerationPeak = f.accelerationPeak;
  r.m_decelerationPeak = f.decelerationPeak;
  r.m_startJerk = f.startJerk;
  r.m_stopJerk = f.stopJerk;
  r.m_maxVelocity = f.maxVelocity;
  r.m_creepVelocity = f.creepVelocity;
  r.m_samplesEvaluated = f.samplesEvaluated;
  r.m_direction = f.direction;
  r.m_rideStart = f.rideStart;
  r.m_firstJerkPeak = f.firstJerkPeak;
  r.m_accelerationEnd = f.accelerationEnd;
  r.m_constantSpeedStart = f.constantSpeedStart;
  r.m_constantSpeedEnd = f.constantSpeedEnd;
  r.m_decelerationStart = f.decelerationStart;
  r.m_decelerationEnd = f.decelerationEnd;
  r.m_creepStart = f.creepStart;
  r.m_stopJerkPeak = f.stopJerkPeak;
  r.m_creepEnd = f.creepEnd;
  r.m_stop = f.stop;
  r.m_stopMark = f.stopMark;
  r.m_velocityDivisor = f.velocityDivisor;
  r.m_distanceDivisor = f.distanceDivisor;
  r.m_vibration = f.vibration;
}

}  // namespace

bool CTMLFile::Evaluate() {
  if (!m_zAcceleration.m_valid) return false;
  if (!CanEvaluateRide(m_zAcceleration.SampleCount(), m_jerk.SampleCount(), m_velocity.SampleCount(),
                       m_distance.SampleCount())) {
    return false;
  }
  m_parameters.ComputeThresholds(true);
  const std::vector<std::int16_t> z = ReadSamples(m_zAcceleration);
  const std::vector<std::int16_t> x = ReadValidSamples(m_xAcceleration);
  const std::vector<std::int16_t> y = ReadValidSamples(m_yAcceleration);
  std::vector<std::int16_t> jerk = ReadSamples(m_jerk);
  std::vector<std::int16_t> velocity = ReadSamples(m_velocity);
  std::vector<std::int16_t> distance = ReadSamples(m_distance);
  RideFigures figures;
  const bool found = EvaluateRide(Thresholds(m_parameters), {z, x, y, jerk, velocity, distance}, figures);
  WriteSamples(m_jerk, jerk);
  WriteSamples(m_velocity, velocity);
  WriteSamples(m_distance, distance);
  StoreFigures(figures, m_results);
  m_parameters.m_velocityDivisor = figures.velocityDivisor;
  m_parameters.m_distanceDivisor = figures.distanceDivisor;
  ApplyEvaluatedScales();
  return found;
}

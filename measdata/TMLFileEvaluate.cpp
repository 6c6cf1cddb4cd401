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

}  // namespace

// Two checks run before anything is touched: the Z channel must be valid, and CanEvaluateRide
// compares its sample count with those of the three output channels. A refusal leaves m_evaluated,
// the thresholds and every channel as they were.
bool CTMLFile::Evaluate() {
  if (!m_zAcceleration.m_valid) return false;
  if (!CanEvaluateRide(m_zAcceleration.SampleCount(), m_jerk.SampleCount(), m_velocity.SampleCount(),
                       m_distance.SampleCount())) {
    return false;
  }
  // This is set whatever EvaluateRide finds, so zeroed figures from a failed evaluation also count
  // as the program's view rather than an edit.
  m_evaluated = true;
  // The thresholds must be recomputed before Thresholds() copies them, or the ride would be judged
  // against stale values.
  m_parameters.ComputeThresholds(true);
  const std::vector<std::int16_t> z = ReadSamples(m_zAcceleration);
  const std::vector<std::int16_t> x = ReadValidSamples(m_xAcceleration);
  const std::vector<std::int16_t> y = ReadValidSamples(m_yAcceleration);
  std::vector<std::int16_t> jerk = ReadSamples(m_jerk);
  std::vector<std::int16_t> velocity = ReadSamples(m_velocity);
  std::vector<std::int16_t> distance = ReadSamples(m_distance);
  // The output channels and divisors are written back even when no ride was found.
  const bool found = EvaluateRide(Thresholds(m_parameters), {z, x, y, jerk, velocity, distance}, m_results);
  WriteSamples(m_jerk, jerk);
  WriteSamples(m_velocity, velocity);
  WriteSamples(m_distance, distance);
  // The divisors are copied into the parameter block so that it agrees with the results just
  // computed.
  m_parameters.m_velocityDivisor = m_results.m_velocityDivisor;
  m_parameters.m_distanceDivisor = m_results.m_distanceDivisor;
  // Only the evaluated channels get new scales; X and Y keep theirs.
  ApplyEvaluatedScales();
  return found;
}

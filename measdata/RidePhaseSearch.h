// The single pass over a ride's samples: smoothing, jerk, direction of travel and the six
// phase steps that find where the ride starts, accelerates, cruises, decelerates, creeps and stops.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "measdata/RideEvaluation.h"

class CRidePhaseSearch {
 public:
  // `jerk` must hold at least as many samples as `acceleration`, which holds at least 2.
  CRidePhaseSearch(const RideThresholds& thresholds, std::span<const std::int16_t> acceleration,
                   std::span<std::int16_t> jerk, RideFigures& figures);

  // Runs the sample loop, writing the jerk channel and the phase indices, peaks, direction and
  // sample counter into the figures. Returns the last jerk index, 0 when no jerk was computed.
  int Run();

 private:
  static constexpr int kRawRing = 32;
  static constexpr int kMeanRing = 20;
  static constexpr int kJerkDelay = 26;

  void Smooth(int i);
  std::int16_t Jerk() const;
  void FindDirection();
  void MarkCrossings();
  void Crossing();
  void PhaseStep();
  void FindFirstJerkPeak();
  void FindAccelerationEnd();
  void FindDecelerationStart();
  void FindDecelerationEnd();
  void FindCreepStart();
  void FindStop();
  void SumJerk();

  // Mirror of a value for direction 2, so that every rule reads as for direction 1.
  int Fwd(int value) const { return m_sign * value; }
  bool Falling() const { return m_sign > 0 ? m_down : m_up; }
  bool Rising() const { return m_sign > 0 ? m_up : m_down; }
  int JerkAhead() const { return m_sign > 0 ? m_thresholds.jerkUpper : m_thresholds.jerkLower; }
  int JerkBack() const { return m_sign > 0 ? m_thresholds.jerkLower : m_thresholds.jerkUpper; }
  int AccelerationAhead() const {
    return m_sign > 0 ? m_thresholds.accelerationUpper : m_thresholds.accelerationLower;
  }
  int AccelerationBack() const {
    return m_sign > 0 ? m_thresholds.accelerationLower : m_thresholds.accelerationUpper;
  }
  bool DeceleratingHard() const { return Fwd(m_mean) <= Fwd(3 * (m_figures.m_accelerationPeak / -5)); }

  const RideThresholds m_thresholds;
  const std::span<const std::int16_t> m_a;
  const std::span<std::int16_t> m_jerk;
  RideFigures& m_figures;

  std::array<std::int16_t, kRawRing> m_raw{};
  std::int32_t m_rawSum = 0;
  std::array<std::int32_t, kMeanRing> m_means{};
  std::int64_t m_meanSum = 0;       // sum of the mean ring
  std::int64_t m_weightedSum = 0;   // sum of c * y_c, oldest entry c = 0

  int m_mean = 0;  // m
  std::int16_t m_j = 0;
  std::int16_t m_jPrev = 0;
  int m_t = 0;
  bool m_down = false;
  bool m_up = false;
  bool m_crossedBefore = false;
  int m_lastCrossing = 0;
  int m_sign = 1;
  std::int64_t m_directionSum = 0;  // S
  bool m_jerkExceeded = false;      // X
  std::int16_t m_peak = 0;          // P
  int m_peakIndex = 0;              // Pidx
  std::int16_t m_half = 0;          // H
  bool m_switched = false;
  std::int64_t m_sumBefore = 0;     // SE
  std::int64_t m_sumAfter = 0;      // SF
  bool m_armed = false;
  std::int16_t m_stopPeak = 0;      // Q
  int m_stopPeakIndex = 0;          // Qidx
  bool m_done = false;
};

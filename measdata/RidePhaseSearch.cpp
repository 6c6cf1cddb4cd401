// The sample loop of the ride evaluation and its six phase steps.
#include "measdata/RidePhaseSearch.h"

#include <cstdlib>

#include "measdata/RideArithmetic.h"
#include "measdata/RideMarks.h"

using qv::Wrap16;
using qv::WrapU16;

CRidePhaseSearch::CRidePhaseSearch(const RideThresholds& thresholds, std::span<const std::int16_t> acceleration,
                                   std::span<std::int16_t> jerk, RideFigures& figures)
    : m_thresholds(thresholds), m_a(acceleration), m_jerk(jerk), m_figures(figures) {
  m_raw.fill(m_a[0]);
  m_rawSum = kRawRing * std::int32_t{m_a[0]};
  // The mean ring starts with a[0] in slot 0, its newest entry, and zeros elsewhere.
  m_means[0] = m_a[0];
  m_meanSum = m_a[0];
  m_weightedSum = std::int64_t{kMeanRing - 1} * m_a[0];
}

int CRidePhaseSearch::Run() {
  const int n = static_cast<int>(m_a.size());
  int counter = 1;
  int lastJerkIndex = 0;
  for (int i = 1;; ++i) {
    ++counter;
    if (counter >= n) break;
    Smooth(i);
    if (i < kRawRing) {
      m_jerk[i] = 0;
      continue;
    }
    m_j = Jerk();
    m_t = i - kJerkDelay;
    m_jerk[m_t] = m_j;
    lastJerkIndex = m_t;
    if (m_j > m_thresholds.jerkUpper || m_j < m_thresholds.jerkLower) m_jerkExceeded = true;
    if (m_figures.m_direction == 0) FindDirection();
    MarkCrossings();
    PhaseStep();
    m_jPrev = m_j;
    if (m_done) break;
  }
  m_figures.m_samplesEvaluated = WrapU16(counter);
  return lastJerkIndex;
}

// Puts a[i] into the raw ring and the new mean into the mean ring; each write replaces the
// ring's oldest entry.
void CRidePhaseSearch::Smooth(int i) {
  std::int16_t& rawSlot = m_raw[i % kRawRing];
  m_rawSum += m_a[i] - rawSlot;
  rawSlot = m_a[i];
  m_mean = m_rawSum / kRawRing;

  std::int32_t& meanSlot = m_means[i % kMeanRing];
  const std::int64_t oldest = meanSlot;
  // Every remaining entry moves one position toward the old end: its weight drops by one.
  m_weightedSum += -(m_meanSum - oldest) + std::int64_t{kMeanRing - 1} * m_mean;
  m_meanSum += m_mean - oldest;
  meanSlot = m_mean;
}

// Slope of the last 20 means times 13300 (the regression's denominator), over 256.
std::int16_t CRidePhaseSearch::Jerk() const {
  constexpr std::int64_t kWeightSum = kMeanRing * (kMeanRing - 1) / 2;  // 190
  return Wrap16((kMeanRing * m_weightedSum - kWeightSum * m_meanSum) / 256);
}

void CRidePhaseSearch::FindDirection() {
  const std::int64_t band = m_thresholds.integrationLimit / 10;
  if (m_crossedBefore && (m_directionSum > band || m_directionSum < -band)) m_directionSum = 0;
  m_directionSum += m_mean;
  if (m_directionSum > 0 && m_directionSum > band && m_j > m_thresholds.jerkUpper / 3) {
    m_figures.m_direction = 1;
  } else if (m_directionSum < 0 && m_directionSum < -band && m_j < m_thresholds.jerkLower / 3) {
    m_figures.m_direction = 2;
  }
  m_sign = m_figures.m_direction == 2 ? -1 : 1;
}

void CRidePhaseSearch::MarkCrossings() {
  m_down = m_jPrev >= 0 && m_j <= 0;
  m_up = m_jPrev <= 0 && m_j >= 0;
  if (m_down) Crossing();
  if (m_up) Crossing();
  m_crossedBefore = m_down || m_up;
}

// Until the first jerk peak is found, the ride starts at the crossing before the latest one.
void CRidePhaseSearch::Crossing() {
  if (m_figures.m_firstJerkPeak == 0 && m_figures.m_direction != 0) m_figures.m_rideStart = WrapU16(m_lastCrossing);
  m_lastCrossing = m_t;
}

void CRidePhaseSearch::PhaseStep() {
  if (m_figures.m_firstJerkPeak == 0) {
    FindFirstJerkPeak();
  } else if (m_figures.m_accelerationEnd == 0) {
    FindAccelerationEnd();
  } else if (m_figures.m_decelerationStart == 0) {
    FindDecelerationStart();
  } else if (m_figures.m_decelerationEnd == 0) {
    FindDecelerationEnd();
  } else if (m_figures.m_creepStart == 0) {
    FindCreepStart();
  } else {
    FindStop();
  }
}

// Jerk sums before and after the first crossing of the phase.
void CRidePhaseSearch::SumJerk() {
  if (!m_switched && (m_up || m_down)) m_switched = true;
  (m_switched ? m_sumAfter : m_sumBefore) += m_j;
}

// Phase 1: the largest jerk until the jerk first falls back through zero.
void CRidePhaseSearch::FindFirstJerkPeak() {
  const int magnitude = std::abs(int{m_j});
  if (magnitude > std::abs(int{m_peak})) {
    m_peak = m_j;
    m_peakIndex = m_t;
    if (m_figures.m_direction == 1 && m_mean > m_figures.m_accelerationPeak) m_figures.m_accelerationPeak = m_mean;
    if (m_figures.m_direction == 2 && m_mean < m_figures.m_accelerationPeak) m_figures.m_accelerationPeak = m_mean;
  }
  m_half = Wrap16(m_figures.m_direction == 2 ? -magnitude : magnitude);
  if (m_figures.m_direction != 0 && Falling()) {
    m_figures.m_firstJerkPeak = WrapU16(m_peakIndex);
    m_peak = 0;
    m_peakIndex = 0;
    m_jerkExceeded = false;
  }
}

// Phase 2: the jerk peak that ends the acceleration, and the start of constant speed.
void CRidePhaseSearch::FindAccelerationEnd() {
  SumJerk();
  if (Fwd(m_j) < Fwd(m_peak)) {
    m_peak = m_j;
    m_peakIndex = m_t;
  }
  if (Fwd(m_mean) > Fwd(m_figures.m_accelerationPeak)) m_figures.m_accelerationPeak = m_mean;
  if ((m_jerkExceeded || Fwd(m_sumBefore) < -Fwd(m_sumAfter)) && Rising() &&
      Fwd(m_mean) < Fwd(AccelerationAhead())) {
    m_figures.m_accelerationEnd = WrapU16(m_peakIndex);
    // Already decelerating hard: the ride has no constant speed.
    if (DeceleratingHard()) m_figures.m_decelerationStart = WrapU16(m_peakIndex + 1);
    m_peak = 0;
    m_peakIndex = 0;
    m_jerkExceeded = false;
    m_sumBefore = 0;
    m_sumAfter = 0;
    m_switched = false;
  }
  if (Fwd(m_jPrev) <= Fwd(JerkBack()) && Fwd(m_j) >= Fwd(JerkBack())) {
    m_figures.m_constantSpeedStart = WrapU16(m_t + qv::kRideMarkOffset);
  }
}

// Phase 3: the jerk peak that starts the deceleration, and the end of constant speed.
void CRidePhaseSearch::FindDecelerationStart() {
  if (Fwd(m_j) < Fwd(m_peak)) {
    m_peak = m_j;
    m_peakIndex = m_t;
  }
  if (Fwd(m_mean) < Fwd(m_figures.m_decelerationPeak)) m_figures.m_decelerationPeak = m_mean;
  if (!m_jerkExceeded) return;
  if ((Rising() && Fwd(m_peak) <= Fwd(JerkBack())) || DeceleratingHard()) {
    m_figures.m_decelerationStart = WrapU16(m_peakIndex);
    m_peak = 0;
    m_peakIndex = 0;
    m_jerkExceeded = false;
  }
  if (m_figures.m_constantSpeedEnd == 0 && Fwd(m_jPrev) >= Fwd(JerkBack()) && Fwd(m_j) <= Fwd(JerkBack())) {
    m_figures.m_constantSpeedEnd = WrapU16(m_t - qv::kRideMarkOffset);
  }
}

// Phase 4: the jerk peak that ends the deceleration; half of it marks the creep.
void CRidePhaseSearch::FindDecelerationEnd() {
  SumJerk();
  if (Fwd(m_j) > Fwd(m_peak)) {
    m_peak = m_j;
    m_peakIndex = m_t;
    m_half = Wrap16(m_j / 2);
  }
  if (Fwd(m_mean) < Fwd(m_figures.m_decelerationPeak)) m_figures.m_decelerationPeak = m_mean;
  if ((m_jerkExceeded || -Fwd(m_sumBefore) < Fwd(m_sumAfter)) && Fwd(m_mean) > Fwd(AccelerationBack())) {
    m_figures.m_decelerationEnd = WrapU16(m_peakIndex);
    m_peak = 0;
    m_peakIndex = 0;
  }
  if (Fwd(m_j) > Fwd(m_half) && Falling()) m_figures.m_creepStart = WrapU16(m_t);
}

// Phase 5: the creep starts where the jerk last stood above half the deceleration's end peak.
void CRidePhaseSearch::FindCreepStart() {
  if (m_t > m_figures.m_decelerationEnd + qv::kStopSearchReach) {
    m_done = true;
    m_figures.m_stopMark = WrapU16(m_figures.m_decelerationEnd + qv::kStopSearchReach);
    m_figures.m_stop = WrapU16(m_figures.m_stopMark - qv::kRideShownMargin);
  }
  if (Fwd(m_j) > Fwd(m_half)) m_peakIndex = m_t;
  if (Falling()) {
    m_figures.m_creepStart = WrapU16(m_peakIndex);
    m_peak = 0;
    m_peakIndex = 0;
  }
}

// Phase 6: the jerk peak that ends the creep, then the one of the stop.
void CRidePhaseSearch::FindStop() {
  if (m_t >= m_figures.m_decelerationEnd + qv::kStopSearchReach) {
    m_done = true;
    if (m_figures.m_stopMark == 0) {
      m_figures.m_stopMark = WrapU16(m_figures.m_decelerationEnd + qv::kStopSearchReach);
    }
    if (m_figures.m_stop == 0) m_figures.m_stop = WrapU16(m_figures.m_stopMark - qv::kRideShownMargin);
    if (m_figures.m_creepEnd == 0) m_figures.m_creepStart = 0;
  }
  if (Rising()) m_armed = true;
  if (m_armed && Fwd(m_j) > Fwd(m_peak) && Fwd(m_j) > Fwd(JerkAhead() / 10)) {
    m_peak = m_j;
    m_peakIndex = m_t;
  }
  if (m_peakIndex != 0 && Falling() && m_figures.m_creepEnd != m_peakIndex) {
    m_figures.m_creepEnd = WrapU16(m_peakIndex);
    m_stopPeak = 0;
    m_stopPeakIndex = 0;
    m_figures.m_stop = 0;
  }
  if (m_figures.m_creepEnd == 0 || m_figures.m_stop != 0) return;
  if (Fwd(m_j) > Fwd(m_stopPeak)) {
    m_stopPeak = m_j;
    m_stopPeakIndex = m_t;
  }
  if (m_stopPeakIndex != 0 && Falling()) {
    m_figures.m_stop = WrapU16(m_stopPeakIndex);
    m_figures.m_stopJerkPeak = WrapU16(m_stopPeakIndex);
    m_figures.m_stopMark = WrapU16(m_stopPeakIndex + qv::kRideShownMargin);
  }
}

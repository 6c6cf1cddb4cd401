// The figures of one evaluated ride: durations, peaks, velocities, phase indices, integration
// divisors and the vibration figures of the three axes. The evaluation fills them; the results
// record holds them and gives them their byte form.
#pragma once

#include <array>
#include <cstdint>

// The vibration figures of one axis over the constant-speed phase, in raw counts.
struct VIBRESULTDEF {
  std::int32_t cycleCount = 0;
  std::int16_t maxPeakToPeak = 0;
  std::int32_t maxPeakToPeakMinIndex = 0;
  std::int32_t maxPeakToPeakMaxIndex = 0;
  std::int16_t maxZeroToPeak = 0;
  std::int32_t maxZeroToPeakIndex = 0;
  std::int16_t a95 = 0;

  bool operator==(const VIBRESULTDEF&) const = default;
};

struct RideFigures {
  enum Axis { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

  std::uint16_t m_constantSpeedDuration = 0;  // samples
  std::uint16_t m_creepDuration = 0;          // samples
  std::uint16_t m_rideDuration = 0;           // samples
  std::int32_t m_accelerationPeak = 0;        // raw counts, smoothed
  std::int32_t m_decelerationPeak = 0;        // raw counts, smoothed
  std::int32_t m_startJerk = 0;               // raw jerk
  std::int32_t m_stopJerk = 0;                // raw jerk
  std::int32_t m_maxVelocity = 0;             // raw velocity times the velocity divisor
  std::int32_t m_creepVelocity = 0;           // raw velocity times the velocity divisor
  std::uint16_t m_samplesEvaluated = 0;
  std::uint8_t m_direction = 0;  // 0 not found, 1 or 2
  std::uint16_t m_rideStart = 0;
  std::uint16_t m_firstJerkPeak = 0;
  std::uint16_t m_accelerationEnd = 0;
  std::uint16_t m_constantSpeedStart = 0;
  std::uint16_t m_constantSpeedEnd = 0;
  std::uint16_t m_decelerationStart = 0;
  std::uint16_t m_decelerationEnd = 0;
  std::uint16_t m_creepStart = 0;
  std::uint16_t m_stopJerkPeak = 0;
  std::uint16_t m_creepEnd = 0;
  std::uint16_t m_stop = 0;
  std::uint16_t m_stopMark = 0;  // end of the displayed range
  std::uint16_t m_velocityDivisor = 0;
  std::uint16_t m_distanceDivisor = 0;
  std::array<VIBRESULTDEF, 3> m_vibration{};  // X, Y, Z

  bool operator==(const RideFigures&) const = default;
};

// Vibration figures of one acceleration axis over a window of samples: cycles between sign
// changes, their peak-to-peak values, the largest 0-to-peak value and the 95 % value A95.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "measdata/RideFigures.h"

// What FindCyclePeaks finds; indices relative to the samples passed, values unsaturated.
struct CyclePeaks {
  std::int32_t cycleCount = 0;
  std::int32_t maxPeakToPeak = 0;
  std::int32_t maxPeakToPeakMinIndex = 0;
  std::int32_t maxPeakToPeakMaxIndex = 0;
  std::int32_t maxZeroToPeak = 0;
  std::int32_t maxZeroToPeakIndex = 0;
};

// Cycles over the first `count` samples. A sign change between the last of them and the sample
// after it counts when `samples` holds that sample. `list` receives the peak-to-peak value of
// every cycle above 0.001 and above `threshold`.
CyclePeaks FindCyclePeaks(std::span<const std::int16_t> samples, int count, std::vector<std::int32_t>& list,
                          double threshold);

// The value at `rank` (0-based) once the values are sorted by magnitude, smallest first, equal
// magnitudes keeping their order; 0 when the rank lies outside the values.
std::int32_t PercentileValue(std::span<const std::int32_t> values, int rank);

// The figures of one axis over samples [first, end); the sample at `end` must exist.
VIBRESULTDEF AxisVibrationFigures(std::span<const std::int16_t> samples, int first, int end);

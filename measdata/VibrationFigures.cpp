// Cycle search and A95 of one axis's vibration over the constant-speed window.
#include "measdata/VibrationFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A sign change from sample l to the next one (their product is negative).
bool IsCrossing(std::span<const std::int16_t> s, int l) {
  const auto next = static_cast<std::size_t>(l) + 1;
  if (next >= s.size()) return false;
  return (s[l] < 0 && s[next] > 0) || (s[l] > 0 && s[next] < 0);
}

// The first three crossings from `from` on; false when the data ends before the third.
bool FindThreeCrossings(std::span<const std::int16_t> s, int count, int from, int (&crossings)[3]) {
  int found = 0;
  for (int l = from; found < 3; ++l) {
    if (l >= count) return false;
    if (IsCrossing(s, l)) {
      crossings[found++] = l;
    } else if (l > count - 3) {
      return false;
    }
  }
  return true;
}

struct Cycle {
  std::int32_t peakToPeak = 0;
  int minIndex = 0;
  int maxIndex = 0;
};

// Maximum and minimum over [first, last], each at its first occurrence.
Cycle MeasureCycle(std::span<const std::int16_t> s, int first, int last) {
  Cycle cycle{0, first, first};
  for (int l = first + 1; l <= last; ++l) {
    if (s[l] > s[cycle.maxIndex]) cycle.maxIndex = l;
    if (s[l] < s[cycle.minIndex]) cycle.minIndex = l;
  }
  cycle.peakToPeak = std::int32_t{s[cycle.maxIndex]} - s[cycle.minIndex];
  return cycle;
}

std::int16_t Saturate16(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                             std::numeric_limits<std::int16_t>::max()));
}

}  // namespace

CyclePeaks FindCyclePeaks(std::span<const std::int16_t> samples, int count, std::vector<std::int32_t>& list,
                          double threshold) {
  CyclePeaks peaks;
  count = std::clamp(count, 0, static_cast<int>(samples.size()));
  for (int l = 0; l <= count - 2; ++l) {
    const std::int32_t magnitude = std::abs(std::int32_t{samples[l]});
    if (magnitude > peaks.maxZeroToPeak) {
      peaks.maxZeroToPeak = magnitude;
      peaks.maxZeroToPeakIndex = l;
    }
  }
  // Each cycle runs over two half-waves and shares its second one with the next cycle. Once a
  // search finds fewer than three crossings, no later start can find three.
  int crossings[3];
  for (int n = 0; n < count - 1 && FindThreeCrossings(samples, count, n, crossings); n = crossings[1]) {
    const Cycle cycle = MeasureCycle(samples, crossings[0], crossings[2]);
    if (cycle.peakToPeak > 0.001 && cycle.peakToPeak > threshold) {
      list.push_back(cycle.peakToPeak);
      ++peaks.cycleCount;
    }
    if (cycle.peakToPeak > peaks.maxPeakToPeak) {
      peaks.maxPeakToPeak = cycle.peakToPeak;
      peaks.maxPeakToPeakMinIndex = cycle.minIndex;
      peaks.maxPeakToPeakMaxIndex = cycle.maxIndex;
    }
  }
  if (peaks.cycleCount < 3) {
    peaks.maxPeakToPeak = 0;
    peaks.maxPeakToPeakMinIndex = 0;
    peaks.maxPeakToPeakMaxIndex = 0;
  }
  return peaks;
}

std::int32_t PercentileValue(std::span<const std::int32_t> values, int rank) {
  if (rank < 0 || static_cast<std::size_t>(rank) >= values.size()) return 0;
  std::vector<std::int32_t> sorted(values.begin(), values.end());
  // A stable sort gives what passes of neighbour swaps give: equal magnitudes keep their order.
  std::stable_sort(sorted.begin(), sorted.end(), [](std::int32_t a, std::int32_t b) {
    return std::abs(std::int64_t{a}) < std::abs(std::int64_t{b});
  });
  return sorted[rank];
}

VIBRESULTDEF AxisVibrationFigures(std::span<const std::int16_t> samples, int first, int end) {
  if (first < 0 || end <= first || static_cast<std::size_t>(end) >= samples.size()) return {};
  std::vector<std::int32_t> list;
  const CyclePeaks peaks = FindCyclePeaks(samples.subspan(first), end - first, list, 0.0);
  VIBRESULTDEF figures;
  figures.cycleCount = peaks.cycleCount;
  figures.maxPeakToPeak = Saturate16(peaks.maxPeakToPeak);
  figures.maxPeakToPeakMinIndex = peaks.maxPeakToPeakMinIndex + first;
  figures.maxPeakToPeakMaxIndex = peaks.maxPeakToPeakMaxIndex + first;
  figures.maxZeroToPeak = Saturate16(peaks.maxZeroToPeak);
  figures.maxZeroToPeakIndex = peaks.maxZeroToPeakIndex + first;
  if (peaks.cycleCount >= 3) {
    const int rank = static_cast<int>(std::floor(0.95 * peaks.cycleCount)) - 1;
    figures.a95 = Saturate16(PercentileValue(list, rank));
  }
  return figures;
}

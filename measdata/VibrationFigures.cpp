// Cycle search and A95 of one axis's vibration over the constant-speed window.
#include "measdata/VibrationFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// A sign change from sample l to the next one (their product is negative); the caller keeps
// l + 1 inside the samples.
bool IsCrossing(std::span<const std::int16_t> s, int l) { return int{s[l]} * s[l + 1] < 0; }

// The samples l in [0, end) after which the sign changes, found without a branch per sample
// (on noisy signals the sign changes almost every sample, so a branch would mostly mispredict).
std::vector<int> FindCrossings(std::span<const std::int16_t> s, int end) {
  std::vector<int> crossings(static_cast<std::size_t>(std::max(end, 0)) + 1);
  std::size_t found = 0;
  for (int l = 0; l < end; ++l) {
    crossings[found] = l;
    found += IsCrossing(s, l) ? 1 : 0;
  }
  crossings.resize(found);
  return crossings;
}

// Largest and smallest sample over a stretch, each at its first occurrence.
struct Extremes {
  std::int16_t max = 0;
  int maxIndex = 0;
  std::int16_t min = 0;
  int minIndex = 0;

  static Extremes At(std::span<const std::int16_t> s, int l) { return {s[l], l, s[l], l}; }
  static Extremes Over(std::span<const std::int16_t> s, int first, int last) {
    Extremes extremes = At(s, first);
    for (int l = first + 1; l <= last; ++l) extremes.Add(s, l);
    return extremes;
  }
  void Add(std::span<const std::int16_t> s, int l) {
    const bool higher = s[l] > max;
    const bool lower = s[l] < min;
    max = higher ? s[l] : max;
    maxIndex = higher ? l : maxIndex;
    min = lower ? s[l] : min;
    minIndex = lower ? l : minIndex;
  }
  // This stretch followed by `later`, which starts where this one ends.
  Extremes Then(const Extremes& later) const {
    Extremes both = *this;
    if (later.max > max) both.max = later.max, both.maxIndex = later.maxIndex;
    if (later.min < min) both.min = later.min, both.minIndex = later.minIndex;
    return both;
  }
};

// A search for three crossings gives up at a sample without one beyond count - 3: the third
// crossing must lie before count - 1, or there with the second right before it.
bool ReachesThirdCrossing(int second, int third, int count) {
  return third <= count - 2 || (third == count - 1 && second == count - 2);
}

// Lists and counts a cycle above 0.001 and above the threshold; keeps the largest cycle.
void CountCycle(const Extremes& cycle, double threshold, std::vector<std::int32_t>& list, CyclePeaks& peaks) {
  const std::int32_t peakToPeak = std::int32_t{cycle.max} - cycle.min;
  if (peakToPeak > 0.001 && peakToPeak > threshold) {
    list.push_back(peakToPeak);
    ++peaks.cycleCount;
  }
  if (peakToPeak > peaks.maxPeakToPeak) {
    peaks.maxPeakToPeak = peakToPeak;
    peaks.maxPeakToPeakMinIndex = cycle.minIndex;
    peaks.maxPeakToPeakMaxIndex = cycle.maxIndex;
  }
}

void FindZeroToPeak(std::span<const std::int16_t> samples, int count, CyclePeaks& peaks) {
  for (int l = 0; l <= count - 2; ++l) {
    const std::int32_t magnitude = std::abs(std::int32_t{samples[l]});
    if (magnitude > peaks.maxZeroToPeak) {
      peaks.maxZeroToPeak = magnitude;
      peaks.maxZeroToPeakIndex = l;
    }
  }
}

std::uint32_t Magnitude(std::int32_t v) {
  return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
}

// The magnitude at `rank` in sorted order: counted when the magnitudes are small, as peak-to-peak
// values of 16-bit samples are, else selected.
std::uint32_t MagnitudeAtRank(std::vector<std::uint32_t> magnitudes, int rank) {
  const std::uint32_t largest = *std::max_element(magnitudes.begin(), magnitudes.end());
  if (largest > 0x1FFFF) {
    std::nth_element(magnitudes.begin(), magnitudes.begin() + rank, magnitudes.end());
    return magnitudes[rank];
  }
  std::vector<std::uint32_t> counts(largest + 1, 0);
  for (std::uint32_t m : magnitudes) ++counts[m];
  std::uint32_t below = 0;
  std::uint32_t m = 0;
  while (below + counts[m] <= static_cast<std::uint32_t>(rank)) below += counts[m++];
  return m;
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
  FindZeroToPeak(samples, count, peaks);
  // The last sample of the window crosses only toward a sample after the window.
  const int crossingsEnd = std::min(count, static_cast<int>(samples.size()) - 1);
  const std::vector<int> crossings = FindCrossings(samples, crossingsEnd);
  // A half-wave runs from one crossing to the next, both included; a cycle is two neighbouring
  // half-waves and shares its second one with the next cycle.
  Extremes previous;
  for (std::size_t k = 0; k + 1 < crossings.size(); ++k) {
    const Extremes wave = Extremes::Over(samples, crossings[k], crossings[k + 1]);
    if (k > 0 && ReachesThirdCrossing(crossings[k], crossings[k + 1], count)) {
      CountCycle(previous.Then(wave), threshold, list, peaks);
    }
    previous = wave;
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
  std::vector<std::uint32_t> magnitudes(values.size());
  std::transform(values.begin(), values.end(), magnitudes.begin(), Magnitude);
  const std::uint32_t wanted = MagnitudeAtRank(magnitudes, rank);
  // Sorting by magnitude keeps equal magnitudes in their order: the rank falls on one of them,
  // counted after all smaller ones.
  auto skip = rank - std::count_if(magnitudes.begin(), magnitudes.end(), [&](std::uint32_t m) { return m < wanted; });
  for (std::size_t k = 0; k < values.size(); ++k) {
    if (magnitudes[k] == wanted && skip-- == 0) return values[k];
  }
  return 0;
}

VIBRESULTDEF AxisVibrationFigures(std::span<const std::int16_t> samples, int first, int end) {
  if (first < 0 || end <= first || static_cast<std::size_t>(end) >= samples.size()) return {};
  std::vector<std::int32_t> list;
  list.reserve(static_cast<std::size_t>(end - first));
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

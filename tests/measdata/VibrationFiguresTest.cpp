// Vibration figures: cycle search, peak values, A95 rank and the window rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "measdata/VibrationFigures.h"

namespace {

// Even indices get +amplitude and odd ones -amplitude, so every neighbouring pair changes sign and
// every index except the last is a crossing.
std::vector<std::int16_t> Alternating(int count, std::int16_t amplitude) {
  std::vector<std::int16_t> s(count);
  for (int k = 0; k < count; ++k) s[k] = static_cast<std::int16_t>(k % 2 == 0 ? amplitude : -amplitude);
  return s;
}

TEST(FindCyclePeaks, WindowWithoutSignChangeStillHasItsZeroToPeak) {
  // No neighbouring pair has opposite signs, and zero never counts, so there is no cycle. The
  // zero-to-peak scan stops at count - 2, so it never reaches the 12.
  const std::vector<std::int16_t> s = {3, 9, 0, 4, -0, 12};
  std::vector<std::int32_t> list;
  const CyclePeaks peaks = FindCyclePeaks(s, 5, list, 0.0);
  EXPECT_EQ(peaks.cycleCount, 0);
  EXPECT_EQ(peaks.maxPeakToPeak, 0);
  EXPECT_EQ(peaks.maxZeroToPeak, 9);
  EXPECT_EQ(peaks.maxZeroToPeakIndex, 1);
  EXPECT_TRUE(list.empty());
}

TEST(FindCyclePeaks, AlternatingSamplesGiveOneCycleAtEachCrossing) {
  // Eight samples (plus the one after the window) hold crossings at 0..7; each cycle needs
  // three, so cycles start at 0..5.
  const std::vector<std::int16_t> s = Alternating(9, 5);
  std::vector<std::int32_t> list;
  const CyclePeaks peaks = FindCyclePeaks(s, 8, list, 0.0);
  EXPECT_EQ(peaks.cycleCount, 6);
  // Every cycle runs from 5 to -5. Ties keep the first cycle, so the maximum points at indices 0
  // and 1.
  EXPECT_EQ(list, std::vector<std::int32_t>(6, 10));
  EXPECT_EQ(peaks.maxPeakToPeak, 10);
  EXPECT_EQ(peaks.maxPeakToPeakMaxIndex, 0);
  EXPECT_EQ(peaks.maxPeakToPeakMinIndex, 1);
}

TEST(FindCyclePeaks, FewerThanThreeCyclesHaveNoMaximum) {
  // Crossings at 0, 2, 4 and 6; the search from 4 meets the end of the data at 8.
  const std::vector<std::int16_t> s = {1, -4, -4, 6, 6, -2, -2, 3, 3, 3, 3};
  std::vector<std::int32_t> list;
  const CyclePeaks peaks = FindCyclePeaks(s, 10, list, 0.0);
  EXPECT_EQ(peaks.cycleCount, 2);
  EXPECT_EQ(list, (std::vector<std::int32_t>{10, 10}));
  EXPECT_EQ(peaks.maxPeakToPeak, 0);
  EXPECT_EQ(peaks.maxPeakToPeakMinIndex, 0);
  EXPECT_EQ(peaks.maxPeakToPeakMaxIndex, 0);
}

TEST(FindCyclePeaks, LastSampleOfTheWindowIsNoZeroToPeak) {
  // With count 4 the zero-to-peak scan ends at index 2, so the -30 at index 3 is not seen.
  const std::vector<std::int16_t> s = {2, -3, 4, -30, 1};
  std::vector<std::int32_t> list;
  EXPECT_EQ(FindCyclePeaks(s, 4, list, 0.0).maxZeroToPeak, 4);
}

TEST(FindCyclePeaks, ThresholdFiltersTheListButNotTheMaximum) {
  const std::vector<std::int16_t> s = Alternating(9, 5);
  std::vector<std::int32_t> list;
  // A peak-to-peak value must be strictly above the threshold, and each cycle's 10 is not.
  const CyclePeaks peaks = FindCyclePeaks(s, 8, list, 10.0);
  EXPECT_EQ(peaks.cycleCount, 0);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(peaks.maxPeakToPeak, 0);  // fewer than three counted
}

TEST(PercentileValue, PicksTheRankAfterSortingByMagnitude) {
  const std::vector<std::int32_t> values = {7, -2, 5, -9, 3};
  struct Case {
    int rank;
    std::int32_t expected;
  } cases[] = {{0, -2}, {1, 3}, {2, 5}, {3, 7}, {4, -9}, {5, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(PercentileValue(values, c.rank), c.expected) << c.rank;
  // Equal magnitudes keep their order.
  EXPECT_EQ(PercentileValue(std::vector<std::int32_t>{4, -4, 1}, 1), 4);
  EXPECT_EQ(PercentileValue(std::vector<std::int32_t>{-4, 4, 1}, 1), -4);
}

// Cycles of growing height: a square wave whose half-waves step up by 2 counts.
std::vector<std::int16_t> GrowingCycles(int halfWaves) {
  std::vector<std::int16_t> s;
  for (int h = 0; h < halfWaves; ++h) {
    const auto height = static_cast<std::int16_t>(10 + 2 * h);
    s.push_back(static_cast<std::int16_t>(h % 2 == 0 ? height : -height));
  }
  // The trailing 0 is the sample after the window that AxisVibrationFigures requires. It makes no
  // crossing with the last half-wave.
  s.push_back(0);
  return s;
}

TEST(AxisVibrationFigures, A95IsTheRankOfNinetyFivePercent) {
  struct Case {
    int halfWaves;
    int cycles;
    int rank;
  } cases[] = {{23, 20, 18}, {6, 3, 1}, {43, 40, 37}};
  for (const Case& c : cases) {
    const std::vector<std::int16_t> s = GrowingCycles(c.halfWaves);
    // Cycle j spans half-waves j..j+2: its peak-to-peak value is height(j+1) + height(j+2).
    const VIBRESULTDEF v = AxisVibrationFigures(s, 0, c.halfWaves);
    EXPECT_EQ(v.cycleCount, c.cycles) << c.halfWaves;
    const int rankHeight = (10 + 2 * (c.rank + 1)) + (10 + 2 * (c.rank + 2));
    EXPECT_EQ(v.a95, rankHeight) << c.halfWaves;
    EXPECT_EQ(v.maxPeakToPeak, (10 + 2 * c.cycles) + (10 + 2 * (c.cycles + 1))) << c.halfWaves;
  }
}

TEST(AxisVibrationFigures, IndicesAreMeasurementIndicesAndLargeValuesSaturate) {
  std::vector<std::int16_t> s(100, 0);
  const int first = 40;
  // Cycles start at crossings 40, 41 and 42. 30000 - (-32768) = 62768, and the magnitude 32768,
  // both exceed the int16 range and are expected as 32767. Indices are counted from the start of
  // s.
  const std::int16_t wave[] = {30000, -32768, 30000, -30000, 30000, -5};
  for (int k = 0; k < 6; ++k) s[first + k] = wave[k];
  const VIBRESULTDEF v = AxisVibrationFigures(s, first, first + 6);
  EXPECT_EQ(v.cycleCount, 3);
  EXPECT_EQ(v.maxPeakToPeak, 32767);
  EXPECT_EQ(v.maxPeakToPeakMaxIndex, first);
  EXPECT_EQ(v.maxPeakToPeakMinIndex, first + 1);
  EXPECT_EQ(v.maxZeroToPeak, 32767);
  EXPECT_EQ(v.maxZeroToPeakIndex, first + 1);
  EXPECT_EQ(v.a95, 32767);
}

TEST(AxisVibrationFigures, RefusesAWindowWithoutTheSampleAfterIt) {
  const std::vector<std::int16_t> s = Alternating(10, 5);
  // The window is [first, last), and s must also hold index last. A size-10 signal therefore
  // refuses last = 10 but accepts 9, and an empty window is refused.
  EXPECT_EQ(AxisVibrationFigures(s, 2, 10), VIBRESULTDEF{});
  EXPECT_EQ(AxisVibrationFigures(s, 5, 5), VIBRESULTDEF{});
  EXPECT_NE(AxisVibrationFigures(s, 2, 9), VIBRESULTDEF{});
}

// The cycle search step by step as its rules read: from n find three crossings, giving up at a
// sample without one beyond count - 3 or past the last sample; the cycle runs from the first
// to the third; the next search starts at the second.
CyclePeaks StepByStep(const std::vector<std::int16_t>& s, int count, std::vector<std::int32_t>& list, double threshold) {
  // A crossing is a strict sign change between l and l + 1. Its bound is the signal size, not
  // count, so the sample after the window can close one.
  auto crossing = [&](int l) { return l + 1 < static_cast<int>(s.size()) && s[l] * s[l + 1] < 0; };
  CyclePeaks peaks;
  // The zero-to-peak maximum leaves out the window's last sample, and the strict > keeps the first
  // index on ties.
  for (int l = 0; l <= count - 2; ++l) {
    if (std::abs(s[l]) > peaks.maxZeroToPeak) peaks.maxZeroToPeak = std::abs(s[l]), peaks.maxZeroToPeakIndex = l;
  }
  int n = 0;
  while (n < count - 1) {
    int found[3];
    int k = 0;
    for (int l = n; k < 3 && l < count; ++l) {
      if (crossing(l)) {
        found[k++] = l;
      } else if (l > count - 3) {
        n = count;
        break;
      }
    }
    // The window ran out before three crossings were found, so the search retries from the next
    // sample.
    if (k < 3) {
      ++n;
      continue;
    }
    int maxIndex = found[0], minIndex = found[0];
    for (int l = found[0]; l <= found[2]; ++l) {
      if (s[l] > s[maxIndex]) maxIndex = l;
      if (s[l] < s[minIndex]) minIndex = l;
    }
    const int peakToPeak = s[maxIndex] - s[minIndex];
    // Only cycles above both 0.001 and the threshold are listed and counted, but every cycle may
    // set the maximum.
    if (peakToPeak > 0.001 && peakToPeak > threshold) list.push_back(peakToPeak), ++peaks.cycleCount;
    if (peakToPeak > peaks.maxPeakToPeak) {
      peaks.maxPeakToPeak = peakToPeak;
      peaks.maxPeakToPeakMinIndex = minIndex;
      peaks.maxPeakToPeakMaxIndex = maxIndex;
    }
    // The next search begins at the middle crossing, so consecutive cycles share two crossings.
    n = found[1];
  }
  if (peaks.cycleCount < 3) peaks.maxPeakToPeak = peaks.maxPeakToPeakMinIndex = peaks.maxPeakToPeakMaxIndex = 0;
  return peaks;
}

// Passes of neighbour swaps by magnitude, each one shorter, until the rank is in place.
std::int32_t BubblePasses(std::vector<std::int32_t> v, int rank) {
  const int count = static_cast<int>(v.size());
  // After p passes, the p largest magnitudes sit in order at the end, so count - rank passes fix
  // position rank. For {7, -2, 5, -9, 3} and rank 4, one pass moves -9 to the end.
  const int passes = count - std::min(count - 1, rank);
  for (int pass = 0; pass < passes; ++pass) {
    bool swapped = false;
    for (int j = 0; j + 1 < count - pass; ++j) {
      // A swap happens only on a strictly greater magnitude, so equal magnitudes keep their order,
      // and PercentileValue must match that.
      if (std::abs(v[j]) > std::abs(v[j + 1])) std::swap(v[j], v[j + 1]), swapped = true;
    }
    if (!swapped) break;
  }
  return v[rank];
}

bool operator==(const CyclePeaks& a, const CyclePeaks& b) {
  return a.cycleCount == b.cycleCount && a.maxPeakToPeak == b.maxPeakToPeak &&
         a.maxPeakToPeakMinIndex == b.maxPeakToPeakMinIndex && a.maxPeakToPeakMaxIndex == b.maxPeakToPeakMaxIndex &&
         a.maxZeroToPeak == b.maxZeroToPeak && a.maxZeroToPeakIndex == b.maxZeroToPeakIndex;
}

TEST(FindCyclePeaks, GivesWhatTheStepByStepSearchGivesOnRandomSignals) {
  std::uint32_t state = 12345;
  auto next = [&state](int range) {
    // Each call takes one linear congruential step and drops the low 8 bits before reducing to the
    // range.
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int trial = 0; trial < 3000; ++trial) {
    // Signals have 0 to 39 samples with values in [-spread, spread] and spread 1 to 6, so zeros
    // and ties are common.
    std::vector<std::int16_t> s(next(40));
    const int spread = 1 + next(6);
    for (auto& v : s) v = static_cast<std::int16_t>(next(2 * spread + 1) - spread);
    // count is the signal size or one less, so the sample after the window is sometimes present
    // and sometimes absent.
    const int count = std::max(0, static_cast<int>(s.size()) - next(2));
    const double threshold = next(2) == 0 ? 0.0 : 2.5;
    std::vector<std::int32_t> list, expectedList;
    const CyclePeaks peaks = FindCyclePeaks(s, count, list, threshold);
    const CyclePeaks expected = StepByStep(s, count, expectedList, threshold);
    ASSERT_TRUE(peaks == expected) << "trial " << trial;
    ASSERT_EQ(list, expectedList) << "trial " << trial;
    if (!list.empty()) {
      const int rank = next(static_cast<int>(list.size()));
      ASSERT_EQ(PercentileValue(list, rank), BubblePasses(list, rank)) << "trial " << trial;
    }
  }
}

TEST(PercentileValue, GivesWhatPassesOfNeighbourSwapsGiveWithSignsAndTies) {
  std::uint32_t state = 777;
  auto next = [&state](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>((state >> 8) % static_cast<std::uint32_t>(range));
  };
  for (int trial = 0; trial < 2000; ++trial) {
    // Small magnitudes, and magnitudes too large to count one by one.
    const std::int32_t scale = trial % 2 == 0 ? 1 : 300000;
    std::vector<std::int32_t> values(1 + next(30));
    // Values are whole multiples of scale from -4 to 4, so ties and opposite pairs such as 4 and
    // -4 come up often.
    for (auto& v : values) v = (next(9) - 4) * scale;
    const int rank = next(static_cast<int>(values.size()));
    ASSERT_EQ(PercentileValue(values, rank), BubblePasses(values, rank)) << "trial " << trial;
  }
  // The magnitude of INT32_MIN is larger than that of INT32_MAX, so INT32_MIN sorts last.
  EXPECT_EQ(PercentileValue(std::vector<std::int32_t>{INT32_MIN, 5, INT32_MAX}, 2), INT32_MIN);
}

}  // namespace

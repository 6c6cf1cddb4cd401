// Load and evaluation time of a measurement: the longest ride a recorder stores (65,535
// samples) and a typical two-speed ride (1,500 samples), thresholds included.
#include <benchmark/benchmark.h>

#include <vector>

#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/RideBuilder.h"

namespace {

std::vector<std::int16_t> TypicalRide() {
  qvtest::RideProfile p;
  p.creepSamples = 100;
  p.noise = 20;
  // BuildRide's samples are cut or padded with zero samples to exactly 1,500.
  std::vector<std::int16_t> z = qvtest::BuildRide(p).z;
  z.resize(1500, 0);
  return z;
}

void LoadAndEvaluate(benchmark::State& state, const std::vector<std::int16_t>& z) {
  // Texts and keyboard layouts are set up once, outside the timed loop.
  qv::LoadGermanUITexts(g_UIText);
  InitKeyboardLayouts();
  qvtest::TempFolder folder;
  const auto path = folder.Path() / "ride.tml";
  // SkipWithError makes the timed loop below run no iterations.
  if (!qvtest::RideMeasurement(z).WriteTo(path)) state.SkipWithError("cannot write the measurement");
  // One CTMLFile is reused, so each iteration loads over the previous load.
  CTMLFile file;
  for (auto _ : state) {
    const bool loaded = file.Load(path, kLoadAll);
    const bool found = file.Evaluate();
    benchmark::DoNotOptimize(loaded && found);
  }
  // The loop ignores the results, so the evaluation is checked once more after it.
  if (!file.Evaluate()) state.SkipWithError("the ride was not found");
  // Items per second counts samples: each iteration handles z.size() of them.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(z.size()));
  // The rate flag multiplies the value by the iterations and divides by the time, and kInvert
  // turns this into time per sample, for example 300 µs over 1,500 samples gives 0.2 µs.
  state.counters["per_sample"] = benchmark::Counter(static_cast<double>(z.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void Evaluate65535(benchmark::State& state) { LoadAndEvaluate(state, qvtest::LongestRide()); }
void Evaluate1500(benchmark::State& state) { LoadAndEvaluate(state, TypicalRide()); }

// The threshold recomputation alone, which every evaluation runs first.
void ComputeThresholds(benchmark::State& state) {
  CTMLItemParameters parameters;
  parameters.SetDefaults();
  // The defaults are set once, so each iteration recomputes from the same parameters.
  for (auto _ : state) benchmark::DoNotOptimize(parameters.ComputeThresholds(true));
}

}  // namespace

BENCHMARK(Evaluate65535)->Unit(benchmark::kMicrosecond);
BENCHMARK(Evaluate1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(ComputeThresholds)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();

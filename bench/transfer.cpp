// Copying the recorder's measurement folder of 20 rides (20 to 58 s each, 25-50 KB) over the
// simulated 230400-baud line on the virtual clock. The iteration time is the line's virtual
// time; `line_fraction` is the payload rate as a fraction of the line's 23,040 bytes per
// second. The recorder answers each chunk in one reply block.
#include <benchmark/benchmark.h>


#include "base/Numbers.h"
#include "recorder/QVDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/RideBuilder.h"
#include "tests/support/recorder/RecorderRig.h"

namespace {

constexpr int kRides = 20;
constexpr double kLineBytesPerSecond = 23040.0;

std::vector<qvtest::Bytes> RideFiles() {
  std::vector<qvtest::Bytes> files;
  for (int ride = 0; ride < kRides; ++ride) {
    qvtest::RideProfile profile;
    profile.constantSamples = 1000 + 100 * ride;
    profile.noise = 20;
    profile.seed = static_cast<std::uint32_t>(ride + 1);
    files.push_back(qvtest::RideMeasurement(qvtest::BuildRide(profile).z).Data());
  }
  return files;
}

void CopyMeasurementFolder(benchmark::State& state) {
  const std::vector<qvtest::Bytes> rides = RideFiles();
  std::size_t payload = 0;
  for (const qvtest::Bytes& ride : rides) payload += ride.size();
  double virtualSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    qvtest::RecorderRig rig;
    rig.recorder.replyBlockSize = 255;
    for (int ride = 0; ride < kRides; ++ride) {
      rig.recorder.Files().AddFile("M0000000/M" + qv::FormatPadded(ride + 1, 7) + ".TML", rides[static_cast<std::size_t>(ride)]);
    }
    qvtest::TempFolder local;
    CQVDevice device{rig.Library()};
    const std::uint64_t start = rig.clock.NowMicroseconds();
    state.ResumeTiming();
    const bool copied = device.ReadMeasurements(local.Path(), CQVDevice::kMeasurementFolder, nullptr);
    state.PauseTiming();
    if (!copied || device.m_copiedFiles.size() != rides.size()) state.SkipWithError("the copy failed");
    const double seconds = static_cast<double>(rig.clock.NowMicroseconds() - start) / 1e6;
    state.SetIterationTime(seconds);
    virtualSeconds += seconds;
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["payload_bytes"] = static_cast<double>(payload);
  state.counters["payload_Bps"] = static_cast<double>(payload) * iterations / virtualSeconds;
  state.counters["line_fraction"] = static_cast<double>(payload) * iterations / virtualSeconds / kLineBytesPerSecond;
}

}  // namespace

BENCHMARK(CopyMeasurementFolder)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

BENCHMARK_MAIN();

// Transfers over the simulated 230400-baud line on the virtual clock, in both directions. The
// iteration time is the line's virtual time; `line_fraction` is the payload rate as a fraction
// of the line's 23,040 bytes per second.
// Down: the recorder's measurement folder of 20 rides (20 to 58 s each, 25-50 KB); the recorder
// answers each chunk in one reply block.
// Up: the display images of one language folder and its index file, through the update run's
// upload engine; the rate counts the time the images add to a run that has nothing to upload.
#include <benchmark/benchmark.h>


#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "recorder/DeviceImages.h"
#include "recorder/QVDevice.h"
#include "tools/DisplayImageInstaller.h"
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
      rig.recorder.Files().AddFile(qv::Utf16ToUtf8(CQVDevice::kMeasurementFolder) + "/M" + qv::FormatPadded(ride + 1, 7) + ".TML",
                                   rides[static_cast<std::size_t>(ride)]);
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

// A data root with the display images the build drew, as the program installs them.
class InstalledDataRoot {
 public:
  InstalledDataRoot() : m_previous(g_DataRoot) {
    g_DataRoot = m_folder.Path();
    m_ready = InstallDisplayImages(m_folder.Path()) && std::filesystem::create_directories(qv::UserDefinitionFolder());
  }
  ~InstalledDataRoot() { g_DataRoot = m_previous; }
  InstalledDataRoot(const InstalledDataRoot&) = delete;
  InstalledDataRoot& operator=(const InstalledDataRoot&) = delete;
  bool Ready() const { return m_ready; }

 private:
  qvtest::TempFolder m_folder;
  std::filesystem::path m_previous;
  bool m_ready = false;
};

// The virtual seconds of one upload run against a recorder at firmware 1.42 that holds every
// index file, after the run's listings; with `language` >= 0 every image file of that local
// language folder is queued first. -1 when the run fails.
double UploadRunSeconds(int language, std::size_t& payload) {
  qvtest::RecorderRig rig;
  CQVDevice device{rig.Library()};
  device.m_intern.m_imageVersions.assign(kImageVersionRows.begin(), kImageVersionRows.end());
  device.m_intern.m_imagesInUse = kDeviceImageCount;
  if (!device.UpdateImageLists(nullptr)) return -1;
  payload = 0;
  if (language >= 0) {
    for (const auto& entry : std::filesystem::directory_iterator(qv::LanguageImageFolder(language))) {
      if (entry.path().filename().string().starts_with("index")) continue;
      const int size = static_cast<int>(entry.file_size());
      device.AddLanguageUploadFile(language, entry.path(), size);
      payload += static_cast<std::size_t>(size);
    }
    payload += 16 * kDeviceImageCount;  // the language's index file goes up with them
  }
  const std::uint64_t start = rig.clock.NowMicroseconds();
  if (!DoFileUpload(device, nullptr)) return -1;
  return static_cast<double>(rig.clock.NowMicroseconds() - start) / 1e6;
}

void UploadLanguageImages(benchmark::State& state) {
  qv::LoadGermanUITexts(g_UIText);
  const InstalledDataRoot root;
  std::size_t payload = 0;
  const double idleSeconds = UploadRunSeconds(-1, payload);
  if (!root.Ready() || idleSeconds < 0) {
    state.SkipWithError("no data root or no upload");
    return;
  }
  double runSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const double seconds = UploadRunSeconds(0, payload);
    if (seconds < 0) state.SkipWithError("the upload failed");
    state.SetIterationTime(seconds);
    runSeconds += seconds;
    state.ResumeTiming();
  }
  const double iterations = static_cast<double>(state.iterations());
  const double imageSeconds = runSeconds / iterations - idleSeconds;
  state.counters["payload_bytes"] = static_cast<double>(payload);
  state.counters["idle_run_s"] = idleSeconds;
  state.counters["payload_Bps"] = static_cast<double>(payload) / imageSeconds;
  state.counters["line_fraction"] = static_cast<double>(payload) / imageSeconds / kLineBytesPerSecond;
}

}  // namespace

BENCHMARK(CopyMeasurementFolder)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);
BENCHMARK(UploadLanguageImages)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

BENCHMARK_MAIN();

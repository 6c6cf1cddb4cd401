// The measurements page over a store of 5,000 saved measurements of mixed lengths (most a few
// thousand samples, some up to 65,535). The file side: loading every file with the saved list's
// mask 0x180A and titling it, with one CTMLFile reused or a new one per file, and opening one
// 65,535-sample ride (load everything, evaluate). The page itself: FillSavedList, and the double
// click that opens the longest ride until the main chart has painted it. The store is built
// once, in a temporary folder under TMPDIR, and read from the page cache.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>
#include <memory>
#include <string>
#include <vector>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/pages/DlgQVMeas.h"
#include "bench/OffscreenMain.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/Random.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/RideBuilder.h"

namespace {

constexpr int kStoreSize = 5000;
constexpr std::size_t kLongest = 65535;

// Most rides last a minute or two; a few run to the longest a recorder stores.
std::size_t RideLength(qvtest::Random& random) {
  const std::size_t kind = random.Below(20);
  if (kind < 16) return static_cast<std::size_t>(random.Between(1000, 5000));
  if (kind < 19) return static_cast<std::size_t>(random.Between(5000, 20000));
  return static_cast<std::size_t>(random.Between(20000, static_cast<int>(kLongest)));
}

// A store as the page leaves it: each file transferred and saved back with the name of the
// active limit-value set.
class Store {
 public:
  Store() {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
    const std::vector<std::int16_t> ride = qvtest::LongestRide();
    qvtest::Random random(15);
    CTMLFile file;
    for (int i = 0; i < kStoreSize; ++i) {
      const std::size_t length = i == 0 ? kLongest : RideLength(random);
      std::string name = "M";
      name += qv::FormatPadded(i, 7);
      name += ".TML";
      const auto path = m_folder.Path() / name;
      const std::vector<std::int16_t> z(ride.begin(), ride.begin() + static_cast<std::ptrdiff_t>(length));
      if (!qvtest::RideMeasurement(z).WriteTo(path) || !file.Load(path, kLoadAll)) continue;
      file.m_parameters.SetActiveLimitSetName(u"Seilaufzug, zwei Geschwindigkeiten");
      if (file.Save()) m_bytes += std::filesystem::file_size(path);
    }
    m_files = qv::ListFilesWithExtension(m_folder.Path(), ".tml").value_or(std::vector<std::filesystem::path>{});
  }

  const std::vector<std::filesystem::path>& Files() const { return m_files; }
  const std::filesystem::path& LongestRide() const { return m_files.front(); }
  std::uintmax_t Bytes() const { return m_bytes; }

 private:
  qvtest::TempFolder m_folder;
  std::vector<std::filesystem::path> m_files;
  std::uintmax_t m_bytes = 0;
};

const Store& TheStore() {
  static const Store store;
  return store;
}

void Report(benchmark::State& state, const Store& store, std::size_t listed) {
  if (listed != store.Files().size() || store.Files().size() != kStoreSize) state.SkipWithError("a file did not load");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(store.Files().size()));
  state.counters["store_MB"] = static_cast<double>(store.Bytes()) / 1e6;
}

// One measurement object for the whole list.
void SavedListReused(benchmark::State& state) {
  const Store& store = TheStore();
  std::size_t listed = 0;
  CTMLFile file;
  for (auto _ : state) {
    listed = 0;
    for (const auto& path : store.Files()) {
      if (!file.Load(path, kLoadSavedList)) continue;
      benchmark::DoNotOptimize(file.GetTitle());
      ++listed;
    }
  }
  Report(state, store, listed);
}

// A new measurement object for every file.
void SavedListFreshObjects(benchmark::State& state) {
  const Store& store = TheStore();
  std::size_t listed = 0;
  for (auto _ : state) {
    listed = 0;
    for (const auto& path : store.Files()) {
      auto file = std::make_unique<CTMLFile>();
      if (!file->Load(path, kLoadSavedList)) continue;
      benchmark::DoNotOptimize(file->GetTitle());
      ++listed;
    }
  }
  Report(state, store, listed);
}

// Opening the longest ride: everything loaded, then evaluated.
void OpenLongestRide(benchmark::State& state) {
  const Store& store = TheStore();
  CTMLFile file;
  for (auto _ : state) {
    const bool loaded = file.Load(store.LongestRide(), kLoadAll);
    benchmark::DoNotOptimize(loaded && file.Evaluate());
  }
  if (file.m_zAcceleration.SampleCount() != kLongest || !file.Evaluate()) state.SkipWithError("the ride was not found");
}

// The page in a window beside a main chart of a maximised main dialog's size, on the store.
struct PageWithChart {
  PageWithChart() {
    g_MeasFolder = TheStore().Files().front().parent_path();
    page = new CDlgQVMeas(&window);
    chart = new CChartContainer(std::u16string(), &window);
    chart->setGeometry(page->width(), 0, 1300, 1000);
    window.resize(page->width() + 1300, 1000);
    page->SetMeasurement(&measurement);
    page->SetMainChart(chart);
    window.show();
    QApplication::processEvents();
  }
  QListWidget& SavedList() const { return *page->findChild<QListWidget*>(QStringLiteral("IDC_1048")); }

  QWidget window;
  CTMLFile measurement;
  CDlgQVMeas* page = nullptr;
  CChartContainer* chart = nullptr;
};

void PageFillSavedList(benchmark::State& state) {
  const Store& store = TheStore();
  PageWithChart rig;
  for (auto _ : state) benchmark::DoNotOptimize(rig.page->FillSavedList());
  Report(state, store, static_cast<std::size_t>(rig.SavedList().count()));
}

// The double click on the longest ride's entry: load, evaluate, six curves into the main chart,
// and the chart's paint.
void PageOpenLongestRide(benchmark::State& state) {
  PageWithChart rig;
  rig.page->FillSavedList();
  QListWidgetItem* entry = nullptr;
  for (int row = 0; row < rig.SavedList().count() && entry == nullptr; ++row) {
    rig.SavedList().setCurrentRow(row);
    emit rig.SavedList().itemDoubleClicked(rig.SavedList().currentItem());
    if (rig.measurement.m_path == TheStore().LongestRide()) entry = rig.SavedList().currentItem();
  }
  if (entry == nullptr) return state.SkipWithError("the longest ride is not listed");
  for (auto _ : state) {
    emit rig.SavedList().itemDoubleClicked(entry);
    rig.chart->repaint();
  }
  if (rig.measurement.m_zAcceleration.SampleCount() != kLongest || rig.chart->m_charts.size() != 6)
    state.SkipWithError("the ride was not shown");
}

}  // namespace

BENCHMARK(SavedListReused)->Unit(benchmark::kMillisecond);
BENCHMARK(SavedListFreshObjects)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenLongestRide)->Unit(benchmark::kMillisecond);
BENCHMARK(PageFillSavedList)->Unit(benchmark::kMillisecond);
BENCHMARK(PageOpenLongestRide)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv); }

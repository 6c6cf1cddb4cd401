// CreateDeviceImages for all 15 languages over an installed data root: 2790 image slots and
// 1635 files saved (key glyphs, blank user tiles and index files).
//  Restart:    the files are there from an earlier start and unchanged (the program's usual start).
//  FirstStart: a fresh data root each time, so all 1635 files are written.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "recorder/DeviceImages.h"
#include "tests/support/TempFolder.h"
#include "tools/DisplayImageInstaller.h"

namespace {

// A data root with the built images installed; false (and the benchmark skipped) when not.
bool PrepareDataRoot(benchmark::State& state, const qvtest::TempFolder& root) {
  g_DataRoot = root.Path();
  if (InstallDisplayImages(root.Path())) return true;
  state.SkipWithError("the built display images could not be installed");
  return false;
}

void Restart(benchmark::State& state) {
  InitKeyboardLayouts();
  qv::LoadGermanUITexts(g_UIText);
  qvtest::TempFolder root;
  auto intern = std::make_unique<CQVInternStruct>();
  if (!PrepareDataRoot(state, root) || !CreateDeviceImages(*intern, nullptr)) return;
  for (auto _ : state) {
    if (!CreateDeviceImages(*intern, nullptr)) state.SkipWithError("CreateDeviceImages failed");
  }
}

void FirstStart(benchmark::State& state) {
  InitKeyboardLayouts();
  qv::LoadGermanUITexts(g_UIText);
  auto intern = std::make_unique<CQVInternStruct>();
  // Every root stays until the end: removing one in between would slow the next file creations.
  std::vector<std::unique_ptr<qvtest::TempFolder>> roots;
  for (auto _ : state) {
    state.PauseTiming();
    roots.push_back(std::make_unique<qvtest::TempFolder>());
    const bool prepared = PrepareDataRoot(state, *roots.back());
    state.ResumeTiming();
    if (!prepared) break;
    if (!CreateDeviceImages(*intern, nullptr)) state.SkipWithError("CreateDeviceImages failed");
  }
}

}  // namespace

// FirstStart runs first: the removal of Restart's data root would otherwise precede it, and
// ext4 without a journal passes over recently deleted inodes on every file it creates.
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Restart)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

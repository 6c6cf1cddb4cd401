// The program's start as a user waits for it: from the application object's start (data folders,
// profile, language container, texts) to the main dialog shown, display images included, on the
// offscreen platform with temporary XDG homes.
//  Restart:    the data root holds the files an earlier start made (the program's usual start).
//  FirstStart: a data root with only the installed display images, so every key glyph, blank
//              user tile and index file is made and written.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

#include "app/QuorvantrixApp.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tools/DisplayImageInstaller.h"

namespace {

using Clock = std::chrono::steady_clock;

// XDG homes inside `home`, with the display images the build drew in the data root.
bool PrepareHome(benchmark::State& state, const qvtest::TempFolder& home) {
  qputenv("XDG_DATA_HOME", QByteArray((home.Path() / "data").c_str()));
  qputenv("XDG_CONFIG_HOME", QByteArray((home.Path() / "config").c_str()));
  if (InstallDisplayImages(home.Path() / "data" / "Quorvantrix")) return true;
  state.SkipWithError("the built display images could not be installed");
  return false;
}

// One start; the time until the dialog shows, or a negative time when it did not.
double SecondsUntilShown() {
  qvtest::RecorderRig recorder;
  qvtest::ScriptedPrompt prompt;
  Clock::time_point shown{};
  QTimer closer;
  closer.setSingleShot(true);
  QObject::connect(&closer, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr || !dialog->isVisible()) return closer.start();
    shown = Clock::now();
    dialog->close();
  });
  closer.start(0);
  const Clock::time_point start = Clock::now();
  CQuorvantrixApp app(QV_PROGRAM_FOLDER, recorder.Library());
  if (app.Run() != 0 || !prompt.Asked().empty() || shown == Clock::time_point{}) return -1.0;
  return std::chrono::duration<double>(shown - start).count();
}

void Measure(benchmark::State& state, double seconds) {
  if (seconds < 0.0) {
    state.SkipWithError("the main dialog did not show");
    return;
  }
  state.SetIterationTime(seconds);
}

void Restart(benchmark::State& state) {
  qvtest::TempFolder home;
  if (!PrepareHome(state, home) || SecondsUntilShown() < 0.0) return;
  for (auto _ : state) Measure(state, SecondsUntilShown());
}

void FirstStart(benchmark::State& state) {
  // Every home stays until the end: removing one in between would slow the next file creations.
  std::vector<std::unique_ptr<qvtest::TempFolder>> homes;
  for (auto _ : state) {
    homes.push_back(std::make_unique<qvtest::TempFolder>());
    if (!PrepareHome(state, *homes.back())) break;
    Measure(state, SecondsUntilShown());
  }
}

}  // namespace

// FirstStart runs first, for the reason bench/images gives.
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(Restart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

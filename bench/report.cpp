// The cost of one ride report. The reporting runtime alone: reading the report project, a whole
// job from its first definition to the laid-out page waiting for the preview, and writing the
// page as a PDF. The report button of the report page over a 65,535-sample ride: the program's
// variables, fields and chart picture and the runtime's layout up to the page handed to the
// preview, and that page written as a PDF.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/pages/DlgQVReport.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/measdata/RideBuilder.h"

#include "platform/ReportProject.h"
#include "platform/ReportRender.h"
#include "platform/Resources.h"
#include "tests/support/CapturedReportPreview.h"
#include "tests/support/ReportSample.h"
#include "tests/support/TempFolder.h"

namespace {

void ParseProject(benchmark::State& state) {
  const auto bytes = platform::Resources::LoadData(322, "REPORT");
  if (!bytes) state.SkipWithError("no report project");
  for (auto _ : state) benchmark::DoNotOptimize(platform::ParseReportProject(*bytes));
}

void LayOutPage(benchmark::State& state) {
  qvtest::TempFolder folder;
  const auto project = folder.Path() / "quorvantrix.lst";
  if (!qvtest::WriteReportProject(project)) state.SkipWithError("cannot write the project");
  const qvtest::ReportSample sample;
  for (auto _ : state) {
    qvtest::CapturedReportPreview preview;
    if (!qvtest::RunSampleJob(sample, project) || preview.Documents().size() != 1) state.SkipWithError("the job failed");
    benchmark::DoNotOptimize(preview.Documents().front().pages.size());
  }
}

void WritePdf(benchmark::State& state) {
  qvtest::TempFolder folder;
  const auto project = folder.Path() / "quorvantrix.lst";
  qvtest::CapturedReportPreview preview;
  if (!qvtest::WriteReportProject(project) || !qvtest::RunSampleJob(qvtest::ReportSample(), project)) state.SkipWithError("the job failed");
  const platform::ReportDocument& document = preview.Documents().front();
  for (auto _ : state) {
    if (!platform::WriteReportPdf(document, folder.Path() / "report.pdf")) state.SkipWithError("cannot write the PDF");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder.Path() / "report.pdf"));
}

// The report page over the longest ride, its main chart showing it, as the main dialog leaves them.
struct LongRideReport {
  qvtest::TempFolder folder;
  CTMLFile file;
  CChartContainer chart;
  CDlgQVReport page;
  QPushButton* button = nullptr;

  bool Prepare() {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
    qputenv("XDG_DATA_HOME", QByteArray(folder.Path().c_str()));  // the project file's folder
    const auto path = folder.Path() / "ride.tml";
    if (!qvtest::RideMeasurement(qvtest::LongestRide()).WriteTo(path) || !file.Load(path, kLoadAll) || !file.Evaluate()) return false;
    if (!CChartContainer::ShowMeasurement(chart, file)) return false;
    page.SetMeasurement(&file);
    page.SetMainChart(&chart);
    page.ShowResults(true);
    button = page.findChild<QPushButton*>(QStringLiteral("IDC_1066"));
    return button != nullptr;
  }
};

void ReportButtonToPage(benchmark::State& state) {
  LongRideReport report;
  if (!report.Prepare()) state.SkipWithError("the ride cannot be prepared");
  for (auto _ : state) {
    qvtest::CapturedReportPreview preview;
    report.button->click();
    if (preview.Documents().size() != 1) state.SkipWithError("the job failed");
  }
}

void ReportButtonToPdf(benchmark::State& state) {
  LongRideReport report;
  if (!report.Prepare()) state.SkipWithError("the ride cannot be prepared");
  const auto pdf = report.folder.Path() / "report.pdf";
  for (auto _ : state) {
    qvtest::CapturedReportPreview preview;
    report.button->click();
    if (preview.Documents().size() != 1 || !platform::WriteReportPdf(preview.Documents().front(), pdf)) state.SkipWithError("the job failed");
  }
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(pdf));
}

}  // namespace

BENCHMARK(ParseProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayOutPage)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePdf)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportButtonToPage)->Unit(benchmark::kMillisecond);
BENCHMARK(ReportButtonToPdf)->Unit(benchmark::kMillisecond);

// The report page is a widget: an application of the offscreen platform unless one is chosen.
int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The reporting runtime's cost of one ride report: reading the report project, a whole job
// from its first definition to the laid-out page waiting for the preview, and writing the page
// as a PDF. The job's own work (evaluating the ride, rendering the chart picture) is not here.
#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK(ParseProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayOutPage)->Unit(benchmark::kMillisecond);
BENCHMARK(WritePdf)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

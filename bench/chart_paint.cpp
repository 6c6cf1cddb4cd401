// Full repaints of the chart into a 1920x1080 image: six noisy 65,535-point curves, and one curve
// zoomed in to a few hundred points; and the six curves side by side with QCustomPlot.
#include <benchmark/benchmark.h>
#include <qcustomplot.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <vector>

#include "ChartCtrlLib/ChartContainer.h"
#include "bench/OffscreenMain.h"

namespace {

std::vector<PointT<double>> NoisyCurve(int n, double phase) {
  std::vector<PointT<double>> points(static_cast<std::size_t>(n));
  std::uint32_t state = 12345u + static_cast<std::uint32_t>(phase * 1000);
  for (int i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    const double noise = static_cast<double>(state >> 8) / double(1u << 24) - 0.5;
    points[static_cast<std::size_t>(i)] = {i / 500.0, 3 * std::sin(i / 3000.0 + phase) + noise};
  }
  return points;
}

const std::uint32_t kColours[] = {0xFFFF0000u, 0xFF008000u, 0xFF0000FFu,
                                  0xFF800080u, 0xFF008080u, 0xFF804000u};

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kCurves = 6;
constexpr int kPoints = 65535;

void PaintChart(CChartContainer& chart, QImage& image) {
  QPainter graphics(&image);
  chart.RenderChart(graphics, image.width(), image.height());
}

void Paint(benchmark::State& state, CChartContainer& chart) {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  PaintChart(chart, image);  // the first paint only: fonts loaded, buffers grown
  for (auto _ : state) {
    PaintChart(chart, image);
    benchmark::DoNotOptimize(image.bits());
  }
}

// The main chart showing a full ride: six channels of 65,535 samples with the chart's 2-pixel pens.
void AddSixRides(CChartContainer& chart) {
  chart.resize(kWidth, kHeight);
  for (int c = 0; c < kCurves; ++c)
    chart.AddChart(NoisyCurve(kPoints, c), 0, 2.0f, 0.0f, kColours[c], false, {});
  chart.m_yMin = -4;
  chart.m_yMax = 4;
}

// QCustomPlot's graphs of the same six curves at its fastest: antialiased 1-pixel pens, which it
// strokes as cosmetic lines, and its adaptive sampling of dense data.
void AddSixRides(QCustomPlot& plot) {
  for (int c = 0; c < kCurves; ++c) {
    QVector<double> keys;
    QVector<double> values;
    for (const PointT<double>& p : NoisyCurve(kPoints, c)) {
      keys.push_back(p.x);
      values.push_back(p.y);
    }
    QCPGraph* graph = plot.addGraph();
    graph->setData(keys, values, true);
    graph->setPen(QPen(QColor::fromRgba(kColours[c]), 1.0));
    graph->setAntialiased(true);
    graph->setAdaptiveSampling(true);
  }
  plot.xAxis->setRange(0.0, (kPoints - 1) / 500.0);
  plot.yAxis->setRange(-4, 4);
}

void PaintQCustomPlot(QCustomPlot& plot, QImage& image) {
  QCPPainter painter(&image);
  plot.toPainter(&painter, image.width(), image.height());
}

void BM_FullRepaintSixCurves(benchmark::State& state) {
  CChartContainer chart;
  AddSixRides(chart);
  Paint(state, chart);
}

// The CPU time of this thread in milliseconds: on a busy machine the wall clock also counts the
// time other processes had the core.
double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Both repaint the six curves within each iteration, a few times each in turn, so that the other
// work on the machine slows both alike while each repaints as it would on its own; `ratio` is
// QCustomPlot's time over the chart's.
void BM_SixCurvesBesideQCustomPlot(benchmark::State& state) {
  constexpr int kRepaints = 4;
  CChartContainer chart;
  AddSixRides(chart);
  QCustomPlot plot;
  AddSixRides(plot);
  QImage ours(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  QImage theirs(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  // The first paint of each loads fonts and grows buffers, once per program or plot: with the
  // few iterations a run makes, it would weigh on whichever of the two paints first.
  PaintChart(chart, ours);
  PaintQCustomPlot(plot, theirs);
  double chartTime = 0.0;
  double plotTime = 0.0;
  for (auto _ : state) {
    const double start = ThreadMilliseconds();
    for (int i = 0; i < kRepaints; ++i) PaintChart(chart, ours);
    benchmark::DoNotOptimize(ours.bits());
    const double middle = ThreadMilliseconds();
    for (int i = 0; i < kRepaints; ++i) PaintQCustomPlot(plot, theirs);
    benchmark::DoNotOptimize(theirs.bits());
    chartTime += middle - start;
    plotTime += ThreadMilliseconds() - middle;
  }
  const double repaints = static_cast<double>(state.iterations()) * kRepaints;
  state.counters["chart_ms"] = chartTime / repaints;
  state.counters["qcustomplot_ms"] = plotTime / repaints;
  state.counters["ratio"] = plotTime / chartTime;
}

void BM_RepaintOneZoomedCurve(benchmark::State& state) {
  CChartContainer chart;
  chart.resize(kWidth, kHeight);
  chart.AddChart(NoisyCurve(kPoints, 0), 0, 2.0f, 0.0f, kColours[0], false, {});
  chart.ZoomToRange(60.0, 60.5);  // 250 points across the width, markers drawn
  Paint(state, chart);
}

}  // namespace

BENCHMARK(BM_FullRepaintSixCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOneZoomedCurve)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SixCurvesBesideQCustomPlot)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv); }

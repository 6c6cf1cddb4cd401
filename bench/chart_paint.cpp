// Full repaints of the chart into a 1920x1080 image: six noisy 65,535-point curves, and one curve
// zoomed in to a few hundred points.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>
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

void Paint(benchmark::State& state, CChartContainer& chart) {
  QImage image(1920, 1080, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter graphics(&image);
    chart.RenderChart(graphics, image.width(), image.height());
    benchmark::DoNotOptimize(image.bits());
  }
}

void BM_FullRepaintSixCurves(benchmark::State& state) {
  CChartContainer chart;
  chart.resize(1920, 1080);
  for (int c = 0; c < 6; ++c)
    chart.AddChart(NoisyCurve(65535, c), 0, 2.0f, 0.0f, kColours[c], false, {});
  chart.m_yMin = -4;
  chart.m_yMax = 4;
  Paint(state, chart);
}

void BM_RepaintOneZoomedCurve(benchmark::State& state) {
  CChartContainer chart;
  chart.resize(1920, 1080);
  chart.AddChart(NoisyCurve(65535, 0), 0, 2.0f, 0.0f, kColours[0], false, {});
  chart.ZoomToRange(60.0, 60.5);  // 250 points across the width, markers drawn
  Paint(state, chart);
}

}  // namespace

BENCHMARK(BM_FullRepaintSixCurves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RepaintOneZoomedCurve)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv); }

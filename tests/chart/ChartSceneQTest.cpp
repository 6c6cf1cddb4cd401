// Reference pictures of the chart, pixel for pixel: dense and sparse curves, zoomed views,
// per-curve scaling, pen widths, curves beyond the plot's edges, and the printed picture. Each
// scene's picture is held as a fingerprint (a hash of every pixel, the number of pixels off the
// background and a few sampled pixels), so that a faster drawing shows it draws the same picture.
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartPrint.h"
#include "ChartCtrlLib/PaintStyle.h"

namespace {

using Points = std::vector<PointT<double>>;

// A ride-like channel: a slow wave with uniform noise of the given height, 500 points a second.
Points Noisy(int n, double phase, double wave, double noise, std::uint32_t seed) {
  Points points(static_cast<std::size_t>(n));
  std::uint32_t state = seed;
  for (int i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    const double u = static_cast<double>(state >> 8) / double(1u << 24) - 0.5;
    points[static_cast<std::size_t>(i)] = {i / 500.0,
                                           wave * std::sin(i / 3000.0 + phase) + noise * u};
  }
  return points;
}

constexpr std::uint32_t kColours[] = {0xFFFF0000u, 0xFF008000u, 0xFF0000FFu,
                                      0xFF800080u, 0xFF008080u, 0xFF804000u};

void NoMarkers(CChartContainer& chart) {
  for (auto& [id, curve] : chart.m_charts) curve->m_showPoints = false;
}

// The six channels of a full ride, as the main chart shows them.
void SixRides(CChartContainer& chart) {
  for (int c = 0; c < 6; ++c)
    chart.AddChart(Noisy(65535, c, 3.0, 1.0, 12345u + 1000u * c), 0, 2.0f, 0.0f, kColours[c], false,
                   {});
  chart.m_yMin = -4;
  chart.m_yMax = 4;
}

// Thin bands of noise, so that the pen's round tips shape the spans' ends.
void PenWidths(CChartContainer& chart) {
  const float widths[] = {1.0f, 1.5f, 3.0f, 7.5f};
  for (int c = 0; c < 4; ++c) {
    Points points = Noisy(20000, 0.7 * c, 0.8, 0.25, 77u + c);
    for (auto& p : points) p.y += 3.0 - 2.0 * c;
    chart.AddChart(points, 0, widths[c], 0.0f, kColours[c], false, {});
  }
  chart.m_yMin = -6;
  chart.m_yMax = 5;
}

// A half-transparent dense curve blends with what lies below; the selected one is highlighted.
void TranslucentAndSelected(CChartContainer& chart) {
  chart.AddChart(Noisy(30000, 0.0, 2.0, 0.6, 5u), 0, 2.0f, 0.0f, 0xFF0000FFu, false, {});
  chart.AddChart(Noisy(30000, 1.5, 2.0, 0.6, 6u), 0, 2.0f, 0.0f, 0x80FF8000u, false, {});
  const int selected =
      chart.AddChart(Noisy(30000, 3.0, 2.0, 0.4, 7u), 0, 3.0f, 0.0f, 0xFF008000u, false, {});
  chart.GetChart(selected)->m_selected = true;
  chart.m_yMin = -3;
  chart.m_yMax = 3;
}

// Curves drawn at a half and at two and a half times their height, the latter beyond the plot.
void PerCurveScaling(CChartContainer& chart) {
  const int a =
      chart.AddChart(Noisy(40000, 0.0, 1.5, 0.5, 11u), 0, 2.0f, 0.0f, kColours[0], false, {});
  const int b =
      chart.AddChart(Noisy(40000, 2.0, 1.5, 0.5, 12u), 0, 2.0f, 0.0f, kColours[2], false, {});
  chart.AddChart(Noisy(40000, 4.0, 1.5, 0.5, 13u), 0, 2.0f, 0.0f, kColours[4], false, {});
  chart.SetChartMultiplier(a, 0.5);
  chart.SetChartMultiplier(b, 2.5);
  chart.m_yMin = -2;
  chart.m_yMax = 2;
}

// Two channels of a ride, the second with a 1-pixel pen, zoomed in to [from, to].
void ZoomedRides(CChartContainer& chart, const Points& wide, const Points& thin,
                 std::uint32_t thinColour, double from, double to) {
  chart.AddChart(wide, 0, 2.0f, 0.0f, kColours[0], false, {});
  chart.AddChart(thin, 0, 1.0f, 0.0f, thinColour, false, {});
  chart.m_yMin = -4;
  chart.m_yMax = 4;
  chart.ZoomToRange(from, to);
}

// Still several points per column, with the curves running on beyond both sides of the plot.
void ZoomedDense(CChartContainer& chart) {
  ZoomedRides(chart, Noisy(65535, 0.0, 3.0, 1.0, 21u), Noisy(65535, 2.0, 3.0, 0.2, 22u),
              kColours[2], 20.013, 39.987);
}

// A few hundred points across the plot: straight segments and the points' markers.
void ZoomedSparse(CChartContainer& chart) {
  ZoomedRides(chart, Noisy(65535, 0.0, 3.0, 1.0, 31u), Noisy(65535, 1.0, 3.0, 0.5, 32u),
              kColours[1], 60.0, 60.5);
}

// Few points: a spline and a translucent polyline; and a dashed dense curve.
void Sparse(CChartContainer& chart) {
  Points wave;
  for (int i = 0; i < 30; ++i) wave.push_back({i * 2.0, std::sin(i * 0.7) * 2.0});
  chart.AddChart(wave, 0, 2.0f, 0.5f, kColours[0], false, {});
  for (auto& p : wave) p.y = -p.y * 0.5 + 1.0;
  chart.AddChart(wave, 0, 3.0f, 0.0f, 0xA00000FFu, false, {});
  Points dense = Noisy(20000, 0.0, 1.0, 0.3, 41u);
  for (auto& p : dense) p.x *= 58.0 / 40.0;
  chart.AddChart(dense, DashStyleDashDot, 1.0f, 0.0f, kColours[3], false, {});
  chart.m_yMin = -3;
  chart.m_yMax = 3;
}

// Ten pixels a unit from x = 0 at a whole pixel: points on column borders, vertical steps, a
// dense burst, gaps across many columns and a run along the plot's top.
void StepsAndGaps(CChartContainer& chart) {
  Points steps;
  for (int i = 0; i <= 640; ++i) {
    const double x = i / 10.0;
    const double level = (i / 40) % 2 == 0 ? -1.0 : 1.0;
    steps.push_back({x, level});
    steps.push_back({x, level * 0.5});
    steps.push_back({x, level * 0.75});
  }
  chart.AddChart(steps, 0, 2.0f, 0.0f, kColours[0], false, {});
  Points gaps = Noisy(6000, 0.0, 0.3, 1.5, 51u);
  for (auto& p : gaps) p.x = p.x / 12.0 + 1.0;
  for (int i = 0; i < 12; ++i) gaps.push_back({2.0 + i * 5.3, i % 2 == 0 ? 1.9 : -1.9});
  chart.AddChart(gaps, 0, 2.5f, 0.0f, kColours[2], false, {});
  Points top;
  for (int i = 0; i <= 6400; ++i) top.push_back({i / 100.0, 2.0 + 0.05 * std::sin(i * 0.37)});
  chart.AddChart(top, 0, 4.0f, 0.0f, kColours[1], false, {});
  chart.m_yMin = -2;
  chart.m_yMax = 2;
  chart.m_startX = 0;
  chart.m_endX = 64;
}

// Single spikes on flat dense lines at places between pixel borders: the pen's round tips shape
// the peaks in the columns on both sides of each spike's point.
void Spikes(CChartContainer& chart) {
  const float widths[] = {1.0f, 3.0f, 7.5f};
  for (int c = 0; c < 3; ++c) {
    Points points;
    for (int i = 0; i <= 2130; ++i) points.push_back({i * 0.03, 1.2 * (c - 1)});
    for (int k = 1; k < 12; ++k) {
      const auto at = static_cast<std::size_t>(k * 170 + 13 * k + 7 * c);
      points[at].y += (k % 2 == 0 ? 0.6 : -0.6) * (1 + 0.1 * k);
    }
    chart.AddChart(points, 0, widths[c], 0.0f, kColours[c], false, {});
  }
  chart.m_yMin = -2;
  chart.m_yMax = 2;
  chart.m_startX = 0;
  chart.m_endX = 64;
}

// A view that starts in a gap of the data: the line comes in from a point far left of the plot.
void GapAtTheLeftEdge(CChartContainer& chart) {
  const float widths[] = {2.5f, 1.0f};
  for (int c = 0; c < 2; ++c) {
    Points points = Noisy(32000, 1.3 * c, 1.5, 0.4, 81u + c);
    points.erase(points.begin() + 4000 + 1000 * c, points.begin() + 10000);
    chart.AddChart(points, 0, widths[c], 0.0f, kColours[c + 2], false, {});
  }
  chart.m_yMin = -2;
  chart.m_yMax = 2;
  chart.ZoomToRange(15.3, 47.1);
}

// Values far beyond the plot and beyond the float range, where the line leaves the picture.
void BeyondThePlot(CChartContainer& chart) {
  Points points = Noisy(20000, 0.0, 3.0, 0.5, 61u);
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i % 997 == 0) points[i].y = 1e6;
    if (i % 1499 == 0) points[i].y = -1e300;
  }
  chart.AddChart(points, 0, 2.0f, 0.0f, kColours[0], false, {});
  chart.AddChart(Noisy(20000, 1.0, 5.0, 2.0, 62u), 0, 3.0f, 0.0f, kColours[2], false, {});
  chart.m_yMin = -2;
  chart.m_yMax = 2;
}

// A page prints the selected curve alone.
void PrintedWithSelection(CChartContainer& chart) {
  PenWidths(chart);
  std::prev(chart.m_charts.end())->second->m_selected = true;
}

struct Fingerprint {
  std::uint64_t hash = 0;
  int ink = 0;  // pixels other than the background
  std::array<QRgb, 3> samples{};
};

struct Scene {
  const char* name;
  QSize size;
  void (*build)(CChartContainer&);
  bool markers;
  // 0: the window's picture; else the printed picture at this scale, as the report's (2.5 pixels
  // a screen pixel) and a 300-dpi page's (3.125)
  float printScale;
  std::array<QPoint, 3> samples;
  Fingerprint expected;
};

// FNV-1a over the pixels row by row, each as its 32-bit value.
std::uint64_t HashPixels(const QImage& image) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      for (int shift = 0; shift < 32; shift += 8) {
        hash ^= (line[x] >> shift) & 0xFFu;
        hash *= 0x100000001B3ull;
      }
    }
  }
  return hash;
}

QImage Paint(const Scene& scene) {
  CChartContainer chart;
  chart.resize(scene.size);
  scene.build(chart);
  if (!scene.markers) NoMarkers(chart);
  if (scene.printScale == 0.0f) {
    // As the window paints: into an image that starts as the background.
    QImage image(scene.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(ToQColor(chart.m_backColor));
    QPainter graphics(&image);
    chart.RenderChart(graphics, image.width(), image.height());
    return image;
  }
  // As the report picture and a page draw: a clipped frame on an image of the screen's kind.
  QImage image(scene.size, QImage::Format_RGB32);
  image.fill(ToQColor(chart.m_backColor));
  QPainter graphics(&image);
  graphics.setRenderHint(QPainter::Antialiasing);
  const RectF frame{0.0f, 0.0f, static_cast<float>(image.width()), 0.8f * image.height()};
  graphics.setClipRect(ToQRectF(frame));
  LabelRows rows;
  DrawPrintedChart(graphics, chart, frame, scene.printScale, 1.5f, rows);
  return image;
}

Fingerprint Take(const QImage& image, const Scene& scene) {
  Fingerprint f;
  f.hash = HashPixels(image);
  const QRgb background = image.pixel(image.width() / 2, 1);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) f.ink += image.pixel(x, y) != background ? 1 : 0;
  }
  for (std::size_t i = 0; i < f.samples.size(); ++i) f.samples[i] = image.pixel(scene.samples[i]);
  return f;
}

QByteArray Describe(const Scene& scene, const Fingerprint& f) {
  QByteArray text = QByteArray("hash 0x") + QByteArray::number(qulonglong(f.hash), 16) + " ink " +
                    QByteArray::number(f.ink);
  for (std::size_t i = 0; i < f.samples.size(); ++i) {
    text += QByteArray(" (") + QByteArray::number(scene.samples[i].x()) + "," +
            QByteArray::number(scene.samples[i].y()) + ") #" +
            QByteArray::number(f.samples[i], 16).rightJustified(8, '0');
  }
  return text;
}

// clang-format off
const Scene kScenes[] = {
    {"six rides", {1920, 1080}, SixRides, true, 0.0f,
     {{{441, 169}, {979, 163}, {1478, 193}}},
     {0xf7d94ca36f5fc315ull, 1040820, {0xFFEFDFEFu, 0xFFAB56ABu, 0xFFB7DBDBu}}},
    {"pen widths", {800, 450}, PenWidths, false, 0.0f,
     {{{184, 77}, {408, 110}, {616, 126}}},
     {0x8c7d85df20cd55faull, 59833, {0xFFFF8D8Du, 0xFFFF1919u, 0xFFFFDDDDu}}},
    {"translucent and selected", {800, 450}, TranslucentAndSelected, false, 0.0f,
     {{{184, 116}, {408, 93}, {616, 88}}},
     {0xfc04230ee54606acull, 102453, {0xFFF2F2FFu, 0xFFEDF6EDu, 0xFFEDEDFFu}}},
    {"per-curve scaling", {800, 450}, PerCurveScaling, false, 0.0f,
     {{{184, 107}, {408, 5}, {616, 71}}},
     {0xcfcfae9dd00c6c8bull, 318458, {0xFFCAE5E5u, 0xFF0000FFu, 0xFF219090u}}},
    {"zoomed dense", {800, 450}, ZoomedDense, true, 0.0f,
     {{{184, 244}, {408, 129}, {616, 87}}},
     {0x1ca05e4af7735b5eull, 62692, {0xFF0606FFu, 0xFFEAEAFFu, 0xFFBCBCFFu}}},
    {"zoomed sparse", {800, 450}, ZoomedSparse, true, 0.0f,
     {{{184, 295}, {408, 288}, {616, 282}}},
     {0xa8daf66b1b7652b9ull, 35346, {0xFFFF8D8Du, 0xFFFF0F0Fu, 0xFFFFA6A6u}}},
    {"sparse", {640, 360}, Sparse, true, 0.0f,
     {{{147, 86}, {326, 91}, {492, 129}}},
     {0x95e40fecafbb3f8full, 34248, {0xFFC3C3FFu, 0xFFFEFEFFu, 0xFFF4F4FFu}}},
    {"steps and gaps", {647, 360}, StepsAndGaps, false, 0.0f,
     {{{20, 104}, {150, 107}, {323, 108}}},
     {0x6c81dcf44f345ee0ull, 59478, {0xFF5252FFu, 0xFFFFE6E6u, 0xFFA38A8Au}}},
    {"spikes", {647, 360}, Spikes, false, 0.0f,
     {{{114, 40}, {120, 41}, {167, 319}}},
     {0xbd67352e9220c6f7ull, 34175, {0xFFC6C6FFu, 0xFFB2B2FFu, 0xFFFF3636u}}},
    {"gap at the left edge", {640, 360}, GapAtTheLeftEdge, false, 0.0f,
     {{{4, 154}, {60, 271}, {97, 184}}},
     {0x7e2a5e817a11374cull, 46822, {0xFF0808FFu, 0xFFA245A2u, 0xFFD6D6FFu}}},
    {"beyond the plot", {640, 360}, BeyondThePlot, false, 0.0f,
     {{{147, 5}, {326, 216}, {492, 154}}},
     {0x24eecb6c4e645f01ull, 68295, {0xFF0000FFu, 0xFFFF2626u, 0xFFE0E0FFu}}},
    {"report picture", {2007, 827}, SixRides, false, 2.5f,
     {{{461, 102}, {1023, 99}, {1545, 118}}},
     {0xb0c2c58199105645ull, 1651038, {0xFF932793u, 0xFF830783u, 0xFF5EAFAFu}}},
    {"printed page", {1200, 800}, PrintedWithSelection, false, 3.125f,
     {{{276, 429}, {612, 437}, {924, 381}}},
     {0xb37fbdc715588992ull, 938693, {0xFFB56AB5u, 0xFF8C188Cu, 0xFF9B379Bu}}},
};
// clang-format on

}  // namespace

class ChartSceneQTest : public QObject {
  Q_OBJECT

 private slots:
  void everySceneKeepsItsPicture_data() {
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kScenes)); ++i) QTest::newRow(kScenes[i].name) << i;
  }
  void everySceneKeepsItsPicture() {
    QFETCH(int, index);
    const Scene& scene = kScenes[index];
    const Fingerprint actual = Take(Paint(scene), scene);
    const Fingerprint& expected = scene.expected;
    const bool same = actual.hash == expected.hash && actual.ink == expected.ink &&
                      actual.samples == expected.samples;
    QVERIFY2(same,
             "\n   actual " + Describe(scene, actual) + "\n expected " + Describe(scene, expected));
  }
};

QTEST_MAIN(ChartSceneQTest)
#include "ChartSceneQTest.moc"

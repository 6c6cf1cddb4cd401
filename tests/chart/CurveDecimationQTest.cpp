// A dense noisy curve drawn by per-column spans against the same curve stroked point by point:
// the pictures may differ (by more than a quarter of a pixel's coverage) only on pixels along
// the curve's edge in both pictures, and on no more than a tenth of the curve's pixels.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtTest>
#include <cmath>
#include <cstdint>
#include <vector>

#include "ChartCtrlLib/ChartModel.h"
#include "ChartCtrlLib/PaintStyle.h"

namespace {

constexpr int kWidth = 600;
constexpr int kHeight = 300;

std::vector<PointT<double>> NoisyCurve(int n) {
  std::vector<PointT<double>> points(static_cast<std::size_t>(n));
  std::uint32_t state = 99u;
  for (int i = 0; i < n; ++i) {
    state = state * 1664525u + 1013904223u;
    const double noise = static_cast<double>(state >> 8) / double(1u << 24) - 0.5;
    points[static_cast<std::size_t>(i)] = {i / 100.0, 3 * std::sin(i / 4000.0) + 0.6 * noise};
  }
  return points;
}

QImage White() {
  QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  return image;
}

// How much of the pixel the red curve covers, from its green channel on white.
double Cover(QRgb pixel) { return 1.0 - qGreen(pixel) / 255.0; }

// An edge pixel: its 3x3 neighbourhood holds both mostly covered and mostly uncovered pixels.
bool OnEdge(const QImage& image, int x, int y) {
  bool inside = false;
  bool outside = false;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const double c = Cover(image.pixel(x + dx, y + dy));
      inside = inside || c > 0.5;
      outside = outside || c < 0.5;
    }
  }
  return inside && outside;
}

}  // namespace

class CurveDecimationQTest : public QObject {
  Q_OBJECT

 private slots:
  void spansMatchTheFullStrokeButForEdgePixels() {
    CChartModel model;
    model.SetClientSize(kWidth + 7, kHeight + 7);
    const int id = model.AddChart(NoisyCurve(65535), 0, 2.0f, 0.0f, 0xFFFF0000u, u"noisy");
    CChart& chart = *model.GetChart(id);
    chart.m_showPoints = false;
    model.UpdateTransform();
    const ChartTransform& t = *model.m_transform;

    QImage decimated = White();
    {
      QPainter graphics(&decimated);
      graphics.setRenderHint(QPainter::Antialiasing);
      QPainterPath path;
      QVERIFY(chart.DrawCurve(chart.m_points, 0.0f, t, path, graphics, 1.0f, model.m_startX,
                              model.m_endX));
    }
    QImage full = White();
    {
      std::vector<PointF> screen;
      QVERIFY(chart.ConvertToScreen(chart.m_points, screen, t, true, model.m_startX, model.m_endX));
      std::vector<QPointF> line;
      for (const PointF& p : screen) line.emplace_back(p.x, p.y);
      QPainter graphics(&full);
      graphics.setRenderHint(QPainter::Antialiasing);
      graphics.setPen(MakePen(0xFFFF0000u, 2.0f, 0));
      graphics.drawPolyline(line.data(), static_cast<int>(line.size()));
    }

    int curvePixels = 0;
    int differing = 0;
    int offEdge = 0;
    for (int y = 1; y + 1 < kHeight; ++y) {
      for (int x = 1; x + 1 < kWidth; ++x) {
        const double a = Cover(decimated.pixel(x, y));
        const double b = Cover(full.pixel(x, y));
        if (a > 0.01 || b > 0.01) ++curvePixels;
        if (std::fabs(a - b) <= 0.25) continue;
        ++differing;
        if (!OnEdge(decimated, x, y) || !OnEdge(full, x, y)) ++offEdge;
      }
    }
    qInfo("curve pixels %d, differing by more than a quarter %d, off an edge %d", curvePixels,
          differing, offEdge);
    QVERIFY(curvePixels > kWidth * 10);
    QCOMPARE(offEdge, 0);
    QVERIFY(differing * 100 <= curvePixels * 10);
  }
};

QTEST_MAIN(CurveDecimationQTest)
#include "CurveDecimationQTest.moc"

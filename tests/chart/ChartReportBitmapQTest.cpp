// The report picture: 2007 × 827 pixels, the plot in the upper 0.8 with the curves where they
// run, the table of curves below, and a shown measurement's six colours.
#include <QImage>
#include <QtTest>

#include "ChartCtrlLib/ChartContainer.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/measdata/RideBuilder.h"

namespace {

constexpr QRgb kRed = 0xFFFF0000u;
constexpr QRgb kBlue = 0xFF0000FFu;

std::vector<PointT<double>> Level(double y) {
  std::vector<PointT<double>> points;
  for (int x = 0; x <= 10; ++x) points.push_back({static_cast<double>(x), y});
  return points;
}

// How many pixels of the rows [top, bottom) have exactly this colour.
int CountColour(const QImage& image, QRgb colour, int top, int bottom) {
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

}  // namespace

class ChartReportBitmapQTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
  }

  void anEmptyChartGivesAFramedPictureOfTheFixedSize() {
    CChartContainer chart;
    QImage picture(10, 10, QImage::Format_RGB32);
    QVERIFY(CChartContainer::RenderToBitmap(chart, picture));
    QCOMPARE(picture.size(), QSize(2007, 827));
    QCOMPARE(picture.pixel(1000, 1), 0xFF000000u);  // frame outline inside the top edge
    QCOMPARE(picture.pixel(1000, 300), 0xFFFFFFFFu);
    QCOMPARE(picture.pixel(1000, 750), 0xFFFFFFFFu);
  }

  // Y range [-2, 2] over the plot (3, 3, 2001, 655.6) with the horizontal axis at 330.8:
  // y = 1 runs at 330.8 - 131.12 = 199.7 and y = -1 at 461.9, 5 pixels wide.
  void curvesRunInTheirColoursAndTheTableListsThemBelow() {
    CChartContainer chart(u"Bericht");
    chart.AddChart(Level(1.0), 0, 2.0f, 0.0f, kRed, false, u"Oben");
    chart.AddChart(Level(-1.0), 0, 2.0f, 0.0f, kBlue, false, u"Unten");
    chart.m_yMin = -2;
    chart.m_yMax = 2;
    QImage picture;
    QVERIFY(CChartContainer::RenderToBitmap(chart, picture));
    QCOMPARE(picture.size(), QSize(2007, 827));
    for (int x : {300, 1100, 1700}) {
      QCOMPARE(picture.pixel(x, 200), kRed);
      QCOMPARE(picture.pixel(x, 462), kBlue);
      QVERIFY(picture.pixel(x, 230) != kRed && picture.pixel(x, 430) != kBlue);
    }
    QCOMPARE(picture.pixel(1000, 657), 0xFF000000u);  // bottom of the frame, 0.8 of the height
    QVERIFY(CountColour(picture, kRed, 662, 827) > 20);
    QVERIFY(CountColour(picture, kBlue, 662, 827) > 20);
    // Drawn from a copy: the chart's own transform and flags stay as they were.
    QVERIFY(!chart.m_transform.has_value());
    QVERIFY(!chart.m_showRangeBoxes);
  }

  void aShownMeasurementPaintsItsSixColours() {
    CTMLFile file;
    QVERIFY(file.ParseRecords(qvtest::RideMeasurement(qvtest::BuildRide(qvtest::RideProfile{}).z).Data(), kLoadAll));
    QVERIFY(file.Evaluate());
    CChartContainer chart;
    QVERIFY(CChartContainer::ShowMeasurement(chart, file));
    QImage picture;
    QVERIFY(CChartContainer::RenderToBitmap(chart, picture));
    int tableRows = 0;
    for (const auto& [id, curve] : chart.m_charts) {
      QVERIFY2(CountColour(picture, curve->m_color, 5, 655) > 50, qPrintable(QString::number(id)));
      tableRows += CountColour(picture, curve->m_color, 662, 827) > 20 ? 1 : 0;
    }
    QVERIFY(tableRows >= 3);  // the rows that fit under the plot
  }
};

QTEST_MAIN(ChartReportBitmapQTest)
#include "ChartReportBitmapQTest.moc"

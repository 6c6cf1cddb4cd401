// A measurement shown as six curves: built with the .tml builder, evaluated and shown in two
// unit selections, the shown range, replacement by the next measurement, and channels or
// ranges that have nothing to show.
#include <QtTest>
#include <cfloat>
#include <cmath>
#include <limits>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/MeasurementDisplay.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/RideBuilder.h"

namespace {

using qvtest::Bytes;
using qvtest::ChannelData;

// Unit selections written into the parameter block at bytes 1005, 1004 and 1006. Units{} is the
// all-metric selection; Units{2, 1, 1} is the other selection compared against it.
struct Units {
  std::uint8_t acceleration = 0;  // 0 m/s², 2 g
  std::uint8_t velocity = 0;      // 0 m/s, 1 f/s
  std::uint8_t jerk = 0;          // 0 m/s³, 1 f/s³
};

// The X and Y sensors' unit entries for m/s² and g: 2 g (19.613 m/s²) per `sensitivity` counts.
void PhysicalHorizontalUnits(qvtest::ParameterRecordBuilder& block, std::size_t mps2Entry, std::size_t gEntry,
                             std::uint16_t sensitivity) {
  // Each unit entry holds a 16-bit value at +0, a 16-bit count at +2 and a flag byte at +4. The
  // m/s² entry's 19613 with flag 1 reads as 19.613, while the g entry's 2 with flag 0 is taken
  // whole.
  block.U16(mps2Entry, 19613).U16(mps2Entry + 2, sensitivity).U8(mps2Entry + 4, 1);  // thousandths
  block.U16(gEntry, 2).U16(gEntry + 2, sensitivity).U8(gEntry + 4, 0);
}

// A recorder's file of one synthetic ride with the given unit selections.
Bytes RideFile(const std::vector<std::int16_t>& z, Units units) {
  // Distance, Jerk and Velocity records are filled with a constant 1111, one per z sample, so
  // these records carry no ride signal of their own.
  const std::vector<std::int16_t> stale(z.size(), 1111);
  qvtest::ParameterRecordBuilder block;
  block.Typical().U8(1004, units.velocity).U8(1005, units.acceleration).U8(1006, units.jerk);
  // X and Y get different sensitivities, 25000 and 26000 counts, so their scalings cannot be
  // confused with one another.
  PhysicalHorizontalUnits(block, 1050, 1060, 25000);  // X: entries 7 and 9
  PhysicalHorizontalUnits(block, 1075, 1085, 26000);  // Y: entries 12 and 14
  qvtest::TmlBuilder file;
  file.Record("Version", qvtest::VersionData("1.34"));
  file.Record("ID_Index", Bytes{146, 147});
  file.Record("Parameters", block.Build());
  for (const char* tag : {"Distance", "Jerk", "Velocity"}) file.Record(tag, ChannelData(stale));
  file.Record("XAcceleration", ChannelData(qvtest::BuildVibration(z.size(), 100, 10)));
  file.Record("YAcceleration", ChannelData(qvtest::BuildVibration(z.size(), 50, 14)));
  file.Record("ZAcceleration", ChannelData(z));
  file.Record("DateTime", "120315143005");
  return file.Data();
}

// The function-local static builds the ride once, and every test shares the same samples through
// this reference.
const std::vector<std::int16_t>& Ride() {
  static const std::vector<std::int16_t> z = qvtest::BuildRide(qvtest::RideProfile{}).z;
  return z;
}

// Channels of `samples` samples, not evaluated: the results are set by each test.
Bytes PlainFile(std::size_t samples) {
  // A sawtooth from -100 to 99 repeating every 200 samples, e.g. sample 250 holds 50 - 100 = -50,
  // so a curve's first and last values show which sample indices it was cut from.
  std::vector<std::int16_t> values(samples);
  for (std::size_t k = 0; k < samples; ++k) values[k] = static_cast<std::int16_t>(k % 200) - 100;
  qvtest::TmlBuilder file;
  file.Record("Version", qvtest::VersionData("1.34"));
  // Only the typical parameter block, with no ID_Index or DateTime records, and nothing is
  // evaluated.
  file.Record("Parameters", qvtest::ParameterRecordBuilder().Typical().Build());
  for (const char* tag : {"Distance", "Jerk", "Velocity", "XAcceleration", "YAcceleration", "ZAcceleration"}) {
    file.Record(tag, ChannelData(values));
  }
  return file.Data();
}

// The curve of `name` drawn in display units: y times its multiplier.
std::vector<double> DrawnValues(const CChart& chart) {
  std::vector<double> values;
  // Stored y is scaled back by the curve's multiplier so that it can be compared with the
  // container's Y range.
  for (const auto& p : chart.m_points) values.push_back(p.y * chart.m_multiplier);
  return values;
}

}  // namespace

class MeasurementDisplayQTest : public QObject {
  Q_OBJECT

 private:
  // Recreated by init before each test function and destroyed by cleanup, so no curves, zoom
  // entries or tracking state carry over between tests.
  std::unique_ptr<CChartContainer> chart;

  void Evaluated(CTMLFile& file, Units units) {
    QVERIFY(file.ParseRecords(RideFile(Ride(), units), kLoadAll));
    QVERIFY(file.Evaluate());
  }

  // Sets the ride start, stop and stop mark directly instead of evaluating, so each test chooses
  // the shown range exactly.
  void Plain(CTMLFile& file, std::size_t samples, std::uint16_t start, std::uint16_t stop,
             std::uint16_t stopMark) {
    QVERIFY(file.ParseRecords(PlainFile(samples), kLoadAll));
    file.m_results.m_rideStart = start;
    file.m_results.m_stop = stop;
    file.m_results.m_stopMark = stopMark;
  }

 private slots:
  // The German texts are loaded because the expected curve names such as "X-Beschleunigung" and
  // "Ruck" come from them.
  void initTestCase() {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
  }
  void init() {
    chart = std::make_unique<CChartContainer>();
    chart->resize(600, 300);
  }
  void cleanup() { chart.reset(); }

  void anEvaluatedRideShowsSixCurvesInOrderNamesAndColours() {
    CTMLFile file;
    Evaluated(file, Units{});
    MeasurementShowReport report;
    QVERIFY(CChartContainer::ShowMeasurement(*chart, file, &report));
    QCOMPARE(report.curvesShown, 6);
    QCOMPARE(report.channelsSkipped + report.channelsFailed, 0);

    const std::vector<std::pair<std::u16string, std::uint32_t>> expected{
        {u"X-Beschleunigung", 0xFFFF0000u}, {u"Y-Beschleunigung", 0xFF1C9340u},
        {u"Z-Beschleunigung", 0xFF0000FFu}, {u"Geschwindigkeit", 0xFFFF00FFu},
        {u"Ruck", 0xFFF2A20Du},             {u"Distanz", 0xFF804000u}};
    QCOMPARE(chart->m_charts.size(), expected.size());
    // The shown range starts 150 samples before the ride and ends at the later of stop and stop
    // mark. E.g. start 400, stop 900, mark 950 gives samples 250 to 949, which is 700 points.
    const int first = file.m_results.m_rideStart - 150;
    const int last = std::max(file.m_results.m_stop, file.m_results.m_stopMark);
    // Guards the subtraction above: with a ride start below 150, first would be negative and the
    // point count meaningless.
    QVERIFY(file.m_results.m_rideStart >= 150 && last > first);
    int id = 0;
    // Ids are handed out from 0 in the order of this list, which the later tests rely on when they
    // fetch curves by number.
    for (const auto& [name, colour] : expected) {
      const CChart* curve = chart->GetChart(id++);
      QVERIFY(curve != nullptr);
      QVERIFY(curve->m_name == name);
      QCOMPARE(curve->m_color, colour);
      QCOMPARE(curve->m_points.size(), static_cast<std::size_t>(last - first));
      QCOMPARE(curve->m_penWidth, 2.0f);
      for (std::size_t i = 0; i < curve->m_points.size(); ++i) {
        // Point i lies at i / 50 seconds, so x counts from the first shown sample at 50 samples
        // per second.
        QCOMPARE(curve->m_points[i].x, static_cast<double>(i) / 50.0);
      }
    }
    // The X range ends at the duration rounded up to whole seconds: 700 points give 14.0, 710 give
    // 14.2 and so 15.
    const double seconds = (last - first) / 50.0;
    QCOMPARE(chart->m_startX, 0.0);
    QCOMPARE(chart->m_endX, std::ceil(seconds));
    QCOMPARE(chart->m_state, static_cast<int>(StateNewRange));
    QVERIFY(chart->m_containerName == file.GetChartTitle());
    QVERIFY(chart->m_axisXLabel == u"s");
    QCOMPARE(chart->m_precision, 4);
    QVERIFY(chart->m_showRangeBoxes);
  }

  // Y in the selected unit: the same ride in m/s², m/s, m/s³ and in g, f/s, f/s³.
  void yValuesFollowTheSelectedUnits() {
    CTMLFile metric;
    CTMLFile other;
    Evaluated(metric, Units{0, 0, 0});
    Evaluated(other, Units{2, 1, 1});
    CChartContainer otherChart;
    QVERIFY(CChartContainer::ShowMeasurement(*chart, metric));
    QVERIFY(CChartContainer::ShowMeasurement(otherChart, other));
    struct Case {
      int id;
      const char16_t* metricUnit;
      const char16_t* otherUnit;
      double ratio;  // other / metric
    };
    // The X and Y channels carry no unit label of their own.
    const Case cases[] = {{0, u"", u"", 1 / 9.80665},        {1, u"", u"", 1 / 9.80665},
                          {2, u"m/s²", u"g", 1 / 9.80665},   {3, u"m/s", u"f/s", 1 / 0.3048},
                          {4, u"m/s³", u"f/s³", 1 / 0.3048}, {5, u"m", u"ft", 1 / 0.3048}};
    // Each unit's curve is compared at the metric curve's largest absolute value. E.g. 9.80665
    // m/s² should show as 1 g, a ratio of 1 / 9.80665, within 1 %.
    for (const Case& c : cases) {
      const CChart* a = chart->GetChart(c.id);
      const CChart* b = otherChart.GetChart(c.id);
      QVERIFY(a != nullptr && b != nullptr);
      QVERIFY2(a->m_unitText == c.metricUnit, QString::fromStdU16String(a->m_unitText).toUtf8());
      QVERIFY2(b->m_unitText == c.otherUnit, QString::fromStdU16String(b->m_unitText).toUtf8());
      QCOMPARE(a->m_points.size(), b->m_points.size());
      const auto peak = std::max_element(a->m_points.begin(), a->m_points.end(),
                                         [](auto& p, auto& q) { return std::fabs(p.y) < std::fabs(q.y); });
      const std::size_t at = static_cast<std::size_t>(peak - a->m_points.begin());
      // A zero peak would make the ratio below a division by zero, so the case is refused first.
      QVERIFY(std::fabs(peak->y) > 0);
      const double ratio = b->m_points[at].y / peak->y;
      QVERIFY2(std::fabs(ratio / c.ratio - 1) < 0.01, QByteArray::number(ratio));
    }
  }

  // Every curve is drawn at display values that fit the Y range; the range is whole units.
  void displayFactorsBringEveryCurveIntoTheYRange() {
    CTMLFile file;
    Evaluated(file, Units{});
    QVERIFY(CChartContainer::ShowMeasurement(*chart, file));
    // Equal to their own floor and ceiling means the Y bounds are whole numbers.
    QCOMPARE(chart->m_yMin, std::floor(chart->m_yMin));
    QCOMPARE(chart->m_yMax, std::ceil(chart->m_yMax));
    // The Y range only has to overlap -100 to 100, not contain it.
    QVERIFY(chart->m_yMin <= 100 && chart->m_yMax >= -100);
    for (const auto& [id, curve] : chart->m_charts) {
      // Indexed by chart id, in the same channel order as the names in the first test.
      const CTMLItemChart* channels[] = {&file.m_xAcceleration, &file.m_yAcceleration, &file.m_zAcceleration,
                                         &file.m_velocity, &file.m_jerk, &file.m_distance};
      // The multiplier is the inverse display factor but never below 0.1: a factor of 0.5 draws at
      // 2, and a factor of 20 would give 0.05 and is raised to 0.1.
      QCOMPARE(curve->m_multiplier, std::max(0.1, 1.0 / channels[id]->m_displayFactor));
      for (double v : DrawnValues(*curve)) QVERIFY(v >= chart->m_yMin && v <= chart->m_yMax);
    }
  }

  void theShownRangeStartsBeforeTheRideAndEndsAtTheLaterStop_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("stopMark");
    QTest::addColumn<int>("firstSample");
    QTest::addColumn<int>("points");
    QTest::addColumn<double>("endX");
    QTest::addColumn<int>("samples");
    // Start 100 less 150 is clamped to sample 0, so the curve runs to the stop at 900: 900 points,
    // 18 s.
    QTest::newRow("start 100 shows from sample 0") << 100 << 900 << 0 << 0 << 900 << 18.0 << 1200;
    QTest::newRow("start 400 shows from sample 250") << 400 << 900 << 950 << 250 << 700 << 14.0 << 1200;
    // The stop at 960 is later than the mark at 900 and so ends the range: 710 points, 14.2 s
    // rounded up to 15.
    QTest::newRow("stop mark before the stop") << 400 << 960 << 900 << 250 << 710 << 15.0 << 1200;
    // A file whose stop lies past its samples: the curves end with the samples, no made-up zeros.
    QTest::newRow("samples end before the stop") << 400 << 900 << 950 << 250 << 350 << 14.0 << 600;
  }
  void theShownRangeStartsBeforeTheRideAndEndsAtTheLaterStop() {
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(int, stopMark);
    QFETCH(int, firstSample);
    QFETCH(int, points);
    QFETCH(double, endX);
    QFETCH(int, samples);
    CTMLFile file;
    Plain(file, static_cast<std::size_t>(samples), start, stop, stopMark);
    QVERIFY(CChartContainer::ShowMeasurement(*chart, file));
    const CChart* z = chart->GetChart(2);
    QCOMPARE(z->m_points.size(), static_cast<std::size_t>(points));
    // The first and last drawn values must equal the channel's values at the expected sample
    // indices, so the curve is the contiguous slice between them.
    QCOMPARE(z->m_points.front().y, file.m_zAcceleration.GetValue(static_cast<std::uint16_t>(firstSample)));
    const int lastSample = firstSample + points - 1;
    QCOMPARE(z->m_points.back().y, file.m_zAcceleration.GetValue(static_cast<std::uint16_t>(lastSample)));
    QCOMPARE(chart->m_endX, endX);
  }

  void showingAgainReplacesTheCurvesAndAddsOneZoomEntry() {
    CTMLFile file;
    Plain(file, 1200, 400, 900, 950);
    QVERIFY(CChartContainer::ShowMeasurement(*chart, file));
    // The second show replaces all six curves; the new ones get ids 6 to 11 rather than reusing 0
    // to 5.
    QVERIFY(CChartContainer::ShowMeasurement(*chart, file));
    QCOMPARE(chart->m_charts.size(), std::size_t{6});
    QCOMPARE(chart->m_zoomHistory.size(), std::size_t{2});
    QCOMPARE(chart->GetMaxChartId(), 11);
    // Undoing the zoom entry added by the second show leaves the range of the first show, which
    // ends at 14 s.
    chart->UndoZoom();
    QCOMPARE(chart->m_endX, 14.0);
  }

  void aRefusedParameterBlockLeavesTheChartAlone_data() {
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("rate");
    QTest::newRow("block not valid") << false << 50;
    QTest::newRow("no sample rate") << true << 0;
  }
  void aRefusedParameterBlockLeavesTheChartAlone() {
    QFETCH(bool, valid);
    QFETCH(int, rate);
    CTMLFile shown;
    Plain(shown, 1200, 400, 900, 950);
    QVERIFY(CChartContainer::ShowMeasurement(*chart, shown));
    chart->m_tracking = true;
    CTMLFile broken;
    Plain(broken, 1200, 100, 500, 500);
    // Either an invalid block or a sample rate of 0 must make the show refuse the file.
    broken.m_parameters.m_valid = valid;
    broken.m_parameters.m_sampleRate = static_cast<std::uint8_t>(rate);
    // Prefilled with 9 so that the check below shows the refused call left curvesShown untouched.
    MeasurementShowReport report{9, 9, 9};
    QVERIFY(!CChartContainer::ShowMeasurement(*chart, broken, &report));
    QCOMPARE(report.curvesShown, 9);
    QCOMPARE(chart->m_charts.size(), std::size_t{6});
    QCOMPARE(chart->m_endX, 14.0);
    // Tracking stays on, unlike a successful show, which switches it off (see
    // showingSwitchesTrackingAndScalingOff).
    QVERIFY(chart->m_tracking);
    QVERIFY(chart->m_containerName == shown.GetChartTitle());
  }

  // A measurement without a jerk channel does not leave the previous one's jerk behind.
  void anInvalidChannelTakesThePreviousCurveAway() {
    CTMLFile first;
    Plain(first, 1200, 400, 900, 950);
    QVERIFY(CChartContainer::ShowMeasurement(*chart, first));
    CTMLFile second;
    // Every record is loaded except jerk, so that channel has nothing to show and counts as
    // skipped.
    QVERIFY(second.ParseRecords(PlainFile(1200), kLoadAll & ~kLoadJerk));
    second.m_results.m_stop = 600;
    MeasurementShowReport report;
    QVERIFY(CChartContainer::ShowMeasurement(*chart, second, &report));
    QCOMPARE(report.curvesShown, 5);
    QCOMPARE(report.channelsSkipped, 1);
    QCOMPARE(chart->m_charts.size(), std::size_t{5});
    // The old "Ruck" curve is gone rather than kept from the first show; the name lookup gives -1
    // for a curve that is absent.
    QCOMPARE(chart->GetChartIdByName(u"Ruck"), -1);
    QCOMPARE(chart->GetChart(chart->GetChartIdByName(u"Distanz"))->m_points.size(), std::size_t{600});
  }

  // A measurement whose range is empty shows nothing, says so, and keeps no inverted Y range.
  void anEmptyRangeEmptiesTheChartAndReportsIt() {
    CTMLFile first;
    Plain(first, 1200, 400, 900, 950);
    QVERIFY(CChartContainer::ShowMeasurement(*chart, first));
    CTMLFile empty;
    // Start, stop and mark all at 0 leave an empty range, so every one of the six channels is
    // skipped.
    Plain(empty, 1200, 0, 0, 0);
    MeasurementShowReport report;
    QVERIFY(!CChartContainer::ShowMeasurement(*chart, empty, &report));
    QCOMPARE(report.curvesShown, 0);
    QCOMPARE(report.channelsSkipped, 6);
    QVERIFY(chart->m_charts.empty());
    // DBL_MAX and -DBL_MAX are the unset pair, the starting values later widened by each curve's
    // values.
    QCOMPARE(chart->m_yMin, DBL_MAX);
    QCOMPARE(chart->m_yMax, -DBL_MAX);
    QVERIFY(chart->m_containerName == empty.GetChartTitle());
  }

  // Two samples are too few for a curve: false, though the Y range of their values is set.
  void aTwoSampleRangeFailsEveryChannelButSetsTheYRange() {
    CTMLFile file;
    // Start 0 and stop 2 give a range of only two samples.
    Plain(file, 1200, 0, 2, 0);
    MeasurementShowReport report;
    QVERIFY(!CChartContainer::ShowMeasurement(*chart, file, &report));
    QCOMPARE(report.channelsFailed, 6);
    QVERIFY(chart->m_charts.empty());
    QVERIFY(chart->m_yMin <= chart->m_yMax);
    QVERIFY(chart->m_yMin != DBL_MAX);
  }

  void aChannelIsDrawnWithAUsableFactor_data() {
    QTest::addColumn<double>("factor");
    QTest::addColumn<double>("multiplier");
    QTest::newRow("0.1 draws ten times") << 0.1 << 10.0;
    QTest::newRow("10 draws a tenth") << 10.0 << 0.1;
    // A factor of 0, a negative factor, an infinite factor or NaN gives no usable inverse, so
    // these draw with multiplier 1.
    QTest::newRow("0 draws as stored") << 0.0 << 1.0;
    QTest::newRow("negative draws as stored") << -0.5 << 1.0;
    QTest::newRow("infinite draws as stored") << std::numeric_limits<double>::infinity() << 1.0;
    QTest::newRow("NaN draws as stored") << std::numeric_limits<double>::quiet_NaN() << 1.0;
  }
  void aChannelIsDrawnWithAUsableFactor() {
    QFETCH(double, factor);
    QFETCH(double, multiplier);
    CTMLFile file;
    Plain(file, 300, 0, 200, 0);
    file.m_zAcceleration.m_displayFactor = factor;
    // Seeds that the channel widens: the expected bounds are these seeds widened by the drawn
    // extremes, compared to within a relative 1e-9.
    double minimum = 100.0;
    double maximum = -100.0;
    // Adds only the Z channel, so it becomes chart 0 of the empty container.
    QVERIFY(CChartContainer::AddMeasurementChannel(file.m_zAcceleration, minimum, maximum, *chart, 0, 200, 50.0));
    QCOMPARE(chart->GetChart(0)->m_multiplier, multiplier);
    QVERIFY(std::isfinite(minimum) && std::isfinite(maximum));
    double lowest = DBL_MAX;
    double highest = -DBL_MAX;
    for (double v : DrawnValues(*chart->GetChart(0))) {
      lowest = std::min(lowest, v);
      highest = std::max(highest, v);
    }
    QVERIFY(std::fabs(std::min(100.0, lowest) - minimum) < 1e-9 * std::max(1.0, std::fabs(minimum)));
    QVERIFY(std::fabs(std::max(-100.0, highest) - maximum) < 1e-9 * std::max(1.0, std::fabs(maximum)));
  }

  void showingSwitchesTrackingAndScalingOff() {
    CTMLFile file;
    Plain(file, 1200, 400, 900, 950);
    // Tracking, scaling, selection and a tracked point are set beforehand so that the checks below
    // show a successful show resetting every one of them.
    chart->m_tracking = true;
    chart->m_localScaling = true;
    chart->m_selectedChartId = 3;
    chart->m_trackX = 1.0;
    chart->m_trackedPoints.emplace(0, PointT<double>{1, 1});
    QVERIFY(CChartContainer::ShowMeasurement(*chart, file));
    QVERIFY(!chart->m_tracking && !chart->m_localScaling);
    QCOMPARE(chart->m_selectedChartId, -1);
    QCOMPARE(chart->m_dataViewChartId, -1);
    // DBL_MAX here means no X position is tracked.
    QCOMPARE(chart->m_trackX, DBL_MAX);
    QVERIFY(chart->m_trackedPoints.empty());
  }

  // The data view lists a curve of the ride shown; the next ride closes it and its marks.
  void theNextRideClosesTheDataViewOfTheOneBefore() {
    CTMLFile file;
    Plain(file, 1200, 400, 900, 950);
    QVERIFY(CChartContainer::ShowMeasurement(*chart, file));
    // Opens the data view on one of the curves, which sets m_dataViewChartId.
    chart->OnCommand(IDM_VIEWDATA);
    QVERIFY(chart->m_pDataView != nullptr);
    // Marks that curve's fourth point in the data view, so there is a mark for the next show to
    // clear.
    chart->m_dataViewPoints.emplace(chart->m_dataViewChartId, chart->GetChart(chart->m_dataViewChartId)->m_points[3]);
    QVERIFY(CChartContainer::ShowMeasurement(*chart, file));
    QVERIFY(chart->m_pDataView == nullptr);
    QVERIFY(chart->m_dataViewPoints.empty());
  }
};

// QTEST_MAIN supplies the main function that runs the private slots; the .moc include is needed
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(MeasurementDisplayQTest)
#include "MeasurementDisplayQTest.moc"

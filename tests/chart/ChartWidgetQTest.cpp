// The chart window driven by mouse, wheel, keys, commands and the context menu, offscreen.
#include <QAction>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <QXmlStreamReader>
#include <QtTest>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartDataView.h"
#include "ChartCtrlLib/ChartPainter.h"
#include "ChartCtrlLib/PaintStyle.h"
#include "platform/Prompt.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"

namespace {

// The range is inclusive of `to`; the 1e-9 slack lets accumulated steps still reach it, so (0, 10,
// 1.0, 0.5) gives 21 points.
std::vector<PointT<double>> Line(double from, double to, double y, double step = 1.0) {
  std::vector<PointT<double>> points;
  for (double x = from; x <= to + 1e-9; x += step) points.push_back({x, y});
  return points;
}

// The wheel turns at the window's centre, with only a vertical angle delta; 120 is one notch.
void SendWheel(QWidget& w, int delta, Qt::KeyboardModifiers modifiers) {
  const QPointF at(w.width() / 2.0, w.height() / 2.0);
  QWheelEvent event(at, w.mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&w, &event);
}

// The menu's items for the curves: those above its first separator.
QList<QAction*> CurveItems(const QMenu& menu) {
  // This relies on the menu listing the curves first, before any separator.
  QList<QAction*> items;
  for (QAction* item : menu.actions()) {
    if (item->isSeparator()) break;
    items << item;
  }
  return items;
}

// qFatal stops the whole run when a caption is missing, so a renamed item fails loudly rather than
// through a null pointer.
QAction* MenuItem(const QMenu& menu, const char* caption) {
  for (QAction* item : menu.actions())
    if (item->text() == QLatin1String(caption)) return item;
  qFatal("no menu item \"%s\"", caption);
}

}  // namespace

// init builds a fresh chart before every test slot and cleanup destroys it, so no state carries
// over between slots.
class ChartWidgetQTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<CChartContainer> chart;
  // The ids AddChart returned for the curve at y = 1 ("Low") and the one at y = 3 ("High").
  int low = -1;
  int high = -1;

  // This rounds through the last painted transform, which init checks is present.
  int ScreenX(double x) const {
    return static_cast<int>(std::lround(chart->m_transform->ToScreenX(x)));
  }
  int ScreenY(double y) const {
    return static_cast<int>(std::lround(chart->m_transform->ToScreenY(y)));
  }
  QPoint At(double x, double y) const { return QPoint(ScreenX(x), ScreenY(y)); }

 private slots:
  // A 407-pixel width gives a 400-pixel plot starting at pixel 3 (see ScreenX(start) == 3 below).
  // Over x = 0 to 10 that is 40 pixels a unit, which the move and label offsets below rely on.
  void init() {
    chart = std::make_unique<CChartContainer>();
    chart->resize(407, 307);
    low = chart->AddChart(Line(0, 10, 1.0, 0.5), 0, 2.0f, 0.0f, 0xFFFF0000u, false, u"Low");
    high = chart->AddChart(Line(0, 10, 3.0, 0.5), 0, 2.0f, 0.0f, 0xFF0000FFu, false, u"High");
    chart->GetChart(high)->SetUnitText(u"m/s²");
    chart->SetAxisXLabel(u"s");
    chart->m_yMin = 0;
    chart->m_yMax = 4;
    chart->show();
    QVERIFY(QTest::qWaitForWindowExposed(chart.get()));
    // The repaint produces the transform that ScreenX and ScreenY need.
    chart->repaint();
    QVERIFY(chart->m_transform.has_value());
  }

  void cleanup() { chart.reset(); }

  // States: the first shift-click sets an anchor; the second shift-press sets a new range, with
  // one history entry; a further press is ignored; the release draws it (StateZoomed). The 0.05
  // tolerance covers pixel rounding of 1/40 of a unit.
  void shiftClicksZoomBetweenTwoPointsAndReleaseShowsIt() {
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(2, 2));
    QCOMPARE(chart->m_state, int(StateAnchorSet));
    QCoreApplication::processEvents();  // the marker's paint keeps the anchor
    QCOMPARE(chart->m_state, int(StateAnchorSet));
    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(8, 2));
    QCOMPARE(chart->m_state, int(StateNewRange));
    QVERIFY(std::fabs(chart->m_startX - 2) < 0.05 && std::fabs(chart->m_endX - 8) < 0.05);
    QCOMPARE(chart->m_zoomHistory.size(), std::size_t(1));
    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::ShiftModifier,
                      At(5, 2));  // ignored in state 2
    QCOMPARE(chart->m_zoomHistory.size(), std::size_t(1));
    QTest::mouseRelease(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(5, 2));
    QCOMPARE(chart->m_state, int(StateZoomed));
  }

  // The first paint after the anchor click draws the red marker at the anchor, between the two
  // curves. The paint after that removes both marker and anchor and returns to full view.
  void theNextPaintShowsTheZoomMarkerAndKeepsTheAnchor() {
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(2.5, 2));
    const QImage marked = chart->grab().toImage();
    QCOMPARE(QColor(marked.pixel(ScreenX(2.5), ScreenY(2.3))), QColor(Qt::red));
    QCOMPARE(chart->m_state, int(StateAnchorSet));
    const QImage after = chart->grab().toImage();  // a later paint takes marker and anchor away
    QCOMPARE(QColor(after.pixel(ScreenX(2.5), ScreenY(2.3))), QColor(Qt::white));
    QCOMPARE(chart->m_state, int(StateFullView));
  }

  // Two paints after the click drop the anchor, so the next shift-click starts over with a new
  // anchor at 4.
  void aRepaintBetweenShiftClicksCancelsTheAnchor() {
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(2, 2));
    chart->repaint();
    chart->repaint();
    QCOMPARE(chart->m_state, int(StateFullView));
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(4, 2));
    QCOMPARE(chart->m_state, int(StateAnchorSet));
    QVERIFY(std::fabs(chart->m_zoomAnchorX - 4) < 0.05);
  }

  // Two clicks on one pixel would make a range of width zero; it is refused with no history, the
  // start unchanged and the scale still finite.
  void shiftClicksOnOnePixelAreRefused() {
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(3, 2));
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(3, 2));
    QVERIFY(chart->m_zoomHistory.empty());
    QCOMPARE(chart->m_startX, 0.0);
    QVERIFY(std::isfinite(chart->m_transform->scaleX));
  }

  // The base-class ZoomToRange leaves StateNewRange with nothing drawn. The following press sets
  // no anchor (it stays 0) and its release only draws the range, so the anchor comes with the next
  // click.
  void theFirstShiftClickAfterANewRangeIsSwallowed() {
    chart->CChartModel::ZoomToRange(1, 9);  // as showing a measurement leaves it
    QTest::mousePress(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(3, 2));
    QCOMPARE(chart->m_state, int(StateNewRange));
    QCOMPARE(chart->m_zoomAnchorX, 0.0);
    QTest::mouseRelease(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(3, 2));
    QCOMPARE(chart->m_state, int(StateZoomed));
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ShiftModifier, At(3, 2));
    QCOMPARE(chart->m_state, int(StateAnchorSet));
  }

  // Each arrow moves the range by a tenth of its width (1 unit), Right towards smaller x, and each
  // move pushes one history entry, so two undos walk back through -1 to 0 and full view.
  void arrowKeysMoveAndUndoRestores() {
    QTest::keyClick(chart.get(), Qt::Key_Right);
    QCOMPARE(chart->m_startX, -1.0);
    QCOMPARE(chart->m_endX, 9.0);
    QTest::keyClick(chart.get(), Qt::Key_Left);
    QCOMPARE(chart->m_startX, 0.0);
    QCOMPARE(chart->m_zoomHistory.size(), std::size_t(2));
    chart->OnCommand(IDM_UNDOZOOM);
    QCOMPARE(chart->m_startX, -1.0);
    chart->OnCommand(IDM_UNDOZOOM);
    QCOMPARE(chart->m_startX, 0.0);
    QCOMPARE(chart->m_state, int(StateFullView));
  }

  // An accepted zoom or move is drawn at once on a shown chart (state 3): the picture's transform
  // puts the new start on the plot's left edge. A hidden chart keeps its last picture and leaves
  // the range to be shown (state 2). A refused range changes nothing: 0 or 3 by the history.
  void zoomAndMoveShowTheRangeAndSetTheStateCode_data() {
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("zoomedBefore");  // to [1, 9]
    QTest::addColumn<bool>("move");          // MoveRange(a) in place of ZoomAndRedraw(a, b)
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<int>("state");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    // ZoomAndRedraw(8, 2) yields [2, 8], so the ends may come in either order.
    QTest::newRow("zoom, shown") << true << false << false << 8.0 << 2.0 << int(StateZoomed) << 2.0 << 8.0;
    QTest::newRow("zoom, hidden") << false << false << false << 8.0 << 2.0 << int(StateNewRange) << 2.0 << 8.0;
    // MoveRange(a) shifts both ends by -a: from [0, 10], a = 1 gives [-1, 9].
    QTest::newRow("move, shown") << true << false << true << 1.0 << 0.0 << int(StateZoomed) << -1.0 << 9.0;
    // Zoomed first to [1, 9]; a = -1 gives [2, 10], but the hidden chart only records it
    // (StateNewRange).
    QTest::newRow("move, hidden") << false << true << true << -1.0 << 0.0 << int(StateNewRange) << 2.0 << 10.0;
    QTest::newRow("refused, no history") << true << false << false << 20.0 << 30.0 << int(StateFullView) << 0.0 << 10.0;
    QTest::newRow("refused, with history") << true << true << false << 20.0 << 30.0 << int(StateZoomed) << 1.0 << 9.0;
    // Shifting [1, 9] by -20 is refused; the earlier zoom leaves the state at StateZoomed.
    QTest::newRow("move out of the full range") << false << true << true << 20.0 << 0.0 << int(StateZoomed) << 1.0 << 9.0;
  }
  void zoomAndMoveShowTheRangeAndSetTheStateCode() {
    QFETCH(bool, shown);
    QFETCH(bool, zoomedBefore);
    QFETCH(bool, move);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(int, state);
    QFETCH(double, start);
    QFETCH(double, end);
    // The earlier zoom is drawn while the chart is still shown, so its transform already starts at
    // 1.
    if (zoomedBefore) chart->ZoomAndRedraw(1, 9);
    const double startBefore = chart->m_startX;
    if (!shown) chart->hide();
    QCOMPARE(move ? chart->MoveRange(a) : chart->ZoomAndRedraw(a, b), state);
    QCOMPARE(chart->m_state, state);
    QCOMPARE(chart->m_startX, start);
    QCOMPARE(chart->m_endX, end);
    // A shown chart redraws at once, so the new start lands on the plot's left edge at pixel 3; a
    // hidden one keeps the old transform, where the old start is still at pixel 3.
    QCOMPARE(ScreenX(shown ? start : startBefore), 3);
  }

  // Each move is its own history entry, so one undo per move brings back [0, 10] and full view.
  void moveTwiceThenUndoTwiceReturns() {
    chart->MoveRange(1.0);
    chart->MoveRange(1.0);
    QCOMPARE(chart->m_startX, -2.0);
    chart->UndoZoom();
    chart->UndoZoom();
    QCOMPARE(chart->m_startX, 0.0);
    QCOMPARE(chart->m_endX, 10.0);
    QCOMPARE(chart->m_state, int(StateFullView));
  }

  // With the tracking label open a move takes it along to the tracked point's new place.
  void aMoveTakesTheTrackingLabelAlong() {
    // Tracking on, then a click near the curves opens the label at 4.5.
    chart->OnCommand(IDM_TRACKING);
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, At(4.5, 2));
    const int left = chart->m_pTrackingLabel->geometry().left();
    // At 40 pixels a unit, the 1-unit shift moves the tracked point, and so the label, 40 pixels
    // left.
    QCOMPARE(chart->MoveRange(-1.0), int(StateZoomed));  // [1, 11]: a tenth of 400 pixels left
    QCOMPARE(chart->m_pTrackingLabel->geometry().left(), left - 40);
    QVERIFY(chart->m_pTrackingLabel->isVisible());
  }

  void shiftWheelMovesTheRange() {
    // With a range 10 wide, one notch shifts it one unit.
    SendWheel(*chart, -120, Qt::ShiftModifier);  // towards the user: smaller X values
    QCOMPARE(chart->m_startX, -1.0);
    SendWheel(*chart, 120, Qt::ShiftModifier);
    // The return to 0 is compared within 1e-12 rather than exactly.
    QVERIFY(std::fabs(chart->m_startX) < 1e-12);
  }

  // A ctrl-click on the curve at y = 3 turns per-curve scaling on and selects that curve. A wheel
  // notch adds one step, PageDown takes ten away, and a step that would pass below 0.1 stops at
  // 0.1; the other curve keeps 1.0.
  void ctrlClickSelectsAndWheelScalesTheSelectedCurve() {
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ControlModifier, At(4.0, 3));
    QVERIFY(chart->m_localScaling);
    QCOMPARE(chart->m_selectedChartId, high);
    // GetMultiplierStep returns the curve's current multiplier together with the step the wheel
    // adds.
    const auto [m, step] = chart->GetMultiplierStep(*chart->GetChart(high));
    SendWheel(*chart, 120, Qt::ControlModifier);
    QCOMPARE(chart->GetChart(high)->m_multiplier, m + step);
    QTest::keyClick(chart.get(), Qt::Key_PageDown);
    QCOMPARE(chart->GetChart(high)->m_multiplier, m + step - 10 * step);
    chart->GetChart(high)->m_multiplier = 0.1 + step / 2;  // one step down would pass below 0.1
    SendWheel(*chart, -120, Qt::ControlModifier);
    QCOMPARE(chart->GetChart(high)->m_multiplier, 0.1);
    QCOMPARE(chart->GetChart(low)->m_multiplier, 1.0);
    // Ctrl-click on empty plot area switches per-curve scaling off.
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::ControlModifier, At(4.2, 2));
    QVERIFY(!chart->m_localScaling);
    QCOMPARE(chart->GetSelectedChartId(), -1);
  }

  void middleButtonTracksAndTheLabelShowsTheValues() {
    // A middle click toggles tracking and sets the cross cursor; the left click then opens the
    // label.
    QTest::mouseClick(chart.get(), Qt::MiddleButton, Qt::NoModifier, At(5, 2));
    QVERIFY(chart->m_tracking);
    QCOMPARE(chart->cursor().shape(), Qt::CrossCursor);
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, At(4.5, 2));
    QVERIFY(chart->TrackingLabelExists());
    QVERIFY(chart->m_pTrackingLabel->isVisible());
    const LabelEntries& rows = chart->m_pTrackingLabel->m_entries;
    QCOMPARE(rows.size(), std::size_t(2));
    // One row per curve: the first row is "Low" and the last is "High", which shows the clicked x
    // with the axis unit and its own y with its own unit.
    QCOMPARE(rows.begin()->second.first, std::u16string(u"Low"));
    QCOMPARE(rows.rbegin()->second.second, std::u16string(u"X=4.5 s"));
    QCOMPARE(rows.rbegin()->second.third, std::u16string(u"Y=3 m/s²"));
    // Left of the middle: the label stands 6 pixels right of the click.
    QCOMPARE(chart->m_pTrackingLabel->geometry().left(), ScreenX(4.5) + 6);
    // A second middle click ends tracking: the label is deleted, the tracked x goes back to
    // DBL_MAX and the arrow cursor returns.
    QTest::mouseClick(chart.get(), Qt::MiddleButton, Qt::NoModifier, At(5, 2));
    QVERIFY(!chart->m_tracking);
    QVERIFY(!chart->m_pTrackingLabel);
    QCOMPARE(chart->m_trackX, DBL_MAX);
    QCOMPARE(chart->cursor().shape(), Qt::ArrowCursor);
  }

  void aClickWithNothingNearClosesTheLabel() {
    chart->OnCommand(IDM_TRACKING);
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, At(4.5, 2));
    QVERIFY(chart->TrackingLabelExists());
    // Pixel (1, 1) lies in the frame, away from every curve, so the label closes and the tracked
    // points are cleared.
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    QVERIFY(!chart->m_pTrackingLabel);
    QVERIFY(chart->m_trackedPoints.empty());
  }

  void scalingHidesTheLabelUntilTheTimerBringsItBack() {
    chart->OnCommand(IDM_TRACKING);
    QTest::mouseClick(chart.get(), Qt::LeftButton, Qt::NoModifier, At(6, 2));
    // Per-curve scaling selects "Low" here, which the Up key then scales.
    chart->OnCommand(IDM_LOCALSCALING);
    QCOMPARE(chart->m_selectedChartId, low);
    QTest::keyClick(chart.get(), Qt::Key_Up);
    QVERIFY(!chart->m_pTrackingLabel->isVisible());
    // The Up key hides the label; a timer brings it back within the 3-second limit.
    QTRY_VERIFY_WITH_TIMEOUT(chart->m_pTrackingLabel->isVisible(), 3000);
  }

  void legendListsTheVisibleCurves() {
    chart->OnCommand(IDM_LEGEND);
    QVERIFY(chart->LegendExists());
    QVERIFY(chart->m_pLegend->isVisible());
    QCOMPARE(chart->m_pLegend->m_entries.size(), std::size_t(2));
    // The legend sits 6 pixels in from the right and top edges; geometry().right() is one less
    // than the edge, hence the + 1.
    QCOMPARE(chart->m_pLegend->geometry().right() + 1, chart->width() - 6);
    QCOMPARE(chart->m_pLegend->geometry().top(), 6);
    // The entries follow visibility: hiding "Low" leaves only "High", and a second command closes
    // the legend.
    chart->ToggleChartVisibility(low);
    QCOMPARE(chart->m_pLegend->m_entries.size(), std::size_t(1));
    QCOMPARE(chart->m_pLegend->m_entries.begin()->second.first, std::u16string(u"High"));
    chart->OnCommand(IDM_LEGEND);
    QVERIFY(!chart->m_pLegend);
  }

  void theCurveRunsInItsColour() {
    chart->GetChart(low)->m_showPoints = false;
    const QImage image = chart->grab().toImage();
    // These x values lie midway between the half-unit points, so no marker of "High" covers the
    // sampled pixel.
    for (double x : {1.25, 3.75, 6.25, 8.75}) {
      QCOMPARE(QColor(image.pixel(ScreenX(x), ScreenY(1.0))), QColor(0xFF, 0, 0));
      QCOMPARE(QColor(image.pixel(ScreenX(x), ScreenY(3.0))), QColor(0, 0, 0xFF));
      // Three pixels below y = 2 lies between the two curves, and the pixel must still be
      // background.
      QCOMPARE(QColor(image.pixel(ScreenX(x), ScreenY(2.0) + 3)), QColor(Qt::white));
    }
    chart->ToggleChartVisibility(low);
    const QImage hidden = chart->grab().toImage();
    int red = 0;
    // Once "Low" is hidden, no strongly red pixel may remain anywhere in that column.
    for (int y = 0; y < hidden.height(); ++y) {
      const QColor c(hidden.pixel(ScreenX(3.75), y));
      red += c.red() > 200 && c.green() < 100;
    }
    QCOMPARE(red, 0);
  }


  // The dash pattern runs along the whole curve, however short its segments and however dense
  // its points: the line shows gaps of the background.
  void aDashedCurveKeepsItsGaps_data() {
    QTest::addColumn<double>("step");
    QTest::newRow("segments shorter than a dash") << 0.1;
    QTest::newRow("several points per pixel") << 0.005;
  }
  // The chart is drawn straight into an image, with no window involved; the inner scope ends the
  // painter before any pixel is read.
  void aDashedCurveKeepsItsGaps() {
    QFETCH(double, step);
    CChartContainer dashed;
    dashed.resize(407, 307);
    const int id = dashed.AddChart(Line(0, 10, 1.0, step), DashStyleDash, 2.0f, 0.0f, 0xFFFF0000u,
                                   false, u"Dashed");
    dashed.GetChart(id)->m_showPoints = false;
    dashed.m_yMin = 0;
    dashed.m_yMax = 3.5;
    QImage image(dashed.size(), QImage::Format_ARGB32_Premultiplied);
    {
      QPainter graphics(&image);
      dashed.RenderChart(graphics, image.width(), image.height());
    }
    const int y = static_cast<int>(std::lround(dashed.m_transform->ToScreenY(1.0)));
    int red = 0;
    int background = 0;
    // Along the row of y = 1 over x 50 to 349, more than 100 pure red pixels and more than 20
    // white ones show both dashes and gaps.
    for (int x = 50; x < 350; ++x) {
      const QColor c(image.pixel(x, y));
      red += c == QColor(0xFF, 0, 0);
      background += c == QColor(Qt::white);
    }
    QVERIFY2(red > 100, QByteArray::number(red));
    QVERIFY2(background > 20, QByteArray::number(background));
  }

  void twoPointsInViewAreDrawnFaint() {
    chart->GetChart(low)->m_showPoints = false;
    chart->ToggleChartVisibility(high);
    chart->m_yMax = 3.5;             // keeps the line off the grid
    // The range brackets take one point beyond each end, so only the points at 2.0 and 2.5 are
    // drawn.
    chart->ZoomAndRedraw(2.1, 2.4);  // only the points at 2.0 and 2.5 take part
    const QImage image = chart->grab().toImage();
    const QColor c(image.pixel(ScreenX(2.25), ScreenY(1.0)));
    QCOMPARE(c.red(), 255);
    // 255 - 0x40 = 191 is white's green channel left under red at alpha 0x40.
    QVERIFY(std::abs(c.green() - (255 - 0x40)) <= 2);  // red at alpha 0x40 over white
  }

  void theSelectionHighlightIsOnScreenOnly() {
    CChart& curve = *chart->GetChart(low);
    curve.m_showPoints = false;
    curve.m_selected = true;
    // DrawCurve paints the selected curve over x 0 to 10 at the given scale: 1 as on screen, 1.5
    // as on a page.
    auto drawAt = [&](float scale) {
      QImage image(chart->size(), QImage::Format_ARGB32_Premultiplied);
      image.fill(Qt::white);
      QPainter graphics(&image);
      graphics.setRenderHint(QPainter::Antialiasing);
      QPainterPath path;
      curve.DrawCurve(curve.m_points, 0.0f, *chart->m_transform, path, graphics, scale, 0, 10);
      return image;
    };
    const QImage screen = drawAt(1.0f);
    const QImage page = drawAt(1.5f);
    const int x = ScreenX(5.25);
    const int y =
        ScreenY(1.0) + 3;  // beyond the 2- and 3-pixel lines, inside the 8-pixel highlight
    QVERIFY(QColor(screen.pixel(x, y)).green() < 250);
    QCOMPARE(QColor(page.pixel(x, y)), QColor(Qt::white));
  }

  // The window shows the chart drawn over its background to the last pixel column and row, where
  // the border is blended, whatever the memory of the off-screen picture held before. (Small
  // enough for the sanitizer to fill all of that memory with its marker byte.)
  void theWindowShowsTheChartOverItsBackgroundToTheLastPixel() {
    CChartContainer small;
    small.resize(30, 24);
    small.m_backColor = 0xFF00C000u;
    small.AddChart(Line(0, 10, 1.0), 0, 2.0f, 0.0f, 0xFFFF0000u, false, {});
    const QImage shown = small.grab().toImage();
    QImage expected(small.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(QColor(0, 0xC0, 0));
    {
      QPainter graphics(&expected);
      small.RenderChart(graphics, expected.width(), expected.height());
    }
    QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
  }

  void aHiddenChartMapsToItsOwnSize() {
    CChartContainer hidden;
    hidden.resize(107, 57);
    hidden.AddChart(Line(0, 10, 1.0), 0, 2.0f, 0.0f, 0xFF000000u, false, {});
    // The chart is never shown, yet its transform maps x = 10 to 103: a plot from pixel 3 to 103
    // inside a width of 107.
    hidden.UpdateTransform();
    QCOMPARE(hidden.m_transform->ToScreenX(10), 103.0f);
  }

  void anEmptyChartPutsItsAxesOnTheLeftAndBottomEdges() {
    CChartContainer empty;
    empty.resize(200, 100);
    QImage image(empty.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter graphics(&image);
    empty.RenderChart(graphics, 200, 100);
    QCOMPARE(empty.m_vertAxisMode, 0);
    QCOMPARE(empty.m_horzAxisMode, 2);
    // The horizontal axis sits at 96, four pixels above the 100-pixel height.
    QCOMPARE(empty.m_horzAxisY, 96.0f);
  }

  void legendIsAsWideAsItsLongestName() {
    chart->OnCommand(IDM_LEGEND);
    const QFontMetricsF metrics(ChartFont(7));
    const double name = metrics.horizontalAdvance(QStringLiteral("High"));
    // Width = ceil(26 + name width + 3) + 2, with "High" as the name measured; height = ceil(3 +
    // two text rows) + 2.
    QCOMPARE(chart->m_pLegend->width(), static_cast<int>(std::ceil(26 + name + 3)) + 2);
    QCOMPARE(chart->m_pLegend->height(), static_cast<int>(std::ceil(3 + 2 * metrics.height())) + 2);
  }

  void aLabelThatWouldStickOutIsPushedBack() {
    QWidget client;
    client.resize(100, 50);
    const RectI size{0, 0, 80, 20};
    // An 80 by 20 label in a 100 by 50 client is placed at top 24. Left of the middle it starts 6
    // pixels right of x (10 gives 16), pushed back so that its right edge is 99 (40 gives 19 to
    // 99).
    QCOMPARE(CDataWnd::PlaceLabel(client, size, 10), (RectI{16, 24, 96, 44}));
    QCOMPARE(CDataWnd::PlaceLabel(client, size, 40), (RectI{19, 24, 99, 44}));
    // Right of the middle it ends 6 pixels left of x (90 gives 4 to 84), pushed right to start at
    // 1 (60 gives 1 to 81).
    QCOMPARE(CDataWnd::PlaceLabel(client, size, 90), (RectI{4, 24, 84, 44}));
    QCOMPARE(CDataWnd::PlaceLabel(client, size, 60), (RectI{1, 24, 81, 44}));
    // The legend is placed 6 pixels in from the right (94) and the top.
    QCOMPARE(CDataWnd::PlaceLegend(client, size), (RectI{14, 6, 94, 26}));
  }

  void contextMenuTogglesEveryCurveWhateverItsId() {
    // Thirty more curves push the ids past 25, so the menu must map each item to its curve rather
    // than to a small fixed set of ids.
    for (int i = 0; i < 30; ++i)
      chart->AddChart(Line(0, 10, i), 0, 1.0f, 0.0f, 0xFF000000u, false, {});
    const int last = chart->GetMaxChartId();
    QVERIFY(last > 25);
    chart->ToggleChartVisibility(high);
    const auto menu = chart->BuildContextMenu();
    const QList<QAction*> items = CurveItems(*menu);
    QCOMPARE(items.size(), int(chart->m_charts.size()));
    // The check marks follow visibility: "Low" is shown, "High" was just hidden.
    QVERIFY(items[0]->isChecked());
    QVERIFY(!items[1]->isChecked());
    // The last item toggles the curve with the highest id.
    items.back()->trigger();
    QVERIFY(!chart->GetChart(last)->m_visible);
  }

  // Below the curves, the commands that no button sends, in three groups; the two switches
  // carry their state.
  void contextMenuOffersTheChartsCommandsBelowTheCurves() {
    // Each mix of the two switches must leave the same captions, with only the check marks
    // changing.
    for (const auto& [tracking, localScaling] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
      chart->m_tracking = tracking;
      chart->m_localScaling = localScaling;
      const auto menu = chart->BuildContextMenu();
      QStringList captions;
      for (const QAction* item : menu->actions()) captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
      const QStringList expected{"Low", "High", "-", "View chart data", "Save chart(s)", "Print charts", "-", "Zoom In",
                                 "Move Right", "Move Left", "-", "Enable Tracking", "Enable Loc Scaling"};
      QCOMPARE(captions, expected);
      QVERIFY(MenuItem(*menu, "Enable Tracking")->isCheckable());
      QCOMPARE(MenuItem(*menu, "Enable Tracking")->isChecked(), tracking);
      QVERIFY(MenuItem(*menu, "Enable Loc Scaling")->isCheckable());
      QCOMPARE(MenuItem(*menu, "Enable Loc Scaling")->isChecked(), localScaling);
    }
  }

  void contextMenuOpensTheDataViewOfTheFirstVisibleCurve() {
    // The scripted dialogs count any dialog the test did not expect.
    const qvtest::ScriptedDialogs dialogs;
    // With "Low" hidden, the data view opens on "High".
    chart->ToggleChartVisibility(low);
    MenuItem(*chart->BuildContextMenu(), "View chart data")->trigger();
    QCOMPARE(dialogs.Unexpected(), 0);
    QVERIFY(chart->m_pDataView != nullptr);
    QVERIFY(chart->m_pDataView->isVisible());
    QCOMPARE(chart->m_dataViewChartId, high);
    QCOMPARE(chart->m_pDataView->windowTitle(), QStringLiteral("Chart Data View"));
  }

  void contextMenuSavesTheVisibleCurvesAsXml() {
    qvtest::TempFolder folder;
    qvtest::ScriptedDialogs dialogs;
    const std::filesystem::path path = folder.Path() / "curves.xml";
    // The queued path answers the save dialog, and the file's Chart elements must name the shown
    // curves in order.
    dialogs.QueuePath(path);
    MenuItem(*chart->BuildContextMenu(), "Save chart(s)")->trigger();
    QCOMPARE(dialogs.FileRequests().size(), std::size_t{1});
    QFile saved(QString::fromStdString(path.string()));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&saved);
    QStringList names;
    while (!reader.atEnd()) {
      if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QStringLiteral("Chart"))
        names << reader.attributes().value(QStringLiteral("Name")).toString();
    }
    QCOMPARE(names, (QStringList{"Low", "High"}));
  }

  void contextMenuPrintsTheCharts() {
    qvtest::TempFolder folder;
    qvtest::ScriptedDialogs dialogs;
    // The print answer sends the output to a PDF in the temporary folder; a non-empty file shows
    // that something was printed.
    dialogs.QueuePrint(qvtest::ScriptedDialogs::PrintAnswer{folder.Path() / "printed.pdf", 1, 1});
    MenuItem(*chart->BuildContextMenu(), "Print charts")->trigger();
    QCOMPARE(dialogs.PrintRequests().size(), std::size_t{1});
    QCOMPARE(dialogs.Unexpected(), 0);
    QVERIFY(std::filesystem::file_size(folder.Path() / "printed.pdf") > 0);
  }

  void contextMenuZoomsMovesAndSwitches_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<bool>("localScaling");
    // From [0, 10]: Zoom In gives [1, 9]; Move Right shifts one unit towards smaller x, Move Left
    // towards larger.
    QTest::newRow("zoom in") << "Zoom In" << 1.0 << 9.0 << false << false;
    QTest::newRow("move right shows smaller X") << "Move Right" << -1.0 << 9.0 << false << false;
    QTest::newRow("move left shows larger X") << "Move Left" << 1.0 << 11.0 << false << false;
    QTest::newRow("tracking") << "Enable Tracking" << 0.0 << 10.0 << true << false;
    QTest::newRow("per-curve scaling") << "Enable Loc Scaling" << 0.0 << 10.0 << false << true;
  }

  void contextMenuZoomsMovesAndSwitches() {
    QFETCH(QString, caption);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(bool, tracking);
    QFETCH(bool, localScaling);
    MenuItem(*chart->BuildContextMenu(), qPrintable(caption))->trigger();
    QCOMPARE(chart->m_startX, start);
    QCOMPARE(chart->m_endX, end);
    QCOMPARE(chart->m_tracking, tracking);
    QCOMPARE(chart->m_localScaling, localScaling);
    // A second time the switch goes off again.
    if (tracking || localScaling) {
      MenuItem(*chart->BuildContextMenu(), qPrintable(caption))->trigger();
      QVERIFY(!chart->m_tracking && !chart->m_localScaling);
    }
  }

  void zoomInCommandAroundTheAnchor() {
    // Anchor at 5, the middle of [0, 10]: the zoom still narrows the range symmetrically, to [1,
    // 9].
    chart->m_state = StateAnchorSet;
    chart->m_zoomAnchorX = 5.0;  // the very middle still zooms in
    chart->OnCommand(IDM_ZOOMIN);
    QCOMPARE(chart->m_startX, 1.0);
    QCOMPARE(chart->m_endX, 9.0);
    chart->m_state = StateAnchorSet;
    // From [1, 9], an anchor at 2 gives [2, 8].
    chart->m_zoomAnchorX = 2.0;
    chart->OnCommand(IDM_ZOOMIN);
    QCOMPARE(chart->m_startX, 2.0);
    QCOMPARE(chart->m_endX, 8.0);
  }

  void pointMarkersCommandWithoutCurvesAsksForOne() {
    {
      qvtest::ScriptedPrompt prompt;
      CChartContainer empty;
      // Without curves the command posts one error prompt, which the scripted prompt records
      // instead of showing.
      empty.OnCommand(IDM_SHOWPOINTS);
      const platform::PromptRequest expected{u"Select a chart first", {}, platform::PromptIcon::Error, platform::PromptButtons::Ok};
      QCOMPARE(prompt.Asked().size(), std::size_t{1});
      QVERIFY(prompt.Asked()[0] == expected);
    }
    // With curves it turns "Low"'s markers off and switches per-curve scaling on.
    chart->OnCommand(IDM_SHOWPOINTS);
    QVERIFY(!chart->GetChart(low)->m_showPoints);
    QVERIFY(chart->m_localScaling);
  }

  // A window of 7 pixels or less has no room for a plot (3 pixels inside a frame one pixel
  // smaller than the window): it is painted to its last pixel, and its layout maps no pixel to
  // data, so a click finds nothing to track. One pixel of plot gives finite, positive scales.
  // A grid on a plot without height draws nothing.
  void tinyChartsPaintAndReturn() {
    // Sizes 1 to 7 leave no plot; 8 is the first with one plot pixel.
    for (int size = 1; size <= 8; ++size) {
      CChartContainer tiny;
      tiny.resize(size, size);
      tiny.AddChart(Line(0, 10, 1.0), 0, 2.0f, 0.0f, 0xFFFF0000u, false, {});
      const QImage image = tiny.grab().toImage();
      QCOMPARE(image.size(), QSize(size, size));
      for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) QCOMPARE(qAlpha(image.pixel(x, y)), 255);
      }
      QVERIFY(tiny.m_transform.has_value());
      const ChartTransform& t = *tiny.m_transform;
      QVERIFY(std::isfinite(t.scaleX) && std::isfinite(t.scaleY));
      QVERIFY(std::isfinite(t.offsetX) && std::isfinite(t.offsetY));
      if (size == 8) {
        QVERIFY(tiny.m_scaleX > 0 && tiny.m_scaleY > 0);
        continue;
      }
      QCOMPARE(tiny.m_scaleX, 0.0);
      QCOMPARE(tiny.m_scaleY, 0.0);
      // With no plot, any mouse point maps to (DBL_MAX, DBL_MAX), and with tracking on no label
      // opens.
      QCOMPARE(tiny.MousePointToData(size / 2, size / 2), (PointT<double>{DBL_MAX, DBL_MAX}));
      tiny.m_tracking = true;
      QVERIFY(tiny.ShowTrackingLabel(size / 2, size / 2) == nullptr);
      QVERIFY(tiny.m_trackedPoints.empty());
    }
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const QImage before = image;
    {
      QPainter graphics(&image);
      // The grid rectangle has zero width and a negative height, so the image must stay exactly as
      // it was.
      CChartPainter(graphics, *chart).DrawGrid(1.0f, RectF{3, 3, 0, -1}, 3, 3);
    }
    QCOMPARE(image, before);
  }

  void focusFrameOnlyWithFocus() {
    chart->activateWindow();
    chart->setFocus();
    QTRY_VERIFY(chart->hasFocus());
    const QImage focused = chart->grab().toImage();
    chart->clearFocus();
    const QImage unfocused = chart->grab().toImage();
    QVERIFY(!chart->hasFocus());
    // The dashed frame runs 3 pixels inside the border and goes with the focus.
    int changed = 0;
    // Rows 2 to 4 over x 10 to 199 hold the frame; more than 50 changed pixels show it appears and
    // goes with the focus.
    for (int x = 10; x < 200; ++x) {
      for (int y = 2; y <= 4; ++y) changed += focused.pixel(x, y) != unfocused.pixel(x, y);
    }
    QVERIFY(changed > 50);
  }
};

QTEST_MAIN(ChartWidgetQTest)
#include "ChartWidgetQTest.moc"

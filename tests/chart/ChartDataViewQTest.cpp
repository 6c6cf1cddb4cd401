// The data view opened through the chart's view data command, offscreen: which curve it shows,
// paging, window sizes and point counts, rows marked on the curve, clearing and closing,
// printing a range of pages to PDF, and the arrow buttons' looks.
#include <QMouseEvent>
#include <QPrinter>
#include <QProcess>
#include <QtTest>
#include <cmath>
#include <memory>
#include <vector>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartDataView.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"

namespace {

using platform::PromptAnswer;
using platform::PromptIcon;

// x = first, first + 1, ...; y a slow wave between 0 and 4.
std::vector<PointT<double>> Points(int count, double first = 0.0) {
  // Each y is 2 + 2·sin(0.4·i), so every value lies in [0, 4] and the first point is (first, 2.0);
  // x steps by exactly one, so point i has x = first + i.
  std::vector<PointT<double>> points;
  for (int i = 0; i < count; ++i) points.push_back({first + i, 2.0 + 2.0 * std::sin(i * 0.4)});
  return points;
}

// Returns null if the window is never exposed, so every caller checks the result with QVERIFY
// before using it. Curve 0 has whole-number x and curve 1 has x shifted by 0.5, which lets later
// checks tell from the printed x texts which curve a view shows. The Y range is pinned to [0, 4],
// the band that Points stays within.
std::unique_ptr<CChartContainer> ShownChart(int pointsPerCurve = 20) {
  auto chart = std::make_unique<CChartContainer>(u"Fahrt");
  chart->resize(600, 400);
  chart->AddChart(Points(pointsPerCurve), 0, 2.0f, 0.0f, 0xFF0000FFu, false, u"Erste");
  chart->AddChart(Points(pointsPerCurve, 0.5), 0, 2.0f, 0.0f, 0xFF008000u, false, u"Zweite");
  chart->m_yMin = 0;
  chart->m_yMax = 4;
  chart->show();
  if (!QTest::qWaitForWindowExposed(chart.get())) return nullptr;
  // repaint paints at once instead of waiting for the event loop, so the chart has drawn both
  // curves before the caller reads pixels or opens the view.
  chart->repaint();
  return chart;
}

// The window pixel at the centre of point `index`'s row.
QPoint RowCentre(const CChartDataView& view, int index) {
  // RowRect's result is dereferenced without a check, so index must be a row that RowRect places
  // on the view's current page.
  const RectF row = *view.m_layout.RowRect(index, view.m_currentPage);
  // Layout rectangles are in the view's own units, and dividing by m_scale turns them into widget
  // pixels; truncating to int picks the pixel that holds the row's centre.
  return QPoint(static_cast<int>((row.x + row.width / 2) / view.m_scale),
                static_cast<int>((row.y + row.height / 2) / view.m_scale));
}

// Pixels of exactly `colour` within `radius` of the chart point (x, y).
int PixelsNear(CChartContainer& chart, double x, double y, QRgb colour, int radius = 6) {
  // grab renders the chart as it stands now, so each call sees marks added or removed since the
  // previous one.
  const QImage image = chart.grab().toImage();
  // The data point goes through the chart's current transform, and rounding to the nearest whole
  // pixel gives the centre of the square that is scanned.
  const int cx = static_cast<int>(std::lround(chart.m_transform->ToScreenX(x)));
  const int cy = static_cast<int>(std::lround(chart.m_transform->ToScreenY(y)));
  int count = 0;
  // Scans a square 2·radius + 1 pixels wide (13 × 13 for the default 6), skips pixels outside the
  // image near the edges, and counts only exact colour matches, so blended edge pixels never add
  // to the count.
  for (int py = cy - radius; py <= cy + radius; ++py) {
    for (int px = cx - radius; px <= cx + radius; ++px) {
      if (image.rect().contains(px, py) && image.pixel(px, py) == colour) ++count;
    }
  }
  return count;
}

// Runs the external pdftotext tool with -layout and "-" so that the text goes to standard output.
// If the tool does not finish within 30 seconds, the result is empty and the callers' contains
// checks fail. Pages in the output are separated by form feeds, which callers split on.
QString PdfText(const std::filesystem::path& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QString::fromStdString(pdf.string()), QStringLiteral("-")});
  if (!process.waitForFinished(30000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Reads the single pixel at (24, 8) of the rendered button as its fill colour, so the button must
// be at least 25 × 9 pixels; the caller sizes it to 32 × 32.
QRgb Inside(CPageCtrl& button) { return button.grab().toImage().pixel(24, 8); }

}  // namespace

// Each private slot is one Qt Test case; a slot ending in _data supplies the rows that QFETCH
// reads in the slot of the same name without the suffix.
class ChartDataViewQTest : public QObject {
  Q_OBJECT

 private slots:
  void theCommandSaysWhenThereIsNothingToShow_data() {
    QTest::addColumn<bool>("withCurves");
    QTest::addColumn<QString>("message");
    QTest::newRow("no curves") << false << QStringLiteral("Chart Container Is Empty");
    QTest::newRow("every curve hidden, none selected") << true << QStringLiteral("View Chart Data: Has no visible or selected chart");
  }
  // A default-constructed chart either has no curves or has two curves that are all hidden, with
  // none selected. The single queued Ok answers the one expected message. The command must show
  // that message with no icon and must create no view.
  void theCommandSaysWhenThereIsNothingToShow() {
    QFETCH(bool, withCurves);
    QFETCH(QString, message);
    CChartContainer chart;
    if (withCurves) {
      for (int i = 0; i < 2; ++i) chart.AddChart(Points(5), 0, 2.0f, 0.0f, 0xFF000000u, false, {});
      // Hides every curve by writing m_visible directly. With nothing selected, this leaves the
      // command no curve to show.
      for (auto& [id, curve] : chart.m_charts) curve->m_visible = false;
    }
    qvtest::ScriptedPrompt prompt;
    prompt.Queue(PromptAnswer::Ok);
    chart.OnCommand(IDM_VIEWDATA);
    QCOMPARE(prompt.Asked().size(), std::size_t{1});
    QCOMPARE(QString::fromStdU16String(prompt.Asked()[0].text), message);
    QVERIFY(prompt.Asked()[0].icon == PromptIcon::None);
    QVERIFY(!chart.m_pDataView);
  }

  // Columns are the curve to select, the curve to hide (-1 means none for either), and the curve
  // id the view must show; the last row requires a selected curve to be shown even while it is
  // hidden.
  void theViewShowsTheSelectedCurveElseTheFirstVisible_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("hidden");
    QTest::addColumn<int>("shown");
    QTest::newRow("nothing selected") << -1 << -1 << 0;
    QTest::newRow("nothing selected, first hidden") << -1 << 0 << 1;
    QTest::newRow("second selected") << 1 << -1 << 1;
    QTest::newRow("second selected and hidden") << 1 << 1 << 1;
  }
  void theViewShowsTheSelectedCurveElseTheFirstVisible() {
    QFETCH(int, selected);
    QFETCH(int, hidden);
    QFETCH(int, shown);
    auto chart = ShownChart();
    QVERIFY(chart);
    if (selected != -1) {
      // SelectChart only selects while m_localScaling is on, as ChartModelTest's selection case
      // shows, so it is switched on before selecting.
      chart->m_localScaling = true;
      chart->m_selectedChartId = chart->SelectChart(selected, false);
    }
    if (hidden != -1) chart->GetChart(hidden)->m_visible = false;
    // Nothing is queued on the prompt, so the empty Asked() check proves the command opened the
    // view without showing any message.
    qvtest::ScriptedPrompt prompt;
    chart->OnCommand(IDM_VIEWDATA);
    QVERIFY(prompt.Asked().empty());
    const CChartDataView& view = *chart->m_pDataView;
    QVERIFY(view.isVisible());
    QCOMPARE(view.windowTitle(), QStringLiteral("Chart Data View"));
    QCOMPARE(view.m_chartId, shown);
    QCOMPARE(chart->m_dataViewChartId, shown);
    QVERIFY(view.m_points == chart->GetChart(shown)->m_points);
    // Point 3 has x = 3 on curve 0 and x = 3.5 on curve 1, so the fourth x text shows which
    // curve's points were formatted.
    QCOMPARE(view.m_xTexts[3], std::u16string(chart->GetChart(shown)->m_points[3].x == 3 ? u"3" : u"3.5"));
    // The title is expected to begin with the curve's name, its point count in parentheses and a
    // run of spaces, and may continue after them.
    QVERIFY(view.m_title.starts_with(chart->GetChart(shown)->m_name + u" (20 Points)      "));
  }

  // Each button pages as far as there are pages and is disabled where it would not move.
  void theArrowsPageThrough65535Points() {
    // The chart is never shown, so paging is checked on a view that needs no painted chart.
    auto chart = std::make_unique<CChartContainer>();
    chart->AddChart(Points(65535), 0, 2.0f, 0.0f, 0xFF000000u, false, u"Lang");
    chart->OnCommand(IDM_VIEWDATA);
    CChartDataView& view = *chart->m_pDataView;
    const int last = view.m_layout.m_pageCount - 1;
    // The expected page count is the integer quotient plus one; for example, 40 points per page
    // gives 65535 / 40 = 1638, so 1639 pages, and the last page holds the remainder.
    QCOMPARE(view.m_layout.m_pageCount, static_cast<int>(65535 / view.m_layout.m_pointsPerPage) + 1);
    QVERIFY(last > 100);
    struct Step {
      CPageCtrl* button;
      int page;
    };
    // The clicks are Prev on page 0, Next twice, Last, Next on the last page, Prev, and First
    // twice. Clicks at either end are expected to leave the page unchanged, since the button there
    // is disabled.
    const Step steps[] = {{&view.m_btnPrev, 0},        {&view.m_btnNext, 1},        {&view.m_btnNext, 2},
                          {&view.m_btnLast, last},     {&view.m_btnNext, last},     {&view.m_btnPrev, last - 1},
                          {&view.m_btnFirst, 0},       {&view.m_btnFirst, 0}};
    for (const Step& step : steps) {
      QTest::mouseClick(step.button, Qt::LeftButton);
      QCOMPARE(view.m_currentPage, step.page);
      // First and Prev are enabled on every page except the first; Next and Last are enabled on
      // every page except the last.
      QCOMPARE(view.m_btnFirst.isEnabled(), step.page != 0);
      QCOMPARE(view.m_btnPrev.isEnabled(), step.page != 0);
      QCOMPARE(view.m_btnNext.isEnabled(), step.page != last);
      QCOMPARE(view.m_btnLast.isEnabled(), step.page != last);
    }
    // The last page holds the rest, spread over the columns.
    const std::vector<unsigned> counts = view.m_layout.ColumnCounts(last);
    unsigned rest = 0;
    for (unsigned c : counts) rest += c;
    QCOMPARE(rest, 65535u - static_cast<unsigned>(last) * view.m_layout.m_pointsPerPage);
  }

  // Any window size pages any number of points, a small window one point at a time; a larger
  // window never holds fewer points per page.
  void everyWindowSizePagesEveryCount_data() {
    // Zero points is included so that an empty curve must still yield one page that can be
    // painted.
    QTest::addColumn<int>("points");
    QTest::newRow("no point") << 0;
    QTest::newRow("one point") << 1;
    QTest::newRow("65535 points") << 65535;
  }
  void everyWindowSizePagesEveryCount() {
    QFETCH(int, points);
    CChartContainer chart;
    // The curve is never added to the chart and is passed straight to SetChartData with id 3,
    // which exercises the view's layout without the container's command.
    CChart curve;
    curve.SetAttributes(0, u"Roh", 0, 2.0f, 0.0f, 0xFF000000u);
    curve.m_points = Points(points);
    CChartDataView view;
    unsigned previous = 0;
    // Each size is at least as large as the one before in both width and height, which the
    // non-decreasing points-per-page check relies on; 20 × 20 is the smallest.
    for (const QSize size : {QSize(20, 20), QSize(120, 90), QSize(300, 500), QSize(710, 874), QSize(1200, 900)}) {
      view.setFixedSize(size);
      // SetChartData runs again after each resize so that the layout is computed for the new
      // window size.
      view.SetChartData(curve, 3, chart);
      const DataViewLayout& layout = view.m_layout;
      QVERIFY(layout.m_columns >= 1 && layout.m_rows >= 1);
      // On failure, the message names the window size whose page held fewer points than the
      // previous, smaller size.
      QVERIFY2(layout.m_pointsPerPage >= previous, qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
      previous = layout.m_pointsPerPage;
      // Uses the same integer-quotient-plus-one rule as the 65535-point case, so a single point
      // per page gives 65536 pages for 65535 points.
      QCOMPARE(layout.m_pageCount, static_cast<int>(static_cast<unsigned>(points) / layout.m_pointsPerPage) + 1);
      QCOMPARE(view.m_btnNext.isEnabled(), layout.m_pageCount > 1);
      // IDC_DATAVIEW_LAST is the command the Last button sends; sending it directly jumps to the
      // last page without a mouse click.
      view.OnCommand(IDC_DATAVIEW_LAST);
      QCOMPARE(view.m_currentPage, layout.m_pageCount - 1);
      // The last page must paint at every size, including the single empty page of a curve with no
      // points.
      QVERIFY(!view.grab().isNull());
    }
    // After the loop, previous holds the largest window's points per page.
    QCOMPARE(previous > 100u, true);  // the largest window holds many rows and groups
  }

  void aMarkedRowIsMarkedOnTheCurveUntilClickedAgain() {
    auto chart = ShownChart();
    QVERIFY(chart);
    chart->OnCommand(IDM_VIEWDATA);
    CChartDataView& view = *chart->m_pDataView;
    const PointT<double> p7 = chart->GetChart(0)->m_points[7];
    // Before anything is marked, no pixel near point 7 has the mark colour, so the later counts
    // come from the mark alone.
    const QRgb mark = chart->m_selPointsColor;
    QCOMPARE(PixelsNear(*chart, p7.x, p7.y, mark), 0);

    // Clicks the centre of row 7 on the first page, where the view opens.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowCentre(view, 7));
    // The view keys its marks by point index, and the chart keeps the same index and point in
    // m_dataViewPoints.
    QVERIFY(view.m_selection == (std::map<int, PointT<double>>{{7, p7}}));
    QVERIFY(chart->m_dataViewPoints == (std::multimap<int, PointT<double>>{{7, p7}}));
    QVERIFY(PixelsNear(*chart, p7.x, p7.y, mark) > 10);
    const PointT<double> p8 = chart->GetChart(0)->m_points[8];
    // Point 8, the next point on the curve, must stay unmarked, so each mark covers a single
    // point.
    QCOMPARE(PixelsNear(*chart, p8.x, p8.y, mark), 0);
    // The row is tinted with translucent yellow on white.
    const RectF row = *view.m_layout.RowRect(7, 0);
    // Samples 3 pixels inside the left edge of row 7, at the height of the row's centre.
    const QPoint inRow(static_cast<int>(row.x / view.m_scale) + 3, RowCentre(view, 7).y());
    QCOMPARE(view.grab().toImage().pixel(inRow), 0xFFFFFFBFu);

    // A second click on the same row removes the mark from the view, from the chart and from the
    // curve.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowCentre(view, 7));
    QVERIFY(view.m_selection.empty());
    QVERIFY(chart->m_dataViewPoints.empty());
    QCOMPARE(PixelsNear(*chart, p7.x, p7.y, mark), 0);
    QCOMPARE(view.grab().toImage().pixel(inRow), 0xFFFFFFFFu);
  }

  // After clearing, the next row clicked is marked on the curve at once.
  void aRightClickAsksBeforeClearingEveryMark() {
    auto chart = ShownChart();
    QVERIFY(chart);
    chart->OnCommand(IDM_VIEWDATA);
    CChartDataView& view = *chart->m_pDataView;
    qvtest::ScriptedPrompt prompt;
    // A right click with nothing marked must not ask anything.
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, RowCentre(view, 2));
    QVERIFY(prompt.Asked().empty());  // nothing marked, nothing to ask
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowCentre(view, 2));
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowCentre(view, 5));
    // The first right click is answered No and keeps both marks; the second is answered Yes and
    // clears them.
    prompt.Queue(PromptAnswer::No);
    prompt.Queue(PromptAnswer::Yes);
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, RowCentre(view, 9));
    QCOMPARE(chart->m_dataViewPoints.size(), std::size_t{2});
    QTest::mouseClick(&view, Qt::RightButton, Qt::NoModifier, RowCentre(view, 9));
    QCOMPARE(prompt.Asked().size(), std::size_t{2});
    // The expected prompt text is compared character for character.
    QCOMPARE(prompt.Asked()[0].text, std::u16string(u"Are you going to deselect all selected cells?(YES/NO"));
    QVERIFY(prompt.Asked()[0].icon == PromptIcon::Question);
    QVERIFY(prompt.Asked()[0].buttons == platform::PromptButtons::YesNo);
    QVERIFY(view.m_selection.empty());
    QVERIFY(chart->m_dataViewPoints.empty());
    const PointT<double> p2 = chart->GetChart(0)->m_points[2];
    QCOMPARE(PixelsNear(*chart, p2.x, p2.y, chart->m_selPointsColor), 0);

    // After clearing, marking row 4 must show its mark at once, with exactly one entry for index
    // 4.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowCentre(view, 4));
    QCOMPARE(chart->m_dataViewPoints.count(4), std::size_t{1});
    const PointT<double> p4 = chart->GetChart(0)->m_points[4];
    QVERIFY(PixelsNear(*chart, p4.x, p4.y, chart->m_selPointsColor) > 10);
  }

  // Clicks in the header, between groups or below a column's rows mark nothing.
  void clicksBesideTheRowsMarkNothing() {
    // Ten points give rows 0 to 9, so a point 12.5 header heights below the table origin lies past
    // the last row.
    auto chart = ShownChart(10);
    QVERIFY(chart);
    chart->OnCommand(IDM_VIEWDATA);
    CChartDataView& view = *chart->m_pDataView;
    const RectF& origin = view.m_layout.m_tableOrigin;
    const float s = view.m_scale;
    // The header click is 10 units right of the table origin's left edge, at half its height. The
    // below click is in row 9's column, 12.5 origin heights down from the origin's top.
    const QPoint header(static_cast<int>((origin.x + 10) / s), static_cast<int>((origin.y + origin.height / 2) / s));
    const QPoint below(RowCentre(view, 9).x(), static_cast<int>((origin.y + 12.5f * origin.height) / s));
    // (2, 2) is the window's corner, outside the table.
    for (const QPoint at : {header, below, QPoint(2, 2)}) QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, at);
    QVERIFY(view.m_selection.empty());
    QVERIFY(chart->m_dataViewPoints.empty());
  }

  void closingTakesTheMarksOffTheCurve_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Close button") << false;
    QTest::newRow("the window's close box") << true;
  }
  // Both the Close button and a plain close() must hide the view, clear its marks and the chart's
  // marks, reset m_dataViewChartId to -1, and take the mark off the curve. The view object is
  // kept, and the next command shows that same object again.
  void closingTakesTheMarksOffTheCurve() {
    QFETCH(bool, closeBox);
    auto chart = ShownChart();
    QVERIFY(chart);
    chart->OnCommand(IDM_VIEWDATA);
    // A raw pointer is taken while the chart's unique_ptr still owns the view, so the view's
    // identity can be compared after it reopens.
    CChartDataView* view = chart->m_pDataView.get();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, RowCentre(*view, 3));
    const PointT<double> p3 = chart->GetChart(0)->m_points[3];
    QVERIFY(PixelsNear(*chart, p3.x, p3.y, chart->m_selPointsColor) > 10);
    if (closeBox) {
      view->close();
    } else {
      QTest::mouseClick(&view->m_btnClose, Qt::LeftButton);
    }
    QVERIFY(!view->isVisible());
    QVERIFY(view->m_selection.empty());
    QVERIFY(chart->m_dataViewPoints.empty());
    QCOMPARE(chart->m_dataViewChartId, -1);
    QCOMPARE(PixelsNear(*chart, p3.x, p3.y, chart->m_selPointsColor), 0);
    chart->OnCommand(IDM_VIEWDATA);  // the same view opens again
    QCOMPARE(chart->m_pDataView.get(), view);
    QVERIFY(view->isVisible());
  }

  // Columns are whether the curve is removed or hidden, which curve is affected, and whether the
  // view must be gone afterwards; only the view's own curve, curve 0, closes it.
  void hidingOrRemovingTheCurveClosesTheView_data() {
    QTest::addColumn<bool>("remove");
    QTest::addColumn<int>("curve");
    QTest::addColumn<bool>("closed");
    QTest::newRow("its curve hidden") << false << 0 << true;
    QTest::newRow("its curve removed") << true << 0 << true;
    QTest::newRow("another curve hidden") << false << 1 << false;
    QTest::newRow("another curve removed") << true << 1 << false;
  }
  void hidingOrRemovingTheCurveClosesTheView() {
    QFETCH(bool, remove);
    QFETCH(int, curve);
    QFETCH(bool, closed);
    auto chart = ShownChart();
    QVERIFY(chart);
    chart->OnCommand(IDM_VIEWDATA);
    // Row 3 is marked first, so the view holds marks when the curve changes.
    QTest::mouseClick(chart->m_pDataView.get(), Qt::LeftButton, Qt::NoModifier, RowCentre(*chart->m_pDataView, 3));
    if (remove) {
      chart->RemoveChart(curve);
    } else {
      chart->ToggleChartVisibility(curve);
    }
    // Closing here means the chart's m_pDataView is reset to null, not merely hidden.
    QCOMPARE(chart->m_pDataView == nullptr, closed);
    if (!closed) QVERIFY(chart->m_pDataView->isVisible());
  }

  // Curves that came after the chart's last paint: the view opens before the chart has drawn
  // them, with the layout of the empty chart still kept.
  void opensBeforeTheChartHasDrawnItsCurves() {
    // The chart is shown and painted while it still has no curves.
    CChartContainer chart(u"Fahrt");
    chart.resize(600, 400);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.repaint();
    // The curve is added after the last paint, so the command opens the view before the chart has
    // drawn it.
    chart.AddChart(Points(20), 0, 2.0f, 0.0f, 0xFF0000FFu, false, u"Erste");
    chart.OnCommand(IDM_VIEWDATA);
    QVERIFY(chart.m_pDataView != nullptr && chart.m_pDataView->isVisible());
    // With a single curve, the view shows id 0.
    QCOMPARE(chart.m_dataViewChartId, 0);
  }

  void reopeningForAnotherCurveKeepsTheWindowWhereItWas() {
    // With 1000 points per curve there is a second page to move to before reopening.
    auto chart = ShownChart(1000);
    QVERIFY(chart);
    chart->OnCommand(IDM_VIEWDATA);
    CChartDataView& view = *chart->m_pDataView;
    // The position is read back after the move, because the window system may place the window
    // somewhat differently.
    view.move(123, 45);
    const QPoint moved = view.pos();
    view.OnCommand(IDC_DATAVIEW_NEXT);
    // The first row of the second page has index m_layout.m_pointsPerPage.
    QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, RowCentre(view, static_cast<int>(view.m_layout.m_pointsPerPage)));
    QCOMPARE(chart->m_dataViewPoints.size(), std::size_t{1});
    chart->m_localScaling = true;
    // Selecting curve 1 makes the next command open the view for a different curve.
    chart->m_selectedChartId = chart->SelectChart(1, false);
    chart->OnCommand(IDM_VIEWDATA);
    // Reopening for another curve keeps the window's position but resets it to page 0 and clears
    // its marks and the chart's marks.
    QCOMPARE(view.pos(), moved);
    QCOMPARE(view.m_chartId, 1);
    QCOMPARE(view.m_currentPage, 0);
    QVERIFY(view.m_selection.empty());
    QVERIFY(chart->m_dataViewPoints.empty());
  }

  // Pages 2 and 3 on two sheets, each titled with its own number, holding its own points.
  void printingAPageRangeGivesThoseSheets() {
    // TempFolder gives an output folder that starts empty, so after the cancelled print the folder
    // must still be empty.
    qvtest::TempFolder folder;
    auto chart = std::make_unique<CChartContainer>();
    // x runs from 5000 to 6199, so every x text is a distinct four-digit number that identifies
    // its row. A precision of 4 significant digits prints these numbers whole, just as
    // RangeBoxText gives "12.35" at precision 4.
    chart->AddChart(Points(1200, 5000), 0, 2.0f, 0.0f, 0xFF000000u, false, u"Velocity");
    chart->m_precision = 4;
    chart->OnCommand(IDM_VIEWDATA);
    CChartDataView& view = *chart->m_pDataView;
    const int pages = view.m_layout.m_pageCount;
    const int perPage = static_cast<int>(view.m_layout.m_pointsPerPage);
    // At least four pages are needed so that printed pages 2 and 3 both have a neighbouring page
    // on each side.
    QVERIFY(pages >= 4);
    qvtest::ScriptedDialogs dialogs;
    // The first print dialog is cancelled with nullopt; the second asks for pages 2 to 3 in
    // pages.pdf.
    dialogs.QueuePrint(std::nullopt);
    dialogs.QueuePrint(qvtest::ScriptedDialogs::PrintAnswer{folder.Path() / "pages.pdf", 2, 3});
    QTest::mouseClick(&view.m_btnPrint, Qt::LeftButton);
    QVERIFY(std::filesystem::is_empty(folder.Path()));
    QTest::mouseClick(&view.m_btnPrint, Qt::LeftButton);
    // The dialog is expected to offer the whole range: 1 and the page count, each given twice.
    QVERIFY(dialogs.PrintRequests()[0] == (platform::PrintPages{1, pages, 1, pages}));
    QCOMPARE(dialogs.Unexpected(), 0);

    QString text = PdfText(folder.Path() / "pages.pdf");
    // pdftotext ends its output with a form feed after the last page; chopping it makes the split
    // give exactly one entry per page.
    if (text.endsWith(QChar('\f'))) text.chop(1);
    const QStringList sheets = text.split(QChar('\f'));
    QCOMPARE(sheets.size(), 2);
    for (int sheet = 0; sheet < 2; ++sheet) {
      const int page = sheet + 2;
      const QString& printed = sheets[sheet];
      QVERIFY2(printed.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)), qPrintable(printed));
      QVERIFY(printed.contains(QStringLiteral("Velocity (1200 Points)")));
      // Page numbers start at 1. With 300 points per page, page 2 holds indices 300 to 599, whose
      // x values are 5300 to 5599.
      const int first = (page - 1) * perPage;
      const int lastOnPage = page * perPage - 1;
      // The spaces around each number keep it from matching inside a longer number.
      QVERIFY(printed.contains(QStringLiteral(" %1 ").arg(5000 + first)));  // X of the first point
      QVERIFY(printed.contains(QStringLiteral(" %1 ").arg(5000 + lastOnPage)));
      // The x values just before and just after the page must be absent, so each sheet holds only
      // its own points.
      QVERIFY(!printed.contains(QStringLiteral(" %1 ").arg(5000 + first - 1)));
      QVERIFY(!printed.contains(QStringLiteral(" %1 ").arg(5000 + lastOnPage + 1)));
    }
  }

  // Without a printer the user is told so and may have every page as a PDF file instead.
  void withoutAPrinterThePagesMayGoIntoAPdf() {
    qvtest::TempFolder folder;
    auto chart = std::make_unique<CChartContainer>();
    chart->AddChart(Points(1200, 5000), 0, 2.0f, 0.0f, 0xFF000000u, false, u"Velocity");
    chart->OnCommand(IDM_VIEWDATA);
    CChartDataView& view = *chart->m_pDataView;
    const int pages = view.m_layout.m_pageCount;
    qvtest::ScriptedDialogs dialogs;
    // With no printer available, no print dialog may open; the user is asked instead.
    dialogs.SetPrinterAvailable(false);
    dialogs.QueuePath(folder.Path() / "data.pdf");
    qvtest::ScriptedPrompt prompt;
    // The first question is answered No and nothing is written; the second is answered Yes, which
    // opens the save dialog with data.pdf queued.
    prompt.Queue(platform::PromptAnswer::No);
    prompt.Queue(platform::PromptAnswer::Yes);
    QTest::mouseClick(&view.m_btnPrint, Qt::LeftButton);
    QVERIFY(std::filesystem::is_empty(folder.Path()));
    QTest::mouseClick(&view.m_btnPrint, Qt::LeftButton);
    const platform::PromptRequest told{u"No printer is available.\nSave the chart data as a PDF file instead?", {},
                                       platform::PromptIcon::Question, platform::PromptButtons::YesNo};
    QVERIFY(prompt.Asked() == (std::vector<platform::PromptRequest>{told, told}));
    QVERIFY(dialogs.PrintRequests().empty());
    QCOMPARE(dialogs.FileRequests().size(), std::size_t{1});
    // The save dialog is expected to suggest "Chart Data.pdf".
    QVERIFY(dialogs.FileRequests()[0].fileName == u"Chart Data.pdf");
    QCOMPARE(dialogs.Unexpected(), 0);
    QString text = PdfText(folder.Path() / "data.pdf");
    if (text.endsWith(QChar('\f'))) text.chop(1);
    // Saving as PDF writes every page, one sheet per page.
    QCOMPARE(text.split(QChar('\f')).size(), pages);
    QVERIFY(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));

    // The folder "missing" is never created, so writing the file there fails.
    const std::filesystem::path missing = folder.Path() / "missing" / "data.pdf";
    dialogs.QueuePath(missing);
    prompt.Queue(platform::PromptAnswer::Yes);
    // Yes answers the printer question, and Ok acknowledges the error that follows.
    prompt.Queue(platform::PromptAnswer::Ok);
    QTest::mouseClick(&view.m_btnPrint, Qt::LeftButton);
    // The fourth prompt must be the error naming the path that could not be written.
    QCOMPARE(prompt.Asked().size(), std::size_t{4});
    QVERIFY(prompt.Asked()[3] == (platform::PromptRequest{u"Can't write the file\n" + missing.u16string(), {}, platform::PromptIcon::Error,
                                                          platform::PromptButtons::Ok}));
  }

  void theArrowButtonsShowTheirState() {
    CPageCtrl button(nullptr, IDC_DATAVIEW_PREV, false, false);
    button.resize(32, 32);
    QCOMPARE(Inside(button), 0xFF008000u);
    // A move to the centre with no button held marks the button as hovered.
    QMouseEvent move(QEvent::MouseMove, QPointF(16, 16), button.mapToGlobal(QPointF(16, 16)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&button, &move);
    QVERIFY(button.IsHovered());
    QCOMPARE(Inside(button), 0xFF00AC00u);
    // A Leave event clears the hover, so the fill returns to the normal colour.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    QCOMPARE(Inside(button), 0xFF008000u);
    // A disabled button has its own fill colour, distinct from the normal and hovered ones.
    button.setEnabled(false);
    QCOMPARE(Inside(button), 0xFFD3D3D3u);
  }
};

QTEST_MAIN(ChartDataViewQTest)
#include "ChartDataViewQTest.moc"

// The report from the real main dialog: a ride opened on the measurements page, the main chart
// zoomed by the user, and the report's chart picture showing that zoomed chart, not a fresh
// full view of the ride.
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <memory>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/QuorvantrixDlg.h"
#include "app/pages/DlgQVMeas.h"
#include "app/pages/DlgQVReport.h"
#include "base/FolderPaths.h"
#include "platform/ResourcePixmaps.h"
#include "tests/support/CapturedReportPreview.h"
#include "tests/support/ScriptedReportRuntime.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/RideBuilder.h"

namespace {

constexpr int kChartPictureWidth = 2007;

// The chart's picture as the report draws it.
platform::Bitmap Rendered(const CChartContainer& chart) {
  QImage image;
  if (!CChartContainer::RenderToBitmap(chart, image)) return {};
  return platform::ImageBitmap(image);
}

bool Same(const platform::Bitmap& a, const platform::Bitmap& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

}  // namespace

class QuorvantrixDlgReportQTest : public QObject {
  Q_OBJECT

 private slots:
  void theReportPicturesTheMainChartAsTheUserZoomedIt() {
    qvtest::ProgramRig program;
    QVERIFY(program.Open());
    CQuorvantrixDlg& dialog = program.Dialog();
    QVERIFY(qvtest::RideMeasurement(qvtest::BuildRide(qvtest::RideProfile{}).z).WriteTo(g_MeasFolder / "ride.tml"));

    // The user opens the ride with a double click in the saved list.
    auto& measPage = program.PageOf<CDlgQVMeas>();
    QVERIFY(measPage.FillSavedList());
    auto* saved = measPage.findChild<QListWidget*>(QStringLiteral("IDC_1048"));
    QCOMPARE(saved->count(), 1);
    dialog.activateWindow();
    QApplication::processEvents();
    const QPoint item = saved->visualItemRect(saved->item(0)).center();
    QTest::mouseClick(saved->viewport(), Qt::LeftButton, {}, item);
    QTest::mouseDClick(saved->viewport(), Qt::LeftButton, {}, item);
    CChartContainer& chart = dialog.MainChart();
    QCOMPARE(chart.m_charts.size(), std::size_t{6});
    QVERIFY(dialog.Measurement().m_results.m_valid);

    // Then zooms into the ride from second 4 to second 9.
    const double fullStart = chart.m_startX;
    const double fullEnd = chart.m_endX;
    QCOMPARE(chart.ZoomAndRedraw(4.0, 9.0), int(StateZoomed));
    QCOMPARE(chart.m_startX, 4.0);
    QCOMPARE(chart.m_endX, 9.0);

    // And makes the report from the report page.
    program.Find<QTabWidget>("1050")->setCurrentIndex(CQuorvantrixDlg::kReportTab);
    auto* reportButton = program.PageOf<CDlgQVReport>().findChild<QPushButton*>(QStringLiteral("IDC_1066"));
    QVERIFY(reportButton->isEnabled());
    qvtest::ScriptedReportRuntime runtime;
    qvtest::CapturedReportPreview preview;
    QTest::mouseClick(reportButton, Qt::LeftButton);
    QCOMPARE(preview.Documents().size(), std::size_t{1});
    std::shared_ptr<const platform::Bitmap> picture;
    for (const platform::ReportPicture& shown : preview.Documents()[0].pages.at(0).pictures) {
      if (shown.bitmap && shown.bitmap->width == kChartPictureWidth) picture = shown.bitmap;
    }
    QVERIFY(picture != nullptr);

    // The picture is the zoomed main chart, which a full view of the ride is not.
    QVERIFY(Same(*picture, Rendered(chart)));
    CChartContainer fullView;
    QVERIFY(CChartContainer::ShowMeasurement(fullView, dialog.Measurement()));
    QCOMPARE(fullView.m_startX, fullStart);
    QCOMPARE(fullView.m_endX, fullEnd);
    QVERIFY(!Same(*picture, Rendered(fullView)));
    QCOMPARE(program.prompt.Unexpected(), 0);
  }
};

QTEST_MAIN(QuorvantrixDlgReportQTest)
#include "QuorvantrixDlgReportQTest.moc"

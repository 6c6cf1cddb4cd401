// The windows the main chart opens while the main dialog runs modally, as the program runs it:
// the user reaches them through the window system, which Qt asks whether the modal dialog
// blocks them, as it does for a real user.
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartDataView.h"
#include "app/pages/DlgQVMeas.h"
#include "base/FolderPaths.h"
#include "tests/support/WindowSystem.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/RideBuilder.h"

namespace {

enum class CloseWay { CloseButton, CloseBox, Escape };

// Picks `caption` in the context menu that the next right click opens, with a click on its item.
void PickFromNextContextMenu(const QString& caption) {
  QTimer::singleShot(0, [caption] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    for (QAction* action : menu->actions()) {
      if (action->text() == caption) {
        QVERIFY(qvtest::ClickThroughWindow(*menu, Qt::LeftButton, menu->actionGeometry(action).center()));
        return;
      }
    }
    menu->close();
    QFAIL(qPrintable(QStringLiteral("no menu item ") + caption));
  });
}

// Opens the store's only ride into the main chart, as the user does: a double click on its entry.
void OpenTheSavedRide(qvtest::ProgramRig& rig) {
  auto* list = rig.PageOf<CDlgQVMeas>().findChild<QListWidget*>(QStringLiteral("IDC_1048"));
  QVERIFY(list != nullptr && list->count() == 1);
  const QPoint at = list->visualItemRect(list->item(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  QCOMPARE(rig.Dialog().MainChart().m_charts.size(), std::size_t{6});
}

}  // namespace

Q_DECLARE_METATYPE(CloseWay)

class RunningDialogWindowsQTest : public QObject {
  Q_OBJECT

 private slots:
  // Opened from the chart's context menu, the data view stands above the dialog as its window;
  // its buttons, its keys and its close box answer while the dialog runs.
  void theDataViewAnswersWhileTheDialogRuns_data() {
    QTest::addColumn<CloseWay>("way");
    QTest::newRow("its Close button") << CloseWay::CloseButton;
    QTest::newRow("its close box") << CloseWay::CloseBox;
    QTest::newRow("Escape") << CloseWay::Escape;
  }
  void theDataViewAnswersWhileTheDialogRuns() {
    QFETCH(CloseWay, way);
    qvtest::ProgramRig rig;
    QVERIFY(qvtest::RideMeasurement(qvtest::BuildRide(qvtest::RideProfile{}).z).WriteTo(g_MeasFolder / "M0001.TML"));
    bool ran = false;
    rig.RunModal([&] {
      OpenTheSavedRide(rig);
      CQuorvantrixDlg& dialog = rig.Dialog();
      CChartContainer& chart = dialog.MainChart();
      PickFromNextContextMenu(QStringLiteral("View chart data"));
      QVERIFY(qvtest::ClickThroughWindow(chart, Qt::RightButton));
      CChartDataView* view = chart.m_pDataView.get();
      QVERIFY(view != nullptr && view->isVisible());
      QVERIFY(view->isWindow());
      // A window manager keeps a window above the one it is transient for; on X11 Qt marks
      // dialogs so, not plain windows.
      QCOMPARE(view->windowHandle()->transientParent(), dialog.windowHandle());
      QCOMPARE(view->windowHandle()->type(), Qt::Dialog);
      QVERIFY(view->m_layout.m_pageCount > 2);

      QVERIFY(qvtest::ClickThroughWindow(view->m_btnNext));
      QCOMPARE(view->m_currentPage, 1);
      QVERIFY(qvtest::ClickThroughWindow(view->m_btnLast));
      QCOMPARE(view->m_currentPage, view->m_layout.m_pageCount - 1);
      rig.dialogs.QueuePrint(std::nullopt);
      QVERIFY(qvtest::ClickThroughWindow(view->m_btnPrint));
      QCOMPARE(rig.dialogs.PrintRequests().size(), std::size_t{1});

      switch (way) {
        case CloseWay::CloseButton: QVERIFY(qvtest::ClickThroughWindow(view->m_btnClose)); break;
        case CloseWay::CloseBox: QVERIFY(qvtest::PressCloseBox(*view)); break;
        case CloseWay::Escape: QTest::keyClick(view->windowHandle(), Qt::Key_Escape); break;
      }
      QVERIFY(!view->isVisible());
      QCOMPARE(chart.m_dataViewChartId, -1);
      ran = true;
    });
    QVERIFY(ran);
    QCOMPARE(rig.prompt.Unexpected(), 0);
    QCOMPARE(rig.dialogs.Unexpected(), 0);
  }
};

QTEST_MAIN(RunningDialogWindowsQTest)
#include "RunningDialogWindowsQTest.moc"

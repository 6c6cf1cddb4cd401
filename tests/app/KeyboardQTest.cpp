// The main window from the keyboard: Enter in a list or an edit never ends the program, Enter in
// the saved list opens the selected ride, Tab visits the chart buttons from left to right, and
// the tab bar shows when it has the focus.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QuorvantrixDlg.h"
#include "base/FolderPaths.h"
#include "measdata/TMLFile.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ReportRide.h"

namespace {


// A saved ride whose lift ID tells it apart in the saved list.
void StoreRide(const std::string& name, const std::u16string& id) {
  CTMLFile file;
  QVERIFY(qvtest::LoadReportRide(file, g_MeasFolder / name));
  file.m_index.SetExtendedID(id);
  QVERIFY(file.Save());
}

// The lift edits of the report page and what the open measurement holds for each.
struct LiftEdit {
  const char* id;
  std::function<std::u16string(const CTMLFile&)> held;
};

std::vector<LiftEdit> LiftEdits() {
  return {
      {"1015", [](const CTMLFile& f) { return f.m_index.GetID(); }},
      {"1037", [](const CTMLFile& f) { return f.m_liftInfo.GetFactoryNumber(); }},
      {"1039", [](const CTMLFile& f) { return f.m_liftInfo.GetStreet(); }},
      {"1041", [](const CTMLFile& f) { return f.m_liftInfo.GetPostCode(); }},
      {"1049", [](const CTMLFile& f) { return f.m_liftInfo.GetTown(); }},
  };
}

}  // namespace

class KeyboardQTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_rig = std::make_unique<qvtest::ProgramRig>();
    QVERIFY(m_rig->Open());
    Dialog().activateWindow();
    QApplication::processEvents();
  }

  void cleanup() {
    QCOMPARE(m_rig->prompt.Unexpected(), 0);
    m_rig.reset();
  }

  void enterInTheSavedListOpensTheSelectedRide_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
  }

  void enterInTheSavedListOpensTheSelectedRide() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    StoreRide("a.tml", u"Aufzug A");
    StoreRide("b.tml", u"Aufzug B");
    QListWidget* list = SavedList();
    for (const char* ride : {"Aufzug B", "Aufzug A"}) {
      const std::u16string openBefore = Dialog().Measurement().m_index.GetID();
      const QList<QListWidgetItem*> found = list->findItems(QLatin1String(ride), Qt::MatchContains);
      QCOMPARE(found.size(), 1);
      list->setCurrentItem(found.front());
      list->setFocus();
      QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
      QVERIFY2(Dialog().Measurement().m_index.GetID() == QString::fromLatin1(ride).toStdU16String(), ride);
      QVERIFY(Dialog().Measurement().m_index.GetID() != openBefore);
      QCOMPARE(Dialog().MainChart().m_charts.size(), std::size_t{6});
      QVERIFY(Dialog().isVisible());
    }
    QVERIFY(m_rig->prompt.Asked().empty());
  }

  // Each edit keeps what was typed, in the measurement, and keeps the focus; the window asks
  // nothing, though the measurement now has unsaved changes.
  void enterInAnEditConfirmsItAndTheWindowStays() {
    OpenRide();
    ShowTab(CQuorvantrixDlg::kReportTab);
    for (const LiftEdit& lift : LiftEdits()) {
      auto* edit = m_rig->Find<QLineEdit>(lift.id);
      QVERIFY2(edit != nullptr && edit->isEnabled(), lift.id);
      edit->setFocus();
      edit->end(false);
      QTest::keyClicks(edit, QStringLiteral("7"));
      QTest::keyClick(edit, Qt::Key_Return);
      QVERIFY2(Dialog().isVisible(), lift.id);
      QVERIFY2(m_rig->prompt.Asked().empty(), lift.id);
      QCOMPARE(Dialog().focusWidget(), edit);
      QVERIFY2(edit->text().endsWith(QLatin1Char('7')), lift.id);
      QVERIFY2(lift.held(Dialog().Measurement()) == edit->text().toStdU16String(), lift.id);
    }
    QVERIFY(Dialog().Measurement().m_modified);
  }

  // With unsaved changes, an exit would ask first: no question means no exit. The exit button
  // had the focus before, as after a click on it that the user took back with Cancel.
  void enterElsewhereThanOnAButtonPressesNoButton() {
    OpenRide();
    Dialog().Measurement().m_modified = true;
    auto* exit = m_rig->Find<QPushButton>("IDOK");
    const struct {
      CQuorvantrixDlg::Tab tab;
      QWidget* control;
    } places[] = {
        {CQuorvantrixDlg::kMeasTab, m_rig->Find("1047")},
        {CQuorvantrixDlg::kMeasTab, &Dialog().MainChart()},
        {CQuorvantrixDlg::kReportTab, m_rig->Find<QTabWidget>("1050")->tabBar()},
    };
    for (const auto& place : places) {
      ShowTab(place.tab);
      exit->setFocus();
      place.control->setFocus();
      for (QPushButton* button : Dialog().findChildren<QPushButton*>()) {
        if (button->window() == &Dialog()) QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
      }
      QTest::keyClick(place.control, Qt::Key_Return);
      QVERIFY(Dialog().isVisible());
      QVERIFY(m_rig->prompt.Asked().empty());
    }
  }

  void enterOnTheFocusedExitButtonEndsTheProgram() {
    auto* exit = m_rig->Find<QPushButton>("IDOK");
    exit->setFocus();
    QTest::keyClick(exit, Qt::Key_Return);
    QVERIFY(!Dialog().isVisible());
    QCOMPARE(Dialog().result(), int(QDialog::Accepted));
  }

  void tabVisitsTheChartButtonsFromLeftToRight() {
    std::vector<QWidget*> buttons;
    for (const char* id : {"1053", "1054", "1055", "1056", "1057"}) buttons.push_back(m_rig->Find(id));
    std::sort(buttons.begin(), buttons.end(), [](const QWidget* a, const QWidget* b) { return a->x() < b->x(); });
    buttons.front()->setFocus();
    for (std::size_t i = 1; i < buttons.size(); ++i) {
      QTest::keyClick(Dialog().focusWidget(), Qt::Key_Tab);
      QCOMPARE(Dialog().focusWidget(), buttons[i]);
    }
    for (std::size_t i = buttons.size() - 1; i > 0; --i) {
      QTest::keyClick(Dialog().focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(Dialog().focusWidget(), buttons[i - 1]);
    }
  }

  // The current tab's label is framed while the tab bar has the focus, and only then; the other
  // tabs look the same either way.
  void theTabBarShowsWhenItHasTheFocus() {
    QTabBar* bar = m_rig->Find<QTabWidget>("1050")->tabBar();
    for (int current = 0; current < bar->count(); ++current) {
      bar->setCurrentIndex(current);
      Dialog().MainChart().setFocus();
      QVERIFY(!bar->hasFocus());
      const QImage unfocused = bar->grab().toImage();
      // The chart comes before the tab bar in the keyboard's order.
      QTest::keyClick(&Dialog().MainChart(), Qt::Key_Tab);
      QVERIFY(bar->hasFocus());
      const QImage focused = bar->grab().toImage();
      QCOMPARE(focused.size(), unfocused.size());
      const QRect tab = bar->tabRect(current);
      QVERIFY2(focused.copy(tab) != unfocused.copy(tab), qPrintable(bar->tabText(current)));
      for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
          if (!tab.contains(x, y) && focused.pixel(x, y) != unfocused.pixel(x, y)) QFAIL(qPrintable(QStringLiteral("changed at %1,%2").arg(x).arg(y)));
        }
      }
    }
  }

 private:
  CQuorvantrixDlg& Dialog() { return m_rig->Dialog(); }
  QListWidget* SavedList() {
    auto* page = &m_rig->PageOf<CDlgQVMeas>();
    page->FillSavedList();
    return m_rig->Find<QListWidget>("1048");
  }
  void ShowTab(CQuorvantrixDlg::Tab tab) { m_rig->Find<QTabWidget>("1050")->setCurrentIndex(tab); }
  // Opens a saved ride from the keyboard, as the user does.
  void OpenRide() {
    StoreRide("a.tml", u"Aufzug A");
    QListWidget* list = SavedList();
    QCOMPARE(list->count(), 1);
    list->setCurrentRow(0);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(Dialog().Measurement().m_path, g_MeasFolder / "a.tml");
    QVERIFY(Dialog().Measurement().m_results.m_valid);
  }

  std::unique_ptr<qvtest::ProgramRig> m_rig;
};

QTEST_MAIN(KeyboardQTest)
#include "KeyboardQTest.moc"

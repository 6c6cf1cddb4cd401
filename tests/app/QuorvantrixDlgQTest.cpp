// The main dialog on the program's rig: the exit questions for every way out and every answer,
// the layout after a resize, the chart buttons, a start whose display images cannot all be made,
// and the whole window as a user sees it.
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTimer>
#include <QTimerEvent>
#include <QtTest>
#include <cfloat>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MainDialogLayout.h"
#include "app/QuorvantrixDlg.h"
#include "app/pages/DlgQVMeas.h"
#include "app/pages/DlgQVReport.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "platform/DialogUnits.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ReportRide.h"
#include "tests/support/measdata/RideBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using platform::PromptRequest;

// The first question on any way out while the open measurement is modified; the scripted prompt
// records whole requests, so text, caption, icon and buttons must all match for a comparison to
// pass.
const PromptRequest kSaveQuestion{u"Änderungen an der aktuell geöffneten Messung speichern?", u"Frage", PromptIcon::Question,
                                  PromptButtons::YesNoCancel};
// Asked after the save question whenever the device has settings changed or is marked for
// deletion, as each Pending value other than None sets up in exitQuestions.
const PromptRequest kWriteQuestion{u"Sie haben Einstellungen geändert.\nSollen diese auf dem Gerät gespeichert werden?", u"Frage",
                                   PromptIcon::Question, PromptButtons::YesNoCancel};
// The error that follows a Yes to the save question when the file cannot be written;
// failedSaveAtExitIsReportedAndTheDialogStays expects it right after kSaveQuestion.
const PromptRequest kNotSaved{u"Die Messung konnte nicht gespeichert werden.", u"Fehler", PromptIcon::Error, PromptButtons::Ok};

// The three ways out the tests drive: a click on IDOK, the Escape key, or close() on the dialog. A
// closed dialog ends Accepted only for ExitButton and Rejected for the other two, as exitQuestions
// checks.
enum class Way { ExitButton, Escape, CloseBox };
// Each value other than None turns on exactly one device flag in exitQuestions; None leaves both
// flags false, so no write question is asked.
enum class Pending { None, SettingsChanged, MarkedForDeletion };

// Gives the names used in the data rows' names and in failure messages; the final return is only
// reached for a value outside the enum.
const char* WayName(Way way) {
  switch (way) {
    case Way::ExitButton: return "exit";
    case Way::Escape: return "escape";
    case Way::CloseBox: return "close";
  }
  return "";
}

// "-" marks a question the case never asks (nullopt); "?" covers any answer other than the three
// the cases use.
const char* AnswerName(std::optional<PromptAnswer> answer) {
  if (!answer) return "-";
  switch (*answer) {
    case PromptAnswer::Yes: return "yes";
    case PromptAnswer::No: return "no";
    case PromptAnswer::Cancel: return "cancel";
    default: return "?";
  }
}

// saveAnswer is set only when modified and writeAnswer only when pending is not None, as
// AllExitCases builds them; Expected dereferences each one under that same condition.
struct ExitCase {
  bool modified;
  Pending pending;
  Way way;
  std::optional<PromptAnswer> saveAnswer;   // set when `modified`
  std::optional<PromptAnswer> writeAnswer;  // set when something is pending
};

// What the user sees and what happens, as the exit steps say: the save question, then the
// write question; Cancel stays; a write at exit fails here (no settings were read in this run),
// so Yes to it stays too. The close box asks once, and when that lets the dialog go, asks again
// about whatever is still pending before it ends.
struct ExitOutcome {
  // The questions in the order they are asked; answers runs parallel to them and is queued into
  // the scripted prompt before the exit starts.
  std::vector<PromptRequest> questions;
  std::vector<PromptAnswer> answers;  // the user's, one for each question
  // True when a Yes to the save question should leave the measurement's file on disk.
  bool saved = false;
  // When the write runs it reports its own failure, so the prompt may record more requests than
  // questions holds.
  bool writeRan = false;
  // Whether the dialog should end up hidden.
  bool closed = false;
};

// modified is a local copy, so a Yes in the first pass clears it and the close box's second pass
// does not ask the save question again. Example: modified, settings changed, close box, save Yes,
// write No. The first pass asks save (saved) then write, and returns true; the second pass asks
// only write, giving save, write, write, and closed.
ExitOutcome Expected(const ExitCase& c) {
  ExitOutcome out;
  bool modified = c.modified;
  // Returns whether this pass lets the dialog go.
  const auto pass = [&] {
    if (modified) {
      out.questions.push_back(kSaveQuestion);
      out.answers.push_back(*c.saveAnswer);
      // Cancel to the save question keeps the dialog, and no write question follows.
      if (c.saveAnswer == PromptAnswer::Cancel) return false;
      if (c.saveAnswer == PromptAnswer::Yes) {
        out.saved = true;
        modified = false;
      }
    }
    if (c.pending != Pending::None) {
      out.questions.push_back(kWriteQuestion);
      out.answers.push_back(*c.writeAnswer);
      if (c.writeAnswer == PromptAnswer::Cancel) return false;
      // A Yes makes the write run, but it fails in this run because m_settingsRead is false, so
      // the dialog stays.
      if (c.writeAnswer == PromptAnswer::Yes) {
        out.writeRan = true;
        return false;
      }
    }
    return true;
  };
  // The second pass runs only when the first one let the dialog go and the way is the close box.
  // Example: Escape, not modified, marked for deletion, write No gives one write question and
  // closed.
  out.closed = pass() && (c.way != Way::CloseBox || pass());
  return out;
}

// The full cross product in a fixed order. Unmodified gives 3 ways with nothing pending plus 2
// pending kinds × 3 ways × 3 answers, which is 21; modified triples that to 63, so 84 cases in
// all. exitQuestions rebuilds the list and picks its case by index.
std::vector<ExitCase> AllExitCases() {
  const std::vector<std::optional<PromptAnswer>> answers{PromptAnswer::Yes, PromptAnswer::No, PromptAnswer::Cancel};
  // A single nullopt makes the inner loop run once for a question that is not asked.
  const std::vector<std::optional<PromptAnswer>> none{std::nullopt};
  std::vector<ExitCase> cases;
  for (bool modified : {false, true})
    for (Pending pending : {Pending::None, Pending::SettingsChanged, Pending::MarkedForDeletion})
      for (Way way : {Way::ExitButton, Way::Escape, Way::CloseBox})
        for (auto save : modified ? answers : none)
          for (auto write : pending != Pending::None ? answers : none) cases.push_back({modified, pending, way, save, write});
  return cases;
}

}  // namespace

class QuorvantrixDlgQTest : public QObject {
  Q_OBJECT

 private slots:
  // Each row carries only its index into AllExitCases, so the rows stay valid only while that
  // function returns the same order every time.
  void exitQuestions_data() {
    QTest::addColumn<int>("index");
    const std::vector<ExitCase> cases = AllExitCases();
    for (int i = 0; i < static_cast<int>(cases.size()); ++i) {
      const ExitCase& c = cases[static_cast<std::size_t>(i)];
      // Indexed by the enum's value, so this order must follow Pending's.
      const char* pending[] = {"nothing", "changed", "marked"};
      QTest::addRow("%s modified=%d pending=%s save=%s write=%s", WayName(c.way), c.modified, pending[static_cast<int>(c.pending)],
                    AnswerName(c.saveAnswer), AnswerName(c.writeAnswer))
          << i;
    }
  }

  // Sets the state straight on the shared dialog, which earlier rows may have closed; show()
  // brings it back. Each row uses its own file name, so a file saved by one row cannot satisfy
  // another row's exists check.
  void exitQuestions() {
    QFETCH(int, index);
    const ExitCase c = AllExitCases()[static_cast<std::size_t>(index)];
    const ExitOutcome expected = Expected(c);
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.show();
    CTMLFile& measurement = dialog.Measurement();
    const std::filesystem::path file = g_MeasFolder / ("exit" + std::to_string(index) + ".tml");
    measurement.m_path = file;
    measurement.m_modified = c.modified;
    CQVDevice& device = dialog.Device();
    // With no settings read in this run, a Yes to the write question makes the write fail, as
    // Expected assumes.
    device.m_settingsRead = false;
    device.m_settingsChanged = c.pending == Pending::SettingsChanged;
    device.m_markedForDeletion = c.pending == Pending::MarkedForDeletion;
    // Clear drops the earlier rows' requests; exactly the expected answers are then queued, one
    // for each question.
    m_rig->prompt.Clear();
    for (PromptAnswer answer : expected.answers) m_rig->prompt.Queue(answer);

    switch (c.way) {
      case Way::ExitButton: QVERIFY(m_rig->Click("IDOK")); break;
      case Way::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
      case Way::CloseBox: dialog.close(); break;
    }

    const std::vector<PromptRequest>& asked = m_rig->prompt.Asked();
    // The write reports its own failure after the question; only the questions are compared.
    QVERIFY(asked.size() >= expected.questions.size());
    // Without a write there is no failure report, so any extra request is an unexpected question.
    if (!expected.writeRan) QCOMPARE(asked.size(), expected.questions.size());
    for (std::size_t i = 0; i < expected.questions.size(); ++i) QVERIFY2(asked[i] == expected.questions[i], qPrintable(QString::number(i)));
    QCOMPARE(std::filesystem::exists(file), expected.saved);
    // Only a successful save clears the modified flag; Cancel or No leaves it as set.
    QCOMPARE(measurement.m_modified, c.modified && !expected.saved);
    QCOMPARE(dialog.isVisible(), !expected.closed);
    // result() is only meaningful once the dialog has closed.
    if (expected.closed) QCOMPARE(dialog.result(), c.way == Way::ExitButton ? int(QDialog::Accepted) : int(QDialog::Rejected));
  }

  // The path lies in a folder that does not exist, so a Yes to saving fails on every way out. Both
  // device flags are cleared so no write question follows, leaving exactly the question and the
  // error. The dialog must stay open, still modified.
  void failedSaveAtExitIsReportedAndTheDialogStays() {
    for (Way way : {Way::ExitButton, Way::Escape, Way::CloseBox}) {
      CQuorvantrixDlg& dialog = OpenOnce();
      dialog.show();
      dialog.Device().m_settingsChanged = false;
      dialog.Device().m_markedForDeletion = false;
      dialog.Measurement().m_path = g_MeasFolder / "no such folder" / "ride.tml";
      dialog.Measurement().m_modified = true;
      m_rig->prompt.Clear();
      m_rig->prompt.Queue(PromptAnswer::Yes);
      switch (way) {
        case Way::ExitButton: QVERIFY(m_rig->Click("IDOK")); break;
        case Way::Escape: QTest::keyClick(&dialog, Qt::Key_Escape); break;
        case Way::CloseBox: dialog.close(); break;
      }
      const std::vector<PromptRequest> expected{kSaveQuestion, kNotSaved};
      QVERIFY2(m_rig->prompt.Asked() == expected, WayName(way));
      QVERIFY(dialog.isVisible());
      QVERIFY(dialog.Measurement().m_modified);
    }
  }

  // The user opens a ride holding records the program cannot read, types a lift ID on the
  // report page and answers Yes to saving it at exit: only the ID's record is new in the file.
  // The ride is stored as the recorder wrote it, or as this program saved it after evaluating it:
  // opening evaluates it, which is no edit of it.
  void yesAtExitSavesTheEditAndKeepsEveryOtherRecord_data() {
    // A Qt data function: each row reruns the test below with its own evaluatedBefore.
    QTest::addColumn<bool>("evaluatedBefore");
    QTest::newRow("as the recorder wrote it") << false;
    QTest::newRow("saved after an evaluation") << true;
  }
  void yesAtExitSavesTheEditAndKeepsEveryOtherRecord() {
    QFETCH(bool, evaluatedBefore);
    qvtest::ProgramRig rig;
    QVERIFY(rig.Open());
    CTMLFile evaluated;
    QVERIFY(evaluated.ParseRecords(qvtest::RideMeasurement(qvtest::BuildRide(qvtest::RideProfile{}).z).Data(), kLoadAll));
    if (evaluatedBefore) QVERIFY(evaluated.Evaluate());
    const std::filesystem::path file = g_MeasFolder / "M0001.TML";
    QVERIFY(qvtest::RideWithRecordsNotRead(evaluated, u"").WriteTo(file));

    auto& measPage = rig.PageOf<CDlgQVMeas>();
    QVERIFY(measPage.FillSavedList());
    auto* saved = measPage.findChild<QListWidget*>(QStringLiteral("IDC_1048"));
    QCOMPARE(saved->count(), 1);
    // Activating the window and processing events lets the clicks below reach the list; the double
    // click opens the measurement, and m_results.m_valid shows that opening evaluated it.
    rig.Dialog().activateWindow();
    QApplication::processEvents();
    const QPoint item = saved->visualItemRect(saved->item(0)).center();
    QTest::mouseClick(saved->viewport(), Qt::LeftButton, {}, item);
    QTest::mouseDClick(saved->viewport(), Qt::LeftButton, {}, item);
    QVERIFY(rig.Dialog().Measurement().m_results.m_valid);

    // The ID field lives on the report page; selectAll makes the typed text replace whatever the
    // field held.
    rig.Find<QTabWidget>("1050")->setCurrentIndex(CQuorvantrixDlg::kReportTab);
    auto* id = rig.PageOf<CDlgQVReport>().findChild<QLineEdit*>(QStringLiteral("IDC_1015"));
    QVERIFY(id->isEnabled());
    id->setFocus();
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("Aufzug 9"));
    rig.prompt.Queue(PromptAnswer::Yes);
    QVERIFY(rig.Click("IDOK"));
    QVERIFY(rig.prompt.Asked() == std::vector<PromptRequest>{kSaveQuestion});
    QVERIFY(!rig.Dialog().isVisible());
    // 1u << 24 (16777216 bytes) is the size limit passed to ReadWholeFile.
    QVERIFY(qv::ReadWholeFile(file, 1u << 24) == qvtest::RideWithRecordsNotRead(evaluated, u"Aufzug 9").Data());
  }

  // Control sizes come from dialog units at the dialog font, and the margin is 6 px. At 1280×800
  // the tabs sit right-aligned at 1280 - 6 - tabs.width, start write.height + 10 down, and end 6
  // above the exit button. The chart fills the rest with 6 px gaps, and five 42 px chart buttons
  // sit 4 px below the tabs, 42 apart from x = 6.
  void resizePlacesEveryControlByTheFormulas() {
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.show();
    dialog.setWindowState(Qt::WindowNoState);
    const platform::DialogUnits units = platform::DialogUnits::OfDialogFont();
    const platform::PixelRect tabs = units.ToPixels(409, 42, 224, 383);
    const platform::PixelRect write = units.ToPixels(527, 7, 106, 32);
    const platform::PixelRect read = units.ToPixels(409, 7, 106, 32);
    const platform::PixelRect exit = units.ToPixels(528, 427, 105, 36);

    dialog.resize(1280, 800);

    const int tabsLeft = 1280 - 6 - tabs.width, tabsTop = write.height + 10, tabsBottom = 800 - 6 - exit.height;
    QCOMPARE(m_rig->Find("1050")->geometry(), QRect(tabsLeft, tabsTop, tabs.width, tabsBottom - tabsTop));
    QCOMPARE(m_rig->Find("1035")->geometry(), QRect(6, 6, 1280 - 12 - tabs.width - 6, tabsBottom - 6));
    QCOMPARE(m_rig->Find("IDOK")->geometry(), QRect(1280 - 6 - exit.width, 800 - 6 - exit.height, exit.width, exit.height));
    QCOMPARE(m_rig->Find("1001")->geometry(), QRect(tabsLeft, 6, read.width, read.height));
    QCOMPARE(m_rig->Find("1002")->geometry(), QRect(1280 - 6 - write.width, 6, write.width, read.height));
    QCOMPARE(m_rig->Find("1000")->geometry(), QRect(tabsLeft, 800 - 6 - exit.height, read.width, exit.height));
    const char* row[] = {"1053", "1055", "1054", "1056", "1057"};
    for (int i = 0; i < 5; ++i) QCOMPARE(m_rig->Find(row[i])->geometry(), QRect(6 + 42 * i, tabsBottom + 4, 42, 42));
  }

  // A window manager that maximises the window just after showing it can have Qt report the
  // resize with the size from before; the controls follow the size the window has.
  void aResizeReportedWithTheEarlierSizeLaysOutForTheWindowsSize() {
    // The stale event repeats the earlier size after the real resize; the layout must use
    // dialog.size() rather than the event's sizes.
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.show();
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(1120, 823);
    dialog.resize(1280, 1005);
    QResizeEvent late(QSize(1120, 823), QSize(1120, 823));
    QApplication::sendEvent(&dialog, &late);
    QCOMPARE(dialog.size(), QSize(1280, 1005));
    VerifyLaidOutFor(dialog);
  }

  // processEvents lets the maximise take effect before the check; the final restore leaves the
  // shared dialog in its normal state for the tests that follow.
  void aMaximiseAfterTheWindowIsShownLaysOutAgain() {
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.setWindowState(Qt::WindowNoState);
    dialog.show();
    dialog.resize(700, 500);
    dialog.setWindowState(Qt::WindowMaximized);
    QCoreApplication::processEvents();
    QVERIFY(dialog.size() != QSize(700, 500));
    VerifyLaidOutFor(dialog);
    dialog.setWindowState(Qt::WindowNoState);
  }

  // Widgets cannot be smaller than nothing: what the formulas make negative ends at zero, and
  // every position is the computed one.
  void aVerySmallWindowMovesTheControlsAsComputed() {
    // The tab width and exit height are recorded at 1280×800 and must not change. At 120×60 the
    // tabs keep their width, so their x is 114 - tabsWidth, which may be negative; the chart
    // shrinks to 0×0 at (6, 6); and the chart buttons sit 4 px below the exit button's top.
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.show();
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(1280, 800);
    const int tabsWidth = m_rig->Find("1050")->width();
    const int exitHeight = m_rig->Find("IDOK")->height();

    dialog.resize(120, 60);

    QCOMPARE(dialog.size(), QSize(120, 60));
    QCOMPARE(m_rig->Find("1050")->pos(), QPoint(120 - 6 - tabsWidth, m_rig->Find("1002")->height() + 10));
    QCOMPARE(m_rig->Find("1035")->geometry(), QRect(6, 6, 0, 0));
    QCOMPARE(m_rig->Find("IDOK")->pos(), QPoint(120 - 6 - m_rig->Find("IDOK")->width(), 60 - 6 - exitHeight));
    QCOMPARE(m_rig->Find("1053")->pos(), QPoint(6, 60 - 6 - exitHeight + 4));
    QCOMPARE(m_rig->Find("1050")->width(), tabsWidth);
  }

  // The dialog is only constructed, never opened, so its resize must leave the chart as it was and
  // unparented.
  void aResizeBeforeTheControlsExistMovesNothing() {
    qvtest::ProgramRig rig;
    CQuorvantrixDlg dialog(rig.recorder.Library());
    const QRect chartBefore = dialog.MainChart().geometry();
    dialog.show();
    dialog.resize(700, 500);
    QCOMPARE(dialog.size(), QSize(700, 500));
    QCOMPARE(dialog.MainChart().geometry(), chartBefore);
    QVERIFY(dialog.MainChart().parentWidget() == nullptr);
  }

  // The legend needs at least one curve, and AddChart returns -1 when it adds none. The second
  // click deletes the legend, leaving the pointer null, and the third makes a new one.
  void theLegendButtonClosesTheLegendThenOpensANewOne() {
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.show();
    CChartContainer& chart = dialog.MainChart();
    chart.ResetContainer();
    QVERIFY(chart.AddChart({{0.0, 1.0}, {1.0, 2.0}, {2.0, 0.5}}, 0, 1.0f, 0.0f, 0xFF0000FFu, false, u"Z") != -1);
    QVERIFY(m_rig->Click("1054"));
    QVERIFY(chart.m_pLegend != nullptr && chart.m_pLegend->isVisible());
    QVERIFY(m_rig->Click("1054"));
    QVERIFY(chart.m_pLegend == nullptr);
    QVERIFY(m_rig->Click("1054"));
    QVERIFY(chart.m_pLegend != nullptr && chart.m_pLegend->isVisible());
    chart.ResetContainer();
  }

  // After two zooms, 1055 goes back to the first, and 1053 shows the whole range.
  void theChartButtonsUndoTheLastZoomAndShowTheWholeRange() {
    // 1055 restores the range from before the last zoom, (2, 18), and 1053 returns to the full 0
    // to 20. A 1055 click right after 1053 leaves the range at 0 to 20. ResetContainer at both
    // ends keeps the shared dialog's chart empty between tests.
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.show();
    CChartContainer& chart = dialog.MainChart();
    chart.ResetContainer();
    QVERIFY(chart.AddChart({{0.0, 1.0}, {10.0, 2.0}, {20.0, 0.5}}, 0, 1.0f, 0.0f, 0xFF0000FFu, false, u"Z") != -1);
    chart.FullView();
    const auto range = [&chart] { return std::pair(chart.m_startX, chart.m_endX); };
    QCOMPARE(range(), std::pair(0.0, 20.0));
    chart.ZoomAndRedraw(2.0, 18.0);
    chart.ZoomAndRedraw(5.0, 10.0);
    QCOMPARE(range(), std::pair(5.0, 10.0));
    QVERIFY(m_rig->Click("1055"));
    QCOMPARE(range(), std::pair(2.0, 18.0));
    chart.ZoomAndRedraw(5.0, 10.0);
    QVERIFY(m_rig->Click("1053"));
    QCOMPARE(range(), std::pair(0.0, 20.0));
    QVERIFY(m_rig->Click("1055"));
    QCOMPARE(range(), std::pair(0.0, 20.0));
    chart.ResetContainer();
  }

  // Between the layout's two recorder buttons the tab area starts below 1002, and 1002 ends
  // where 1001 ends: heights that differ show which is which.
  void theTabsStartBelowTheWriteButtonWhichEndsWithTheReadButton() {
    // Giving the read button height 50 and the write button 70 shows that the tab top, 80, follows
    // the write button and that the write button's bottom is set to the read button's. The sizes
    // are restored afterwards because the dialog is shared.
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.show();
    dialog.setWindowState(Qt::WindowNoState);
    dialog.resize(1280, 800);
    QWidget* read = m_rig->Find("1001");
    QWidget* write = m_rig->Find("1002");
    const QRect readBefore = read->geometry();
    const QSize writeBefore = write->size();
    read->resize(read->width(), 50);
    write->resize(write->width(), 70);
    dialog.resize(1200, 760);
    QCOMPARE(m_rig->Find("1050")->y(), 70 + 10);
    QCOMPARE(read->geometry(), QRect(m_rig->Find("1050")->x(), 6, readBefore.width(), 50));
    QCOMPARE(write->geometry().top(), 6);
    QCOMPARE(write->geometry().bottom(), read->geometry().bottom());
    read->resize(readBefore.size());
    write->resize(writeBefore);
    dialog.resize(1280, 800);
  }

  // 300 ms after the opening the timer fires once: the saved list's entry of the open
  // measurement takes the measurement's title as it now is. The test fires it itself.
  void theStartTimerRelabelsTheOpenMeasurementsEntry() {
    // The file is written before Open so the saved list holds exactly one entry. Changing the
    // extended ID changes the title, but the entry keeps its old text until the timer fires.
    qvtest::ProgramRig rig;
    const std::filesystem::path file = g_MeasFolder / "M0001.TML";
    QVERIFY(qvtest::TypicalMeasurement().WriteTo(file));
    QVERIFY(rig.Open());
    auto* timer = rig.Dialog().findChild<QTimer*>(QStringLiteral("startTimer"));
    QVERIFY(timer != nullptr);
    QVERIFY(timer->isActive());
    QVERIFY(timer->isSingleShot());
    QCOMPARE(timer->interval(), 300);
    auto* saved = rig.Dialog().findChild<QListWidget*>(QStringLiteral("IDC_1048"));
    QCOMPARE(saved->count(), 1);
    const QString before = saved->item(0)->text();
    CTMLFile& measurement = rig.Dialog().Measurement();
    QVERIFY(measurement.Load(file, 0xFFFF));
    measurement.m_index.SetExtendedID(u"Aufzug 7");
    const QString after = QString::fromStdU16String(measurement.GetTitle());
    QVERIFY(after != before);
    QCOMPARE(saved->item(0)->text(), before);

    // Sending a QTimerEvent with the timer's own id makes it fire at once instead of after 300 ms;
    // being single-shot, it is then no longer active.
    QTimerEvent fired(timer->timerId());
    QCoreApplication::sendEvent(timer, &fired);

    QVERIFY(!timer->isActive());
    QCOMPARE(saved->count(), 1);
    QCOMPARE(saved->item(0)->text(), after);
  }

  // Starting from tracking off, one click turns it on and a second turns it off, which must reset
  // both tracked coordinates to DBL_MAX and drop the tracking label.
  void trackingOffForgetsTheTrackedPosition() {
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.show();
    CChartContainer& chart = dialog.MainChart();
    chart.m_tracking = false;
    QVERIFY(m_rig->Click("1056"));
    QVERIFY(chart.m_tracking);
    chart.m_trackX = 1.5;
    chart.m_trackY = -0.25;
    QVERIFY(m_rig->Click("1056"));
    QVERIFY(!chart.m_tracking);
    QCOMPARE(chart.m_trackX, DBL_MAX);
    QCOMPARE(chart.m_trackY, DBL_MAX);
    QVERIFY(chart.m_pTrackingLabel == nullptr);
  }

  // Set QV_SCREENSHOT_FOLDER to keep the pictures for a person to look at.
  void theWindowShowsItsTabsAndChartButtons() {
    // grab() renders the window at each size without a screen; the file is saved only when the
    // variable is set.
    CQuorvantrixDlg& dialog = OpenOnce();
    dialog.setWindowState(Qt::WindowNoState);
    dialog.show();
    for (const QSize size : {QSize(800, 600), QSize(1280, 1024)}) {
      dialog.resize(size);
      const QPixmap shot = dialog.grab();
      QCOMPARE(shot.size(), size);
      if (qEnvironmentVariableIsSet("QV_SCREENSHOT_FOLDER"))
        QVERIFY(shot.save(qEnvironmentVariable("QV_SCREENSHOT_FOLDER") + QStringLiteral("/main-dialog-%1.png").arg(size.width())));
    }

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Quorvantrix - V 1.34"));
    auto* tabs = m_rig->Find<QTabWidget>("1050");
    QVERIFY(tabs != nullptr && tabs->isVisible());
    const QStringList labels{QStringLiteral("Messungen"), QStringLiteral("Report"), QStringLiteral("Grenzwerte"), QStringLiteral("Einstellungen")};
    const char* pages[] = {"IDD_208", "IDD_210", "IDD_207", "IDD_206"};
    // Checks each tab's label, icon and page object name, in tab order.
    QCOMPARE(tabs->count(), 4);
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(tabs->tabText(i), labels[i]);
      QVERIFY(!tabs->tabIcon(i).isNull());
      QCOMPARE(tabs->widget(i)->objectName(), QLatin1String(pages[i]));
    }
    // All four tabs side by side, none behind a scroll button.
    QVERIFY(tabs->tabBar()->tabRect(3).right() < tabs->width());
    for (const char* id : {"1053", "1054", "1055", "1056", "1057"}) {
      auto* button = m_rig->Find<QPushButton>(id);
      QVERIFY2(button != nullptr && button->isVisible(), id);
      QCOMPARE(button->size(), QSize(42, 42));
      QVERIFY(button->text().isEmpty());
    }
    const std::pair<const char*, const char*> tooltips[] = {
        {"1001", "Einstellungen auslesen"},
        {"1002", "Einstellungen schreiben"},
        {"1000", "Firmware Update Quorvantrix"},
        {"IDOK", "Beenden"},
        {"1053", "Gesamten Zeitbereich anzeigen"},
        {"1054", "Legende ein-/ausblenden"},
        {"1055", "Macht die letzte Anzeigeänderung rückgängig"},
        {"1056", "Tracking aktivieren/deaktivieren"},
        {"1057", "Aktuelle Kurvendarstellung (alle bzw. aktive Kurven) ausdrucken"},
    };
    // fromUtf8 because one tooltip holds a non-ASCII letter.
    for (const auto& [id, tooltip] : tooltips) QCOMPARE(m_rig->Find<QPushButton>(id)->toolTip(), QString::fromUtf8(tooltip));
    QCOMPARE(m_rig->Find<QPushButton>("1001")->text(), QStringLiteral("Einstellungen auslesen"));
    QCOMPARE(m_rig->Find<QPushButton>("1002")->text(), QStringLiteral("Einstellungen schreiben"));
    // The write button starts disabled right after the dialog opens.
    QVERIFY(!m_rig->Find<QPushButton>("1002")->isEnabled());
    QCOMPARE(m_rig->Find<QPushButton>("1000")->text(), QStringLiteral("Firmware Update Quorvantrix"));
    QCOMPARE(m_rig->Find<QPushButton>("IDOK")->text(), QStringLiteral("Beenden"));
  }

  // Removing that one file from the language image folder makes Open fail. The last request must
  // be the resource message, and the dialog ends Accepted and hidden.
  void aDisplayImageThatCannotBeMadeEndsTheDialog() {
    qvtest::ProgramRig rig;
    QVERIFY(std::filesystem::remove(qv::LanguageImageFolder(5) / "langital.005"));
    QVERIFY(!rig.Open());
    const std::vector<PromptRequest>& asked = rig.prompt.Asked();
    QVERIFY(!asked.empty());
    QVERIFY(asked.back() == (PromptRequest{u"Es konnten nicht alle Ressourcen geladen werden!", u"Hinweis", PromptIcon::Error, PromptButtons::Ok}));
    QCOMPARE(rig.Dialog().result(), int(QDialog::Accepted));
    QVERIFY(!rig.Dialog().isVisible());
  }

  // Releases the shared rig, and with it the dialog, once every test has run.
  void cleanupTestCase() { m_rig.reset(); }

 private:
  // One opened dialog serves the tests that need one: making the display images is the slow part.
  CQuorvantrixDlg& OpenOnce() {
    if (!m_rig) {
      m_rig = std::make_unique<qvtest::ProgramRig>();
      if (!m_rig->Open()) qFatal("the main dialog did not open");
    }
    return m_rig->Dialog();
  }

  // Every control where the layout puts it for the dialog's present size.
  void VerifyLaidOutFor(CQuorvantrixDlg& dialog) {
    const auto sizeOf = [this](const char* id) { return ControlSize{m_rig->Find(id)->width(), m_rig->Find(id)->height()}; };
    const MainDialogLayout layout = LayOutMainDialog(dialog.width(), dialog.height(), {sizeOf("1050"), sizeOf("1001"), sizeOf("1002"), sizeOf("IDOK")});
    const auto rect = [](const platform::PixelRect& r) { return QRect(r.x, r.y, r.width, r.height); };
    QCOMPARE(m_rig->Find("1050")->geometry(), rect(layout.tabs));
    QCOMPARE(m_rig->Find("1035")->geometry(), rect(layout.chart));
    QCOMPARE(m_rig->Find("IDOK")->geometry(), rect(layout.exit));
    QCOMPARE(m_rig->Find("1001")->geometry(), rect(layout.readSettings));
    QCOMPARE(m_rig->Find("1002")->geometry(), rect(layout.writeSettings));
    QCOMPARE(m_rig->Find("1000")->geometry(), rect(layout.firmwareUpdate));
    const char* row[] = {"1053", "1055", "1054", "1056", "1057"};
    for (std::size_t i = 0; i < 5; ++i) QCOMPARE(m_rig->Find(row[i])->geometry(), rect(layout.chartButtons[i]));
  }

  // Null until the first OpenOnce call.
  std::unique_ptr<qvtest::ProgramRig> m_rig;
};

// QTEST_MAIN makes a QApplication, which the widgets in these tests need.
QTEST_MAIN(QuorvantrixDlgQTest)
#include "QuorvantrixDlgQTest.moc"

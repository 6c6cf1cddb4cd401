// The measurements page inside the real main dialog, against the simulated recorder on the virtual
// clock, with temporary data and store folders: reading the recorder's rides, the preview, the transfer into the store,
// marking for deletion, opening and deleting saved measurements, and their failures.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <memory>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/QuorvantrixDlg.h"
#include "app/pages/DlgQVMeas.h"
#include "app/pages/DlgQVReport.h"
#include "app/report/FigureTexts.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/TMLFile.h"
#include "recorder/QVDevice.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/RideBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"
#include "tests/support/recorder/RecorderRig.h"

namespace {

namespace fs = std::filesystem;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using platform::PromptRequest;
using qvtest::Bytes;

// The recorder's rides are short, to keep the simulated line quick; the stored ones are whole
// rides that the evaluation finds.
constexpr std::size_t kRideSamples = 300;
const std::u16string kSetName = u"Aufzug Nord";

// A measurement of the samples `z`, told apart by the second of its time ("120315143001" is
// 15.03.2012 14:30:01), lift ID "Qß"; its results show every sample.
Bytes RideFile(int second, const std::vector<std::int16_t>& z) {
  Bytes results(61, 0);
  qv::StoreU16BE(results, 53, static_cast<std::uint16_t>(z.size() - 1));  // stop
  qv::StoreU16BE(results, 55, static_cast<std::uint16_t>(z.size() - 1));  // stop mark
  qv::StoreU16BE(results, 57, 1);
  qv::StoreU16BE(results, 59, 1);
  const std::size_t samples = z.size();
  qvtest::TmlBuilder file;
  file.Record("Version", qvtest::VersionData("1.34"));
  file.Record("ID_Index", Bytes{146, 147});
  file.Record("Parameters", qvtest::ParameterRecordBuilder().Typical().Build());
  file.Record("Results", results);
  file.Record("Distance", qvtest::ChannelData(qvtest::BuildVibration(samples, 400, 90)));
  file.Record("Jerk", qvtest::ChannelData(qvtest::BuildVibration(samples, 300, 20)));
  file.Record("Velocity", qvtest::ChannelData(qvtest::BuildVibration(samples, 500, 60)));
  file.Record("XAcceleration", qvtest::ChannelData(qvtest::BuildVibration(samples, 100, 10)));
  file.Record("YAcceleration", qvtest::ChannelData(qvtest::BuildVibration(samples, 50, 14)));
  file.Record("ZAcceleration", qvtest::ChannelData(z));
  file.Record("DateTime", "1203151430" + std::string(second < 10 ? "0" : "") + std::to_string(second));
  file.Record("LiftInfo", qvtest::LiftInfoData(u"F-1", u"Hauptstraße 1", u"12345", u"Köln", u""));
  return file.Data();
}

Bytes RecorderRide(int second) { return RideFile(second, qvtest::BuildVibration(kRideSamples, 2000, 30)); }
Bytes StoredRide(int second) { return RideFile(second, qvtest::BuildRide(qvtest::RideProfile{}).z); }

// `file` cut short where its record `lastTag` ends, as the saved list still lists it.
Bytes CutAfter(const Bytes& file, std::string_view lastTag) {
  std::size_t at = 0;
  std::uint32_t length = 0;
  while (qv::LoadU32LE(file, at + 1, length)) {
    const auto tagEnd = std::find(file.begin() + static_cast<std::ptrdiff_t>(at) + 5, file.end(), '>');
    const std::string tag(file.begin() + static_cast<std::ptrdiff_t>(at) + 5, tagEnd);
    at = static_cast<std::size_t>(tagEnd - file.begin()) + 1 + length;
    if (tag == lastTag) return Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return {};
}

// What the user is told when an opened ride cannot be shown in the chart.
PromptRequest CannotShow(const fs::path& file) {
  return {u"Die Messung kann nicht angezeigt werden, weil ihre Datei unvollständig oder beschädigt ist:\n\n" + qv::PathToUtf16(file),
          u"Fehler", PromptIcon::Error, PromptButtons::Ok};
}

QString Title(int second) {
  return QStringLiteral("15.03.2012 14:30:%1   ID: Qß").arg(second, 2, 10, QLatin1Char('0'));
}

PromptRequest Box(qv::TextId text, qv::TextId caption, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) {
  return {std::u16string(g_UIText[text]), std::u16string(g_UIText[caption]), icon, buttons};
}

QStringList Texts(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
  return texts;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<Bytes> Content(const fs::path& file) { return qv::ReadWholeFile(file, 1 << 24); }

// The page inside the real main dialog, opened by the program's rig over temporary folders, with
// the dialog's recorder object, open measurement and main chart; the connected recorder's
// settings count as read in this run, with the set "Aufzug Nord" active.
struct PageRig {
  PageRig() {
    rig.recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().Build();
    device.TakeRecord(rig.recorder.parameterRecord, 1.42f);
    device.m_settingsRead = true;
    device.m_intern.SetActiveLimitSetName(kSetName);
  }

  template <typename Control>
  Control* Find(int id) const {
    return page->findChild<Control*>(QStringLiteral("IDC_%1").arg(id));
  }
  QListWidget* SavedList() const { return Find<QListWidget>(1048); }
  QListWidget* RecorderList() const { return Find<QListWidget>(1047); }
  CChartContainer* Preview() const { return Find<CChartContainer>(1035); }
  void Click(int id) const { Find<QPushButton>(id)->click(); }
  void Select(QListWidget* list, const QString& text) const {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    list->setCurrentItem(found.front(), QItemSelectionModel::Select);
  }
  void AddRide(const std::string& name, int second) { rig.recorder.Files().AddFile("M0000000/" + name, RecorderRide(second)); }
  void Store(const std::string& name, int second) { QVERIFY(qvtest::TmlBuilder().Raw(StoredRide(second)).WriteTo(g_MeasFolder / name)); }
  void Show() {
    program.Dialog().activateWindow();
    QApplication::processEvents();
  }
  void DoubleClick(const QString& text) {
    Show();
    const QList<QListWidgetItem*> found = SavedList()->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    SavedList()->scrollToItem(found.front());
    // A user's double click: press and release, then the second press, which the window
    // system reports as the double click, and its release.
    const QPoint at = SavedList()->visualItemRect(found.front()).center();
    QTest::mouseClick(SavedList()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(SavedList()->viewport(), Qt::LeftButton, {}, at);
  }
  // The user picks tab `tab` of the dialog.
  void ShowTab(CQuorvantrixDlg::Tab tab) { program.Find<QTabWidget>("1050")->setCurrentIndex(tab); }

  qvtest::ProgramRig program;
  bool opened = program.Open();
  qvtest::RecorderRig& rig = program.recorder;
  qvtest::ScriptedPrompt& prompt = program.prompt;
  CQVDevice& device = program.Dialog().Device();
  CTMLFile& measurement = program.Dialog().Measurement();
  CChartContainer* mainChart = &program.Dialog().MainChart();
  CDlgQVMeas* page = &program.PageOf<CDlgQVMeas>();
  CDlgQVReport& reportPage = program.PageOf<CDlgQVReport>();
};

}  // namespace

class DlgQVMeasQTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    m_rig = std::make_unique<PageRig>();
    QVERIFY(m_rig->opened);
  }
  void cleanup() {
    QCOMPARE(m_rig->prompt.Unexpected(), 0);
    m_rig.reset();
  }

  void controlsCarryTheirTextsAndTooltips() {
    const struct {
      int id;
      qv::TextId text;
    } buttons[] = {{1006, qv::TextId::ReadRecorderMeasurements},
                   {1007, qv::TextId::DeleteSelectedMeasurements},
                   {1008, qv::TextId::DeleteSelectedMeasurements},
                   {1049, qv::TextId::TransferSelectedMeasurements}};
    for (const auto& button : buttons) {
      const QPushButton* control = m_rig->Find<QPushButton>(button.id);
      QVERIFY(control != nullptr);
      QCOMPARE(control->text().toStdU16String(), std::u16string(g_UIText[button.text]));
      QCOMPARE(control->toolTip(), control->text());
    }
    QCOMPARE(m_rig->RecorderList()->selectionMode(), QAbstractItemView::MultiSelection);
    QCOMPARE(m_rig->SavedList()->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(m_rig->Preview()->isHidden());
  }

  // Five rides: read, preview, three of them transferred (one clashing twice with the store,
  // one without a dot in its name), each stored with the set name and marked on the recorder.
  void readsPreviewsAndTransfersIntoTheStore() {
    PageRig& r = *m_rig;
    r.AddRide("M0001.TML", 1);
    r.AddRide("M0002.TML", 2);
    r.AddRide("M0003.TML", 3);
    r.AddRide("M0004.TML", 4);
    r.AddRide("ABC", 5);
    r.Store("M0001.TML", 41);
    r.Store("M0001_000.TML", 42);
    r.Store("ABC", 43);
    const Bytes stored41 = *Content(g_MeasFolder / "M0001.TML");
    QVERIFY(r.page->FillSavedList());

    r.Click(1006);
    QCOMPARE(Texts(*r.RecorderList()), (QStringList{Title(1), Title(2), Title(3), Title(4), Title(5)}));
    QVERIFY(r.prompt.Asked().empty());

    r.Select(r.RecorderList(), Title(2));
    QVERIFY(!r.Preview()->isHidden());
    QCOMPARE(r.Preview()->m_charts.size(), std::size_t{6});

    r.RecorderList()->clearSelection();
    for (int second : {5, 1, 3}) r.Select(r.RecorderList(), Title(second));
    r.Click(1049);

    QCOMPARE(Names(g_MeasFolder),
             (std::vector<std::string>{"ABC", "M0001.TML", "M0001_000.TML", "M0001_001.TML", "M0003.TML", "_000ABC"}));
    QCOMPARE(*Content(g_MeasFolder / "M0001.TML"), stored41);
    const struct {
      const char* name;
      int second;
    } transferred[] = {{"M0001_001.TML", 1}, {"M0003.TML", 3}, {"_000ABC", 5}};
    for (const auto& ride : transferred) {
      CTMLFile file;
      QVERIFY2(file.Load(g_MeasFolder / ride.name, kLoadAll), ride.name);
      QCOMPARE(file.m_parameters.m_actGWSNameRead, kSetName);
      QCOMPARE(QString::fromStdU16String(file.GetTitle()), Title(ride.second));
      QCOMPARE(file.m_zAcceleration.SampleCount(), kRideSamples);
    }
    QCOMPARE(Texts(*r.RecorderList()), (QStringList{Title(2), Title(4)}));
    QCOMPARE(Texts(*r.SavedList()), (QStringList{Title(1), Title(3), Title(5), Title(41), Title(42)}));
    // The last in list order was moved last.
    QCOMPARE(r.SavedList()->currentItem()->text(), Title(5));
    std::vector<std::u16string> marked;
    for (const DIRFILEDEF& entry : r.device.m_copiedFiles)
      if (entry.marked) marked.push_back(entry.name);
    QCOMPARE(marked, (std::vector<std::u16string>{u"ABC", u"M0001.TML", u"M0003.TML"}));
    QVERIFY(r.device.m_markedForDeletion);
    QVERIFY(Names(qv::MeasTempFolder()) == (std::vector<std::string>{"M0002.TML", "M0004.TML"}));
  }

  // Rides whose copies cannot move into the store stay unmarked and listed, and can go later.
  void aRideThatCannotMoveStaysOnTheRecorder() {
    PageRig& r = *m_rig;
    r.AddRide("M0001.TML", 1);
    r.AddRide("M0002.TML", 2);
    r.Click(1006);
    const fs::path store = g_MeasFolder;
    g_MeasFolder = scratch() / "none";
    r.Select(r.RecorderList(), Title(1));
    r.Select(r.RecorderList(), Title(2));
    r.Click(1049);
    QCOMPARE(Texts(*r.RecorderList()), (QStringList{Title(1), Title(2)}));
    QCOMPARE(r.SavedList()->count(), 0);
    QVERIFY(!r.device.m_copiedFiles[0].marked && !r.device.m_copiedFiles[1].marked);
    QVERIFY(!r.device.m_markedForDeletion);
    QCOMPARE(Names(qv::MeasTempFolder()), (std::vector<std::string>{"M0001.TML", "M0002.TML"}));

    g_MeasFolder = store;
    r.Select(r.RecorderList(), Title(2));
    r.Click(1049);
    QCOMPARE(Names(g_MeasFolder), std::vector<std::string>{"M0002.TML"});
    QCOMPARE(Texts(*r.RecorderList()), QStringList{Title(1)});
  }

  void readsTheSettingsFirstWhenTheyWereNotReadInThisRun() {
    PageRig& r = *m_rig;
    r.device.m_settingsRead = false;
    r.rig.recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().Build();
    r.AddRide("M0001.TML", 1);
    r.Click(1006);
    QVERIFY(r.device.m_settingsRead);
    QCOMPARE(Texts(*r.RecorderList()), QStringList{Title(1)});
    QVERIFY(r.prompt.Asked().empty());
  }

  // An earlier read's entries go with the failed read: its copies are gone from the temporary
  // folder and the recorder object no longer holds them.
  void aDisconnectPartWayThroughTheReadListsNothing() {
    PageRig& r = *m_rig;
    r.AddRide("M0001.TML", 1);
    r.Click(1006);
    QCOMPARE(r.RecorderList()->count(), 1);
    r.AddRide("M0002.TML", 2);
    r.AddRide("M0003.TML", 3);
    // Version and record (the recorder is the one whose settings are held); clock, wake-up,
    // folder, listing; the first file whole (size, open, chunks, close); the second file's size
    // and open; then the cable goes while its first chunk is read.
    const std::size_t chunks = (RecorderRide(1).size() + CQVDevice::kMaxChunk - 1) / CQVDevice::kMaxChunk;
    r.rig.recorder.InjectFault(qvtest::AnswerPoint::Reply, qvtest::Fault::Pass(), static_cast<int>(2 + 4 + 3 + chunks + 2));
    r.rig.recorder.InjectFault(qvtest::AnswerPoint::Reply, qvtest::Fault::Disconnect());
    r.prompt.Queue(PromptAnswer::Ok);
    r.Click(1006);

    QCOMPARE(r.prompt.Asked(), (std::vector<PromptRequest>{Box(qv::TextId::ConnectionFailed, qv::TextId::CaptionNote, PromptIcon::Error)}));
    QCOMPARE(r.RecorderList()->count(), 0);
    QVERIFY(Names(g_MeasFolder).empty());
    // Only whole copies are left in the temporary folder.
    QCOMPARE(Names(qv::MeasTempFolder()), std::vector<std::string>{"M0001.TML"});
    QCOMPARE(*Content(qv::MeasTempFolder() / "M0001.TML"), RecorderRide(1));

    r.prompt.Queue(PromptAnswer::Ok);
    r.Click(1049);
    QCOMPARE(r.prompt.Asked().back(), Box(qv::TextId::NoMeasurementSelected, qv::TextId::CaptionNote, PromptIcon::Information));
  }

  // The recorder names a file it then cannot send: the copies before it are listed, and the user
  // is told that the read did not finish.
  void aReadThatEndsEarlyListsWhatItCopiedAndSaysSo() {
    PageRig& r = *m_rig;
    r.AddRide("A.TML", 1);
    r.AddRide("C.TML", 3);
    // Version and record, clock, wake-up, folder; then the listing.
    r.rig.recorder.InjectFault(qvtest::AnswerPoint::Reply, qvtest::Fault::Pass(), 5);
    r.rig.recorder.InjectFault(qvtest::AnswerPoint::Reply, qvtest::Fault::ReplyText("A.TML\rB.TML\rC.TML\r>\r"));
    r.prompt.Queue(PromptAnswer::Ok);
    r.Click(1006);
    QCOMPARE(Texts(*r.RecorderList()), QStringList{Title(1)});
    QCOMPARE(r.prompt.Asked(), (std::vector<PromptRequest>{Box(qv::TextId::ConnectionFailed, qv::TextId::CaptionNote, PromptIcon::Error)}));
  }

  void namesTheRecorderLayerRefusedAreCountedUnderTheList() {
    PageRig& r = *m_rig;
    const QLabel* note = r.page->findChild<QLabel*>(QStringLiteral("IDC_SKIPPEDNAMES"));
    QVERIFY(note != nullptr);
    r.AddRide("M0001.TML", 1);
    r.rig.recorder.InjectFault(qvtest::AnswerPoint::Reply, qvtest::Fault::Pass(), 5);
    r.rig.recorder.InjectFault(qvtest::AnswerPoint::Reply, qvtest::Fault::ReplyText("M0001.TML\rLANGERNAME.TML\r../X.TML\r>\r"));
    const int fullHeight = r.RecorderList()->height();
    r.Click(1006);
    QCOMPARE(Texts(*r.RecorderList()), QStringList{Title(1)});
    QVERIFY(!note->isHidden());
    QCOMPARE(note->text(), QStringLiteral("2 Dateien mit ungültigem Namen übersprungen"));
    QVERIFY(r.RecorderList()->geometry().bottom() < note->geometry().top());

    r.Click(1006);
    QVERIFY(note->isHidden());
    QCOMPARE(r.RecorderList()->height(), fullHeight);
  }

  void markingAsksFirstAndNeedsASelection() {
    PageRig& r = *m_rig;
    for (int second : {1, 2, 3}) r.AddRide("M000" + std::to_string(second) + ".TML", second);
    r.Click(1006);
    r.prompt.Queue(PromptAnswer::Ok);
    r.Click(1007);
    QCOMPARE(r.prompt.Asked(), (std::vector<PromptRequest>{Box(qv::TextId::NoMeasurementSelected, qv::TextId::CaptionNote, PromptIcon::Information)}));

    r.prompt.Clear();
    r.Select(r.RecorderList(), Title(1));
    r.Select(r.RecorderList(), Title(3));
    r.prompt.Queue(PromptAnswer::No);
    r.Click(1007);
    const PromptRequest question =
        Box(qv::TextId::ConfirmDeleteMeasurements, qv::TextId::CaptionQuestion, PromptIcon::Question, PromptButtons::YesNo);
    QCOMPARE(r.prompt.Asked(), std::vector<PromptRequest>{question});
    QCOMPARE(r.RecorderList()->count(), 3);
    QVERIFY(!r.device.m_markedForDeletion);

    r.prompt.Queue(PromptAnswer::Yes);
    r.Click(1007);
    QCOMPARE(Texts(*r.RecorderList()), QStringList{Title(2)});
    QVERIFY(r.device.m_copiedFiles[0].marked && !r.device.m_copiedFiles[1].marked && r.device.m_copiedFiles[2].marked);
    QVERIFY(r.device.m_markedForDeletion);
    QVERIFY(Names(g_MeasFolder).empty());
  }

  void thePreviewGoesWhenTheRecorderListLosesTheFocus() {
    PageRig& r = *m_rig;
    r.AddRide("M0001.TML", 1);
    r.Click(1006);
    r.Show();
    r.RecorderList()->setFocus();
    r.Select(r.RecorderList(), Title(1));
    QVERIFY(r.Preview()->isVisible());
    r.SavedList()->setFocus();
    QApplication::processEvents();
    QVERIFY(r.Preview()->isHidden());
  }

  // The main chart takes the ride's curves, and the report page, when the user turns to it,
  // shows the ride's figures and lift data.
  void opensASavedMeasurementIntoTheMainChartAndTheReport() {
    PageRig& r = *m_rig;
    const int figureLabels[] = {1019, 1036, 1020, 1023, 1024, 1025, 1026, 1027, 1030};
    const auto labelText = [&](int id) { return r.reportPage.findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id))->text(); };
    const auto editText = [&](int id) { return r.reportPage.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id))->text(); };
    r.ShowTab(CQuorvantrixDlg::kReportTab);
    for (const int id : figureLabels) QVERIFY2(labelText(id).isEmpty(), qPrintable(QStringLiteral("IDC_%1").arg(id)));
    QVERIFY(r.mainChart->m_charts.empty());
    r.ShowTab(CQuorvantrixDlg::kMeasTab);

    r.Store("m0001.tml", 11);
    QVERIFY(r.page->FillSavedList());
    r.DoubleClick(Title(11));
    QCOMPARE(r.measurement.m_path, g_MeasFolder / "m0001.tml");
    QCOMPARE(r.mainChart->m_charts.size(), std::size_t{6});
    QCOMPARE(r.mainChart->m_containerName, r.measurement.GetChartTitle());
    QVERIFY(r.measurement.m_results.m_rideDuration > 0);
    QCOMPARE(QApplication::focusWidget(), r.mainChart);

    r.ShowTab(CQuorvantrixDlg::kReportTab);
    QCOMPARE(r.reportPage.findChild<QGroupBox*>(QStringLiteral("IDC_1055"))->title(), Title(11));
    const FigureTexts figures = ComputeFigureTexts(r.measurement);
    for (std::size_t k = 0; k < std::size(figureLabels); ++k) {
      QVERIFY2(!figures.figures[k].text.empty(), qPrintable(QStringLiteral("IDC_%1").arg(figureLabels[k])));
      QCOMPARE(labelText(figureLabels[k]).toStdU16String(), figures.figures[k].text);
    }
    QCOMPARE(editText(1037), QStringLiteral("F-1"));
    QCOMPARE(editText(1039), QStringLiteral("Hauptstraße 1"));
    QCOMPARE(editText(1049), QStringLiteral("Köln"));
    QVERIFY(r.prompt.Asked().empty());
  }

  // Unsaved changes: cancel keeps everything, a save that fails is reported and nothing opens.
  void openingAsksAboutUnsavedChangesFirst() {
    PageRig& r = *m_rig;
    r.Store("M0001.TML", 11);
    r.Store("M0002.TML", 12);
    QVERIFY(r.page->FillSavedList());
    r.DoubleClick(Title(11));
    r.measurement.m_liftInfo.m_comment = u"geändert";
    r.measurement.m_modified = true;
    const auto chartsBefore = r.mainChart->m_zoomHistory;
    const PromptRequest question =
        Box(qv::TextId::SaveOpenMeasurement, qv::TextId::CaptionQuestion, PromptIcon::Question, PromptButtons::YesNoCancel);

    r.prompt.Queue(PromptAnswer::Cancel);
    r.DoubleClick(Title(12));
    QCOMPARE(r.prompt.Asked(), std::vector<PromptRequest>{question});
    QCOMPARE(r.measurement.m_path, g_MeasFolder / "M0001.TML");
    QVERIFY(r.measurement.m_modified);
    QCOMPARE(r.measurement.m_liftInfo.m_comment, std::u16string(u"geändert"));
    QCOMPARE(r.mainChart->m_zoomHistory, chartsBefore);

    r.prompt.Clear();
    r.measurement.m_path = scratch() / "gone" / "M0001.TML";
    r.prompt.Queue(PromptAnswer::Yes);
    r.prompt.Queue(PromptAnswer::Ok);
    r.DoubleClick(Title(12));
    QCOMPARE(r.prompt.Asked(), (std::vector<PromptRequest>{question, Box(qv::TextId::MeasurementNotSaved, qv::TextId::CaptionError, PromptIcon::Error)}));
    QVERIFY(r.measurement.m_modified);
    QCOMPARE(r.measurement.m_path, scratch() / "gone" / "M0001.TML");

    r.prompt.Clear();
    r.measurement.m_path = g_MeasFolder / "M0001.TML";
    r.prompt.Queue(PromptAnswer::Yes);
    r.DoubleClick(Title(12));
    QCOMPARE(r.measurement.m_path, g_MeasFolder / "M0002.TML");
    CTMLFile saved;
    QVERIFY(saved.Load(g_MeasFolder / "M0001.TML", kLoadAll));
    QCOMPARE(saved.m_liftInfo.m_comment, std::u16string(u"geändert"));
  }

  // Listed, since the saved list's records are whole, but too long a channel to open: the open
  // measurement and the chart stay as they were, and nothing is asked about their changes.
  void aFileThatDoesNotLoadWholeLeavesTheOpenMeasurement() {
    PageRig& r = *m_rig;
    r.Store("M0001.TML", 11);
    QVERIFY(qvtest::TmlBuilder()
                .Raw(StoredRide(12))
                .Record("ZAcceleration", Bytes(CTMLItem::kBufferSize + 2, 0))
                .WriteTo(g_MeasFolder / "M0002.TML"));
    QVERIFY(r.page->FillSavedList());
    r.DoubleClick(Title(11));
    r.measurement.m_modified = true;
    const auto zoomBefore = r.mainChart->m_zoomHistory;

    r.prompt.Queue(PromptAnswer::Ok);
    r.DoubleClick(Title(12));
    QCOMPARE(r.prompt.Asked(), (std::vector<PromptRequest>{{u"Die Messung konnte nicht geöffnet werden.",
                                                             std::u16string(g_UIText[qv::TextId::CaptionError]), PromptIcon::Error,
                                                             PromptButtons::Ok}}));
    QCOMPARE(r.measurement.m_path, g_MeasFolder / "M0001.TML");
    QVERIFY(r.measurement.m_modified);
    QCOMPARE(r.measurement.m_zAcceleration.SampleCount(), qvtest::BuildRide(qvtest::RideProfile{}).z.size());
    QCOMPARE(r.mainChart->m_zoomHistory, zoomBefore);
    QCOMPARE(r.mainChart->m_containerName, r.measurement.GetChartTitle());
  }

  // A ride the chart cannot show, opened after one it shows: the user is told which file it is,
  // and the chart keeps nothing of the ride before, neither curves nor the title a print carries.
  void aRideThatCannotBeShownLeavesNothingOfTheOneBefore_data() {
    QTest::addColumn<Bytes>("file");
    QTest::newRow("cut short after its version record") << CutAfter(StoredRide(12), "Version");
    QTest::newRow("cut short after its parameter block") << CutAfter(StoredRide(12), "Parameters");
    QTest::newRow("channels of two samples") << RideFile(12, {1, 2});
  }
  void aRideThatCannotBeShownLeavesNothingOfTheOneBefore() {
    QFETCH(Bytes, file);
    PageRig& r = *m_rig;
    r.Store("M0001.TML", 11);
    const fs::path broken = g_MeasFolder / "M0002.TML";
    QVERIFY(qvtest::TmlBuilder().Raw(file).WriteTo(broken));
    CTMLFile listed;
    QVERIFY(listed.Load(broken, kLoadSavedList));
    QVERIFY(r.page->FillSavedList());
    QCOMPARE(r.SavedList()->count(), 2);
    r.DoubleClick(Title(11));
    QCOMPARE(r.mainChart->m_charts.size(), std::size_t{6});

    r.prompt.Queue(PromptAnswer::Ok);
    r.DoubleClick(QString::fromStdU16String(listed.GetTitle()));
    QCOMPARE(r.prompt.Asked(), std::vector<PromptRequest>{CannotShow(broken)});
    QCOMPARE(r.measurement.m_path, broken);
    QVERIFY(r.mainChart->m_charts.empty());
    QVERIFY(r.mainChart->m_containerName.empty());
  }

  // The file is cut short while the question about the open measurement's changes stands: it no
  // longer opens, and the chart keeps nothing of the ride before.
  void aFileCutShortWhileTheSaveQuestionStandsIsNotShown() {
    PageRig& r = *m_rig;
    r.Store("M0001.TML", 11);
    r.Store("M0002.TML", 12);
    QVERIFY(r.page->FillSavedList());
    r.DoubleClick(Title(11));
    r.measurement.m_modified = true;
    const Bytes whole = StoredRide(12);
    r.prompt.onAsk = [&](const PromptRequest&) {
      QVERIFY(qvtest::TmlBuilder().Raw(Bytes(whole.begin(), whole.end() - 10)).WriteTo(g_MeasFolder / "M0002.TML"));
    };
    r.prompt.Queue(PromptAnswer::No);
    r.prompt.Queue(PromptAnswer::Ok);
    r.DoubleClick(Title(12));
    QCOMPARE(r.prompt.Asked(),
             (std::vector<PromptRequest>{
                 Box(qv::TextId::SaveOpenMeasurement, qv::TextId::CaptionQuestion, PromptIcon::Question, PromptButtons::YesNoCancel),
                 {u"Die Messung konnte nicht geöffnet werden.", u"Fehler", PromptIcon::Error, PromptButtons::Ok}}));
    QVERIFY(r.mainChart->m_charts.empty());
    QVERIFY(r.mainChart->m_containerName.empty());
  }

  // The backups keep their older namesakes, and a backup that cannot be made keeps the entry.
  void deletingASavedMeasurementKeepsItAsABackup() {
    PageRig& r = *m_rig;
    r.Store("m0001.tml", 11);
    QVERIFY(r.page->FillSavedList());
    r.prompt.Queue(PromptAnswer::Ok);
    r.Click(1008);
    QCOMPARE(r.prompt.Asked(), (std::vector<PromptRequest>{Box(qv::TextId::NoMeasurementSelected, qv::TextId::CaptionNote, PromptIcon::Information)}));

    r.prompt.Clear();
    r.Select(r.SavedList(), Title(11));
    r.prompt.Queue(PromptAnswer::Yes);
    r.Click(1008);
    QCOMPARE(r.prompt.Asked(), (std::vector<PromptRequest>{Box(qv::TextId::ConfirmDeleteMeasurements, qv::TextId::CaptionQuestion, PromptIcon::Question, PromptButtons::YesNo)}));
    QCOMPARE(Names(g_MeasFolder), std::vector<std::string>{"M0001.BAK"});
    QCOMPARE(r.SavedList()->count(), 0);

    r.Store("m0001.tml", 12);
    r.Store("M0002.TML", 13);
    QVERIFY(r.page->FillSavedList());
    r.Select(r.SavedList(), Title(12));
    r.prompt.Queue(PromptAnswer::Yes);
    r.Click(1008);
    QCOMPARE(Names(g_MeasFolder), (std::vector<std::string>{"M0001.BAK", "M0001_000.BAK", "M0002.TML"}));
    QCOMPARE(*Content(g_MeasFolder / "M0001.BAK"), StoredRide(11));
    QCOMPARE(*Content(g_MeasFolder / "M0001_000.BAK"), StoredRide(12));
    QCOMPARE(Texts(*r.SavedList()), QStringList{Title(13)});

    r.prompt.Clear();
    fs::remove(g_MeasFolder / "M0002.TML");
    r.Select(r.SavedList(), Title(13));
    r.prompt.Queue(PromptAnswer::Yes);
    r.prompt.Queue(PromptAnswer::Ok);
    r.Click(1008);
    QCOMPARE(r.prompt.Asked().size(), 2u);
    QCOMPARE(r.prompt.Asked().back(), (PromptRequest{u"Die Messung konnte nicht gelöscht werden.\nSie bleibt unverändert gespeichert.",
                                                     std::u16string(g_UIText[qv::TextId::CaptionError]), PromptIcon::Error,
                                                     PromptButtons::Ok}));
    QCOMPARE(Texts(*r.SavedList()), QStringList{Title(13)});
  }

  void theSavedListHoldsWhatLoadsInAnyCase() {
    PageRig& r = *m_rig;
    r.Store("a.tml", 1);
    r.Store("B.TML", 2);
    r.Store("c.Tml", 3);
    r.Store("d.bak", 4);
    QVERIFY(qvtest::TmlBuilder().Raw(StoredRide(5)).Header("LiftInfo", 3124).WriteTo(g_MeasFolder / "E.TML"));
    QVERIFY(r.page->FillSavedList());
    QCOMPARE(Texts(*r.SavedList()), (QStringList{Title(1), Title(2), Title(3)}));
    g_MeasFolder = scratch() / "none";
    QVERIFY(!r.page->FillSavedList());
    QCOMPARE(r.SavedList()->count(), 0);
  }

  // The report page may change the open measurement's ID; its entry follows, even when the user
  // has selected another entry since.
  void theOpenMeasurementsEntryTakesItsNewTitle() {
    PageRig& r = *m_rig;
    r.Store("M0001.TML", 11);
    r.Store("M0002.TML", 12);
    QVERIFY(r.page->FillSavedList());
    r.DoubleClick(Title(11));
    r.measurement.m_index.SetExtendedID(u"Aufzug 7");
    r.SavedList()->setCurrentItem(r.SavedList()->findItems(Title(12), Qt::MatchExactly).front());
    r.page->UpdateSelectedEntry();
    const QString renamed = QStringLiteral("15.03.2012 14:30:11   ID: Aufzug 7");
    QCOMPARE(Texts(*r.SavedList()), (QStringList{renamed, Title(12)}));
    QCOMPARE(r.SavedList()->currentItem()->text(), Title(12));

    r.SavedList()->setCurrentItem(r.SavedList()->item(0));
    r.measurement.m_index.SetExtendedID(u"Zuletzt");
    r.page->UpdateSelectedEntry();
    QCOMPARE(Texts(*r.SavedList()), (QStringList{QStringLiteral("15.03.2012 14:30:11   ID: Zuletzt"), Title(12)}));
    QCOMPARE(r.SavedList()->currentItem()->text(), QStringLiteral("15.03.2012 14:30:11   ID: Zuletzt"));
  }

  // The store gets every byte the recorder wrote, a parameter block whose check word is wrong and
  // a record of newer firmware included, with the set name put in behind the parameter block.
  void aStoredRideKeepsEveryByteOfTheRecordersFile() {
    PageRig& r = *m_rig;
    Bytes badCheckWord = qvtest::ParameterRecordBuilder().Typical().Build();
    badCheckWord[1039] ^= 0x55;
    const auto ride = [&](bool broken) {
      qvtest::TmlBuilder file;
      file.Record("Version", qvtest::VersionData("1.42"));
      file.Record("ID_Index", Bytes{146, 147});
      file.Record("Parameters", broken ? badCheckWord : qvtest::ParameterRecordBuilder().Typical().Build());
      const std::size_t parametersEnd = file.Data().size();
      if (broken) file.Record("Gyroscope", Bytes(1133, 9));
      file.Record("ZAcceleration", qvtest::ChannelData(qvtest::BuildVibration(kRideSamples, 2000, 30)));
      file.Record("DateTime", broken ? "120315143002" : "120315143001");
      return std::pair{file.Data(), parametersEnd};
    };
    const auto [whole, wholeParametersEnd] = ride(false);
    const auto [broken, brokenParametersEnd] = ride(true);
    r.rig.recorder.Files().AddFile("M0000000/M0001.TML", whole);
    r.rig.recorder.Files().AddFile("M0000000/M0002.TML", broken);
    r.Click(1006);
    QCOMPARE(r.RecorderList()->count(), 2);
    for (int row = 0; row < 2; ++row) r.RecorderList()->item(row)->setSelected(true);
    r.Click(1049);

    const Bytes setName = qvtest::TmlBuilder().Record("ActGWSName", qvtest::Utf16Bytes(kSetName)).Data();
    const auto named = [&](const Bytes& file, std::size_t at) {
      Bytes expected(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(at));
      expected.insert(expected.end(), setName.begin(), setName.end());
      expected.insert(expected.end(), file.begin() + static_cast<std::ptrdiff_t>(at), file.end());
      return expected;
    };
    QVERIFY(*Content(g_MeasFolder / "M0001.TML") == named(whole, wholeParametersEnd));
    QVERIFY(*Content(g_MeasFolder / "M0002.TML") == named(broken, brokenParametersEnd));
    QVERIFY(r.device.m_copiedFiles[0].marked && r.device.m_copiedFiles[1].marked);
  }

  // A second read between the transfer and the write keeps the marks of the rides it finds
  // again: a transferred ride is not offered again, and the write deletes what the user marked.
  // A ride recorded since under a marked ride's name is another ride: it stays on the recorder.
  void marksOutlastASecondReadAndTheWriteDeletesOnlyTheRidesMarked() {
    PageRig& r = *m_rig;
    for (int second : {1, 2, 3, 4}) r.AddRide("M000" + std::to_string(second) + ".TML", second);
    r.Click(1006);
    r.Select(r.RecorderList(), Title(1));
    r.Click(1049);
    r.Select(r.RecorderList(), Title(2));
    r.Select(r.RecorderList(), Title(4));
    r.prompt.Queue(PromptAnswer::Yes);
    r.Click(1007);
    QCOMPARE(Texts(*r.RecorderList()), QStringList{Title(3)});

    r.prompt.Clear();
    r.AddRide("M0005.TML", 5);
    r.Click(1006);
    QCOMPARE(Texts(*r.RecorderList()), (QStringList{Title(3), Title(5)}));
    QVERIFY(r.device.m_markedForDeletion);
    r.Select(r.RecorderList(), Title(3));
    r.Click(1049);
    QCOMPARE(Names(g_MeasFolder), (std::vector<std::string>{"M0001.TML", "M0003.TML"}));

    // M0004 is deleted on the recorder and recorded anew, longer, before the write.
    r.rig.recorder.Files().AddFile("M0000000/M0004.TML", RideFile(14, qvtest::BuildVibration(kRideSamples + 50, 2000, 30)));
    r.prompt.Queue(PromptAnswer::Ok);
    QVERIFY(r.program.Dialog().OnWriteSettings());
    QCOMPARE(r.prompt.Asked(),
             (std::vector<PromptRequest>{Box(qv::TextId::UpdateSucceeded, qv::TextId::CaptionNote, PromptIcon::Information)}));
    QCOMPARE(r.rig.recorder.Files().FileNames("M0000000"), (std::vector<std::string>{"M0004.TML", "M0005.TML"}));
    QVERIFY(!r.device.m_markedForDeletion);
  }

 private:
  // A folder of the test's own, outside the store.
  const fs::path& scratch() const { return m_rig->program.DataHome(); }
  std::unique_ptr<PageRig> m_rig;
};

QTEST_MAIN(DlgQVMeasQTest)
#include "DlgQVMeasQTest.moc"

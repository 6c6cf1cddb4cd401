// The whole program as a user goes through it, against the simulated recorder on the virtual
// clock with temporary XDG folders: read the settings, change a unit and the active limit-value
// set, read the recorder's rides, transfer two, open one, write the settings; then two more rides
// are recorded, read, one transferred and one marked, and Yes at exit writes. Every step is
// checked on the recorder's files and the program's folders.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/report/FigureTexts.h"
#include "base/ByteWriter.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "measdata/TMLFile.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/RideBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

namespace fs = std::filesystem;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using platform::PromptRequest;
using qvtest::Bytes;

constexpr int kMeasTab = 0;
constexpr int kReportTab = 1;
constexpr int kGWSTab = 2;
constexpr int kSettingsTab = 3;

// A whole ride that the evaluation finds, told apart by the second of its time
// ("120315143001" is 15.03.2012 14:30:01), lift ID "Qß".
Bytes Ride(int second) {
  const std::vector<std::int16_t> z = qvtest::BuildRide(qvtest::RideProfile{}).z;
  Bytes results(61, 0);
  qv::StoreU16BE(results, 53, static_cast<std::uint16_t>(z.size() - 1));  // stop
  qv::StoreU16BE(results, 55, static_cast<std::uint16_t>(z.size() - 1));  // stop mark
  qv::StoreU16BE(results, 57, 1);
  qv::StoreU16BE(results, 59, 1);
  qvtest::TmlBuilder file;
  file.Record("Version", qvtest::VersionData("1.34"));
  file.Record("ID_Index", Bytes{146, 147});
  file.Record("Parameters", qvtest::ParameterRecordBuilder().Typical().Build());
  file.Record("Results", results);
  file.Record("Distance", qvtest::ChannelData(qvtest::BuildVibration(z.size(), 400, 90)));
  file.Record("Jerk", qvtest::ChannelData(qvtest::BuildVibration(z.size(), 300, 20)));
  file.Record("Velocity", qvtest::ChannelData(qvtest::BuildVibration(z.size(), 500, 60)));
  file.Record("XAcceleration", qvtest::ChannelData(qvtest::BuildVibration(z.size(), 100, 10)));
  file.Record("YAcceleration", qvtest::ChannelData(qvtest::BuildVibration(z.size(), 50, 14)));
  file.Record("ZAcceleration", qvtest::ChannelData(z));
  file.Record("DateTime", "12031514300" + std::to_string(second));
  file.Record("LiftInfo", qvtest::LiftInfoData(u"F-1", u"Hauptstraße 1", u"12345", u"Köln", u""));
  return file.Data();
}

QString Title(int second) { return QStringLiteral("15.03.2012 14:30:0%1   ID: Qß").arg(second); }

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

QStringList Texts(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
  return texts;
}

// The steps of a user, each on the real dialog of the program's rig.
class User {
 public:
  explicit User(qvtest::ProgramRig& rig) : m_rig(rig) {}

  void ShowTab(int index) {
    m_rig.Find<QTabWidget>("1050")->setCurrentIndex(index);
    QApplication::processEvents();
  }
  template <typename Control>
  Control* OnPage(const char* page, int id) {
    return m_rig.Dialog().findChild<QWidget*>(QLatin1String(page))->findChild<Control*>(QStringLiteral("IDC_%1").arg(id));
  }
  QListWidget* RecorderList() { return OnPage<QListWidget>("IDD_208", 1047); }
  QListWidget* SavedList() { return OnPage<QListWidget>("IDD_208", 1048); }
  void Select(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    list->setCurrentItem(found.front(), QItemSelectionModel::Select);
  }
  // Press and release, then the second press that the window system reports as a double click.
  void DoubleClick(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(text));
    list->scrollToItem(found.front());
    const QPoint at = list->visualItemRect(found.front()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
  }

 private:
  qvtest::ProgramRig& m_rig;
};

}  // namespace

class WholeProgramQTest : public QObject {
  Q_OBJECT

 private slots:
  void aUserGoesThroughTheWholeProgram();
};

void WholeProgramQTest::aUserGoesThroughTheWholeProgram() {
  // The recorder holds its typical settings, three rides, and no user-definition folder yet.
  qvtest::ProgramRig rig;
  auto& recorder = rig.recorder.recorder;
  recorder.firmwareVersion = "1.42";
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().Build();
  for (int second : {1, 2, 3}) recorder.Files().AddFile("M0000000/M000" + std::to_string(second) + ".TML", Ride(second));
  User user(rig);

  // Start.
  QVERIFY(rig.Open());
  QVERIFY(rig.Dialog().isVisible());
  QVERIFY(!rig.Find<QPushButton>("1002")->isEnabled());
  QVERIFY(Names(g_MeasFolder).empty());

  // Read the settings: the recorder's limit-set file arrives in the local user-definition folder.
  QVERIFY(rig.Click("1001"));
  QCOMPARE(rig.prompt.Asked().size(), 0u);
  QVERIFY(rig.Find<QPushButton>("1002")->isEnabled());
  CQVInternStruct& intern = rig.Dialog().Device().m_intern;
  const fs::path limitSetFile = qv::UserDefinitionFolder() / "swglear.dat";
  const Bytes readLimitSets = *qv::ReadWholeFile(limitSetFile, 1 << 20);
  QCOMPARE(readLimitSets.size(), CQVInternStruct::kLimitSetFileSize);
  QCOMPARE(readLimitSets[0], std::uint8_t{1});  // the acceleration unit
  const Bytes recordBefore = recorder.parameterRecord;
  QCOMPARE(intern.m_accelerationUnit, std::uint8_t{1});
  QCOMPARE(intern.m_activeLimitSet, std::uint8_t{2});

  // The settings page: g instead of milli-g.
  user.ShowTab(kSettingsTab);
  auto* g = user.OnPage<QRadioButton>("IDD_206", 1040);
  QVERIFY(g->isEnabled());
  QVERIFY(user.OnPage<QRadioButton>("IDD_206", 1039)->isChecked());
  g->click();
  QCOMPARE(intern.m_accelerationUnit, std::uint8_t{2});
  QVERIFY(rig.Dialog().Device().m_settingsChanged);

  // The limit-value sets page: the fifth set becomes the active one instead of the third.
  user.ShowTab(kGWSTab);
  auto* activeSet = user.OnPage<QComboBox>("IDD_207", 1029);
  QVERIFY(activeSet->isEnabled());
  QCOMPARE(activeSet->count(), 6);
  QCOMPARE(activeSet->currentIndex(), 2);
  activeSet->setCurrentIndex(4);
  QCOMPARE(intern.m_activeLimitSet, std::uint8_t{4});
  const std::u16string activeName = intern.GetActiveLimitSetName();
  QVERIFY(!activeName.empty());

  // The measurements page: read the recorder's rides, transfer the first two.
  user.ShowTab(kMeasTab);
  user.OnPage<QPushButton>("IDD_208", 1006)->click();
  QCOMPARE(Texts(*user.RecorderList()), (QStringList{Title(1), Title(2), Title(3)}));
  user.Select(user.RecorderList(), Title(1));
  user.Select(user.RecorderList(), Title(2));
  user.OnPage<QPushButton>("IDD_208", 1049)->click();
  QCOMPARE(rig.prompt.Asked().size(), 0u);
  QCOMPARE(Names(g_MeasFolder), (std::vector<std::string>{"M0001.TML", "M0002.TML"}));
  QCOMPARE(Names(qv::MeasTempFolder()), std::vector<std::string>{"M0003.TML"});
  QCOMPARE(Texts(*user.RecorderList()), QStringList{Title(3)});
  QCOMPARE(Texts(*user.SavedList()), (QStringList{Title(1), Title(2)}));
  for (const char* name : {"M0001.TML", "M0002.TML"}) {
    CTMLFile stored;
    QVERIFY2(stored.Load(g_MeasFolder / name, kLoadAll), name);
    QCOMPARE(stored.m_parameters.m_actGWSNameRead, activeName);
  }
  // Marked only: the rides and the settings on the recorder stay as they were until written.
  QCOMPARE(recorder.parameterRecord, recordBefore);
  QCOMPARE(recorder.Files().FileNames("M0000000"), (std::vector<std::string>{"M0001.TML", "M0002.TML", "M0003.TML"}));

  // Open the second: the main chart shows its curves, the report page its figures.
  user.DoubleClick(user.SavedList(), Title(2));
  CTMLFile& open = rig.Dialog().Measurement();
  QCOMPARE(open.m_path, g_MeasFolder / "M0002.TML");
  QVERIFY(open.m_results.m_valid);
  QCOMPARE(rig.Dialog().MainChart().m_charts.size(), std::size_t{6});
  QCOMPARE(rig.Dialog().MainChart().m_containerName, open.GetChartTitle());
  user.ShowTab(kReportTab);
  CTMLFile reference;
  QVERIFY(reference.Load(g_MeasFolder / "M0002.TML", kLoadAll));
  reference.Evaluate();
  const FigureTexts figures = ComputeFigureTexts(reference);
  // The value label of each figure row, in the order of the figures.
  const int valueLabels[] = {1019, 1036, 1020, 1023, 1024, 1025, 1026, 1027, 1030};
  QCOMPARE(std::size(valueLabels), figures.figures.size());
  for (std::size_t k = 0; k < figures.figures.size(); ++k) {
    QVERIFY(!figures.figures[k].text.empty());
    QCOMPARE(user.OnPage<QLabel>("IDD_210", valueLabels[k])->text().toStdU16String(), figures.figures[k].text);
  }

  // Write the settings: the recorder's record and limit-set file hold the changes, and the two
  // transferred rides are gone from it.
  rig.prompt.Queue(PromptAnswer::Ok);
  QVERIFY(rig.Click("1002"));
  QCOMPARE(rig.prompt.Asked(), (std::vector<PromptRequest>{{std::u16string(g_UIText[qv::TextId::UpdateSucceeded]),
                                                             std::u16string(g_UIText[qv::TextId::CaptionNote]),
                                                             PromptIcon::Information, PromptButtons::Ok}}));
  CTMLItemParameters onRecorder;
  onRecorder.m_version = 1.42f;
  QVERIFY(onRecorder.Decode(recorder.parameterRecord));
  QCOMPARE(onRecorder.m_accelerationUnit, std::uint8_t{2});
  QCOMPARE(onRecorder.m_activeLimitSet, std::uint8_t{4});
  const Bytes* recorderLimitSets = recorder.Files().File("FEDRESU/swglear.dat");
  QVERIFY(recorderLimitSets != nullptr);
  QCOMPARE(*recorderLimitSets, *qv::ReadWholeFile(limitSetFile, 1 << 20));
  QCOMPARE((*recorderLimitSets)[0], std::uint8_t{2});
  QCOMPARE(recorder.Files().FileNames("M0000000"), std::vector<std::string>{"M0003.TML"});
  QVERIFY(!rig.Dialog().Device().m_settingsChanged);
  QVERIFY(!rig.Dialog().Device().m_markedForDeletion);
  QCOMPARE(rig.prompt.Unexpected(), 0);

  // Two more rides are recorded. Read again: the third is still there, the new ones come; the
  // fourth is transferred, the fifth marked for deletion.
  recorder.Files().AddFile("M0000000/M0004.TML", Ride(4));
  recorder.Files().AddFile("M0000000/M0005.TML", Ride(5));
  rig.prompt.Clear();
  // Meanwhile the recorder has come back from the restart that ended the write.
  rig.recorder.clock.AdvanceMicroseconds(2'000'000);
  user.ShowTab(kMeasTab);
  user.OnPage<QPushButton>("IDD_208", 1006)->click();
  QCOMPARE(Texts(*user.RecorderList()), (QStringList{Title(3), Title(4), Title(5)}));
  user.Select(user.RecorderList(), Title(4));
  user.OnPage<QPushButton>("IDD_208", 1049)->click();
  user.RecorderList()->clearSelection();
  user.Select(user.RecorderList(), Title(5));
  rig.prompt.Queue(PromptAnswer::Yes);
  user.OnPage<QPushButton>("IDD_208", 1007)->click();
  QCOMPARE(Texts(*user.RecorderList()), QStringList{Title(3)});
  QCOMPARE(Texts(*user.SavedList()), (QStringList{Title(1), Title(2), Title(4)}));

  // Exit: the question about the recorder, Yes, and the fourth and fifth leave the recorder.
  rig.prompt.Clear();
  rig.prompt.Queue(PromptAnswer::Yes);
  rig.prompt.Queue(PromptAnswer::Ok);
  QVERIFY(rig.Click("IDOK"));
  QCOMPARE(rig.prompt.Asked(),
           (std::vector<PromptRequest>{{std::u16string(g_UIText[qv::TextId::SaveSettingsOnRecorder]),
                                        std::u16string(g_UIText[qv::TextId::CaptionQuestion]), PromptIcon::Question,
                                        PromptButtons::YesNoCancel},
                                       {std::u16string(g_UIText[qv::TextId::UpdateSucceeded]),
                                        std::u16string(g_UIText[qv::TextId::CaptionNote]), PromptIcon::Information,
                                        PromptButtons::Ok}}));
  QCOMPARE(rig.prompt.Unexpected(), 0);
  QVERIFY(!rig.Dialog().isVisible());
  QCOMPARE(rig.Dialog().result(), int(QDialog::Accepted));
  QCOMPARE(Names(g_MeasFolder), (std::vector<std::string>{"M0001.TML", "M0002.TML", "M0004.TML"}));
  QCOMPARE(recorder.Files().FileNames("M0000000"), std::vector<std::string>{"M0003.TML"});
  QVERIFY(!rig.Dialog().Device().m_markedForDeletion);
}

QTEST_MAIN(WholeProgramQTest)
#include "WholeProgramQTest.moc"

// The recorder operations of the main dialog against the simulated recorder, on the virtual
// clock, with the message boxes answered by the test: reading and writing the settings, the
// firmware update on each of its paths, and the re-programming from the recorder's parameter file.
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <map>

#include "app/ParameterFileReprogramming.h"
#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "platform/SplashScreenEx.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/recorder/IntelHexBuilder.h"
#include "tests/support/ScriptedResources.h"

namespace {

namespace fs = std::filesystem;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using qv::TextId;
using Bytes = std::vector<std::uint8_t>;
using Contents = std::map<std::string, Bytes>;

// A box as the test expects it: text, caption, icon and buttons in one line.
QString Describe(const platform::PromptRequest& box) {
  return QString::fromStdU16String(box.text) + " | " + QString::fromStdU16String(box.caption) + " | " +
         QString::number(static_cast<int>(box.icon)) + " | " + QString::number(static_cast<int>(box.buttons));
}

QString Box(TextId text, TextId caption, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) {
  return Describe({std::u16string(g_UIText[text]), std::u16string(g_UIText[caption]), icon, buttons});
}

const auto kFirmwareFirst = [] { return Box(TextId::UpdateFirmwareFirst, TextId::CaptionNote, PromptIcon::Warning); };
const auto kBatteryLow = [] { return Box(TextId::BatteryTooLow, TextId::CaptionNote, PromptIcon::Warning); };
const auto kNotRead = [] {
  return Box(TextId::SettingsNotRead, TextId::CaptionError, PromptIcon::Error, PromptButtons::RetryCancel);
};
const auto kNotFoundNote = [] { return Box(TextId::RecorderNotFound, TextId::CaptionNote, PromptIcon::Warning); };
const auto kNoBridge = [] {
  return Box(TextId::RecorderNotFound, TextId::CaptionQuestion, PromptIcon::Information, PromptButtons::RetryCancel);
};
const auto kFirmwareReady = [] {
  return Box(TextId::FirmwareUpdateReady, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
};
const auto kSwitchOff = [] {
  return Box(TextId::UpdateReadySwitchOff, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
};
const auto kSwitchOn = [] {
  return Box(TextId::SwitchOnAfterOk, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
};
const auto kFailed = [] { return Box(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error); };
const auto kSucceeded = [] { return Box(TextId::UpdateSucceeded, TextId::CaptionNote, PromptIcon::Information); };

// Answers through the rig's scripted prompt; a box of a given text first runs the test's action
// (plugging the recorder in while the question stands, for example).
class PromptWithActions : public platform::Prompt {
 public:
  explicit PromptWithActions(qvtest::ScriptedPrompt& scripted)
      : m_scripted(scripted), m_previous(platform::InstallPrompt(this)) {}
  ~PromptWithActions() override { platform::InstallPrompt(m_previous); }
  PromptWithActions(const PromptWithActions&) = delete;
  PromptWithActions& operator=(const PromptWithActions&) = delete;

  // `action` runs when the `occurrence`-th box (from 1) with `text` is asked.
  void On(TextId text, int occurrence, std::function<void()> action) {
    m_actions[{std::u16string(g_UIText[text]), occurrence}] = std::move(action);
  }
  PromptAnswer Ask(const platform::PromptRequest& request) override {
    const int occurrence = ++m_seen[request.text];
    if (const auto it = m_actions.find({request.text, occurrence}); it != m_actions.end()) it->second();
    return m_scripted.Ask(request);
  }

 private:
  qvtest::ScriptedPrompt& m_scripted;
  platform::Prompt* m_previous;
  std::map<std::pair<std::u16string, int>, std::function<void()>> m_actions;
  std::map<std::u16string, int> m_seen;
};

// A display image file of two pixels: what a user-set tile on the recorder holds.
Bytes TileFile(std::uint8_t colour) { return {2, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, colour, 0xF8}; }

// The files of a folder (sub-folders left out).
Contents FilesIn(const fs::path& folder) {
  Contents contents;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file()) contents[entry.path().filename().string()] = *qv::ReadWholeFile(entry.path(), 1 << 20);
  return contents;
}

}  // namespace

class RecorderOperationsQTest : public QObject {
  Q_OBJECT

 private:
  // A rig whose recorder holds a typical record and one user tile, and whose local user folder
  // holds what an earlier read left.
  std::unique_ptr<qvtest::ProgramRig> MakeRig(const char* firmware = "1.42") {
    auto rig = std::make_unique<qvtest::ProgramRig>();
    auto& recorder = rig->recorder.recorder;
    recorder.firmwareVersion = firmware;
    recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().Build();
    recorder.Files().AddFile("FEDRESU/USRDF161.USR", TileFile(7));
    if (!rig->Open(qvtest::ProgramRig::Window::Hidden)) return nullptr;
    const fs::path local = qv::UserDefinitionFolder();
    fs::create_directories(local);
    qv::SaveFileAtomic(local / "USRDF170.USR", TileFile(9));
    qv::SaveFileAtomic(local / "swglear.dat", Bytes(100, 1));
    m_localBefore = FilesIn(local);
    rig->prompt.Clear();
    return rig;
  }
  static QStringList Asked(const qvtest::ProgramRig& rig) {
    QStringList asked;
    for (const platform::PromptRequest& box : rig.prompt.Asked()) asked << Describe(box);
    return asked;
  }
  static bool WriteEnabled(qvtest::ProgramRig& rig) { return rig.Find<QPushButton>("1002")->isEnabled(); }

  Contents m_localBefore;

 private slots:
  // The expected boxes of the data tables are built from the texts before any rig loads them.
  void initTestCase() { qv::LoadGermanUITexts(g_UIText); }
  void readSettingsTakesTheRecordersSettingsAndEnablesWriting();
  void readSettingsGates();
  void silentRecorderIsReportedAndTheLocalFilesStay();
  void failedReadWithRetry_data();
  void failedReadWithRetry();
  void writeWithoutReadIsRefused();
  void writeSendsTheChangedSettings();
  void firmwareUpdatePaths_data();
  void firmwareUpdatePaths();
  void noBridgeFoundThenRetry();
  void updateOfARecorderWhoseRecordCannotBeReadStopsBeforeSending();
  void reprogrammingFromTheParameterFile_data();
  void reprogrammingFromTheParameterFile();
};

void RecorderOperationsQTest::readSettingsTakesTheRecordersSettingsAndEnablesWriting() {
  auto rig = MakeRig();
  QVERIFY(rig);
  QVERIFY(!WriteEnabled(*rig));
  QVERIFY(rig->Click("1001"));
  QCOMPARE(Asked(*rig), QStringList());
  QVERIFY(WriteEnabled(*rig));
  CQVDevice& device = rig->Dialog().Device();
  QVERIFY(device.m_settingsRead);
  QVERIFY(!device.m_settingsChanged);
  QCOMPARE(device.m_intern.m_sensitivityZ, 25876);
  // The local folder now mirrors the recorder's: its tile, and the limit-set file made from the
  // record; the earlier files are gone, and nothing is left beside the folder.
  const Contents local = FilesIn(qv::UserDefinitionFolder());
  QCOMPARE(local.count("USRDF161.USR"), 1u);
  QCOMPARE(local.at("USRDF161.USR"), TileFile(7));
  QCOMPARE(local.count("USRDF170.USR"), 0u);
  QCOMPARE(local.at("swglear.dat").size(), CQVInternStruct::kLimitSetFileSize);
  for (const fs::directory_entry& entry : fs::directory_iterator(qv::WorkingFolder()))
    QVERIFY2(entry.path().filename().string().find(".kept") == std::string::npos, entry.path().c_str());
  QVERIFY(rig->Dialog().Progress() == nullptr);
}

void RecorderOperationsQTest::readSettingsGates() {
  const struct {
    const char* firmware;
    std::uint16_t battery;  // 1/256 V
    QString box;
  } cases[] = {
      {"1.41", 0x0480, kFirmwareFirst()},
      {"1.05", 0x0480, kFirmwareFirst()},
      {"1.42", 0x0466, kBatteryLow()},  // 4.398 V
  };
  for (const auto& c : cases) {
    auto rig = MakeRig(c.firmware);
    QVERIFY(rig);
    rig->recorder.recorder.batteryValue = c.battery;
    QVERIFY(rig->Click("1001"));
    QCOMPARE(Asked(*rig), QStringList{c.box});
    QVERIFY(!WriteEnabled(*rig));
    QVERIFY(!rig->Dialog().Device().m_settingsRead);
    QVERIFY(!rig->Dialog().Device().m_settingsChanged);
    QCOMPARE(FilesIn(qv::UserDefinitionFolder()), m_localBefore);
  }
}

// Neither the version nor the voltage comes: both gates pass, the read is reported as failed,
// and the local tiles and limit-set file are all still there.
void RecorderOperationsQTest::silentRecorderIsReportedAndTheLocalFilesStay() {
  auto rig = MakeRig();
  QVERIFY(rig);
  rig->recorder.recorder.bootloader.SwitchOff();
  rig->prompt.Queue(PromptAnswer::Cancel);
  QVERIFY(rig->Click("1001"));
  QCOMPARE(Asked(*rig), QStringList{kNotRead()});
  QVERIFY(!WriteEnabled(*rig));
  QVERIFY(rig->Dialog().Device().m_settingsChanged);
  QCOMPARE(FilesIn(qv::UserDefinitionFolder()), m_localBefore);
  QVERIFY(rig->Dialog().Progress() == nullptr);
}

void RecorderOperationsQTest::failedReadWithRetry_data() {
  QTest::addColumn<bool>("mendedBeforeRetry");
  QTest::newRow("retry reads") << true;
  QTest::newRow("retry fails, then cancel") << false;
}

// A record that does not read fails the read; a retry reads it once it is whole again.
void RecorderOperationsQTest::failedReadWithRetry() {
  QFETCH(bool, mendedBeforeRetry);
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  const Bytes whole = recorder.parameterRecord;
  recorder.parameterRecord[100] ^= 0xFF;
  PromptWithActions prompt(rig->prompt);
  if (mendedBeforeRetry) prompt.On(TextId::SettingsNotRead, 1, [&] { recorder.parameterRecord = whole; });
  rig->prompt.Queue(PromptAnswer::Retry);
  rig->prompt.Queue(PromptAnswer::Cancel);
  QVERIFY(rig->Click("1001"));
  const QStringList expected = mendedBeforeRetry ? QStringList{kNotRead()} : QStringList{kNotRead(), kNotRead()};
  QCOMPARE(Asked(*rig), expected);
  QCOMPARE(WriteEnabled(*rig), mendedBeforeRetry);
  QCOMPARE(rig->Dialog().Device().m_settingsChanged, !mendedBeforeRetry);
  const Contents local = FilesIn(qv::UserDefinitionFolder());
  if (mendedBeforeRetry) {
    QCOMPARE(local.at("USRDF161.USR"), TileFile(7));
    QCOMPARE(local.count("USRDF170.USR"), 0u);
  } else {
    QCOMPARE(local, m_localBefore);
  }
}

void RecorderOperationsQTest::writeWithoutReadIsRefused() {
  auto rig = MakeRig();
  QVERIFY(rig);
  rig->Dialog().OnWriteSettings();
  QCOMPARE(Asked(*rig), QStringList{kNotFoundNote()});
  QCOMPARE(rig->recorder.recorder.Events(), std::vector<std::string>());
}

// After a read, a changed unit and active set go to the recorder with the update run.
void RecorderOperationsQTest::writeSendsTheChangedSettings() {
  auto rig = MakeRig();
  QVERIFY(rig);
  QVERIFY(rig->Click("1001"));
  CQVInternStruct& intern = rig->Dialog().Device().m_intern;
  const std::uint8_t unit = intern.m_accelerationUnit == 3 ? 4 : 3;
  const std::uint8_t active = intern.m_activeLimitSet == 4 ? 2 : 4;
  intern.m_accelerationUnit = unit;
  intern.m_activeLimitSet = active;
  intern.ComputeThresholds(false);
  rig->Dialog().Device().m_settingsChanged = true;
  QVERIFY(rig->Click("1002"));
  QCOMPARE(Asked(*rig), QStringList{kSucceeded()});
  CTMLItemParameters onRecorder;
  onRecorder.m_version = 1.42f;
  QVERIFY(onRecorder.Decode(rig->recorder.recorder.parameterRecord));
  QCOMPARE(onRecorder.m_accelerationUnit, unit);
  QCOMPARE(onRecorder.m_activeLimitSet, active);
  QVERIFY(!rig->Dialog().Device().m_settingsChanged);
  QCOMPARE(rig->recorder.recorder.bootloader.TakenLines().size(), 0u);
}

void RecorderOperationsQTest::firmwareUpdatePaths_data() {
  QTest::addColumn<QString>("firmware");  // empty: the recorder is switched off and gives none
  QTest::addColumn<QList<int>>("answers");
  QTest::addColumn<QStringList>("asked");
  QTest::addColumn<bool>("flashed");
  QTest::addColumn<int>("battery");  // 1/256 V
  QTest::addColumn<bool>("bootloaderListens");
  const auto ok = static_cast<int>(PromptAnswer::Ok);
  const auto cancel = static_cast<int>(PromptAnswer::Cancel);
  QTest::newRow("1.42 without firmware") << "1.42" << QList<int>{} << QStringList{kSucceeded()} << false << 0x0480 << true;
  QTest::newRow("1.30 with firmware") << "1.30" << QList<int>{ok} << QStringList{kFirmwareReady(), kSucceeded()}
                                      << true << 0x0480 << true;
  QTest::newRow("1.30 declined") << "1.30" << QList<int>{cancel} << QStringList{kFirmwareReady()} << false << 0x0480 << true;
  QTest::newRow("no version") << "" << QList<int>{ok, ok} << QStringList{kSwitchOff(), kSwitchOn(), kSucceeded()}
                              << true << 0x0480 << true;
  QTest::newRow("no version, not switched off") << "" << QList<int>{cancel} << QStringList{kSwitchOff()} << false << 0x0480 << true;
  QTest::newRow("no version, not switched on") << "" << QList<int>{ok, cancel} << QStringList{kSwitchOff(), kSwitchOn()}
                                               << false << 0x0480 << true;
  QTest::newRow("battery low") << "1.30" << QList<int>{} << QStringList{kBatteryLow()} << false << 0x0466 << true;
  QTest::newRow("flash fails") << "1.20" << QList<int>{ok} << QStringList{kFirmwareReady(), kFailed()} << false << 0x0480
                               << false;
}

void RecorderOperationsQTest::firmwareUpdatePaths() {
  QFETCH(QString, firmware);
  QFETCH(QList<int>, answers);
  QFETCH(QStringList, asked);
  QFETCH(bool, flashed);
  QFETCH(int, battery);
  QFETCH(bool, bootloaderListens);
  qvtest::ScriptedResources resources;
  qvtest::IntelHexBuilder image;
  image.ExtendedAddress(0).Data(10, 16).EndOfFile();
  resources.Set(326, "FLASHFILE", image.Bytes());
  auto rig = MakeRig(firmware.isEmpty() ? "1.20" : firmware.toLatin1().constData());
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.batteryValue = static_cast<std::uint16_t>(battery);
  recorder.bootloader.listens = bootloaderListens;
  PromptWithActions prompt(rig->prompt);
  std::uint64_t switchOnAsked = 0;
  if (firmware.isEmpty()) {
    recorder.bootloader.SwitchOff();
    // Switched on as asked, once the box is answered.
    prompt.On(TextId::SwitchOnAfterOk, 1, [&] {
      switchOnAsked = rig->recorder.clock.NowMicroseconds();
      recorder.bootloader.SwitchOnAt(switchOnAsked + 3'000'000);
    });
  }
  for (int answer : answers) rig->prompt.Queue(static_cast<PromptAnswer>(answer));
  QVERIFY(rig->Click("1000"));
  QCOMPARE(Asked(*rig), asked);
  QCOMPARE(recorder.bootloader.TakenLines().size(), flashed ? 12u : 0u);
  const bool sent = asked.endsWith(kSucceeded());
  QCOMPARE(recorder.RecordCommits() > 0, sent);
  if (sent) QVERIFY(!rig->Dialog().Device().m_settingsChanged);
  QVERIFY(rig->Dialog().Progress() == nullptr);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  // Declined at the switch-on, the recorder gets two seconds before the dialog is back.
  if (asked == QStringList{kSwitchOff(), kSwitchOn()})
    QCOMPARE(rig->recorder.clock.NowMicroseconds() - switchOnAsked, std::uint64_t{2'000'000});
}

// The bridge is not there: the search is offered again until it is plugged in.
void RecorderOperationsQTest::noBridgeFoundThenRetry() {
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& library = rig->recorder.fakeLibrary;
  library.failGetNumDevices = true;
  PromptWithActions prompt(rig->prompt);
  prompt.On(TextId::RecorderNotFound, 2, [&] { library.failGetNumDevices = false; });
  rig->prompt.Queue(PromptAnswer::Retry);
  rig->prompt.Queue(PromptAnswer::Retry);
  rig->prompt.Queue(PromptAnswer::Cancel);
  QVERIFY(rig->Click("1000"));
  // Found, but it gave no version before: the update for a switched-off recorder is offered.
  QCOMPARE(Asked(*rig), (QStringList{kNoBridge(), kNoBridge(), kSwitchOff()}));
  QCOMPARE(rig->recorder.recorder.Events(), std::vector<std::string>());
}

// From 1.06 on the update needs the recorder's own record: without it, the program's copy would
// replace the recorder's serial number and calibration.
void RecorderOperationsQTest::updateOfARecorderWhoseRecordCannotBeReadStopsBeforeSending() {
  auto rig = MakeRig("1.30");
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.parameterRecord[100] ^= 0xFF;
  const Bytes held = recorder.parameterRecord;
  QVERIFY(rig->Click("1000"));
  QCOMPARE(Asked(*rig), QStringList{kFailed()});
  QCOMPARE(recorder.Events(), std::vector<std::string>());
  QCOMPARE(recorder.RecordChunks().size(), 0u);
  QCOMPARE(recorder.parameterRecord, held);
  QVERIFY(rig->Dialog().Progress() == nullptr);
}

void RecorderOperationsQTest::reprogrammingFromTheParameterFile_data() {
  QTest::addColumn<int>("fileLength");
  QTest::addColumn<bool>("taken");
  QTest::newRow("whole record") << 1102 << true;
  QTest::newRow("longer file") << 1200 << true;
  QTest::newRow("record of older firmware") << 1041 << false;
  QTest::newRow("empty") << 0 << false;
}

// The recorder's parameter file becomes its record; the file leaves the recorder and its copy
// stays here. A file too short for the firmware's record is refused before anything is written.
void RecorderOperationsQTest::reprogrammingFromTheParameterFile() {
  QFETCH(int, fileLength);
  QFETCH(bool, taken);
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  // The recorder's own record lost its calibration; the file holds it.
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U16(2, 1).Build();
  Bytes file = qvtest::ParameterRecordBuilder(std::min(fileLength, 1102)).Typical().Build();
  file.resize(static_cast<std::size_t>(fileLength), 0xEE);
  recorder.Files().AddFile("PARAMETR.TMR", file);
  const Bytes held = recorder.parameterRecord;
  QVERIFY(rig->Click("1000"));
  const QString report = Describe({u"Re-programming successfull!\n\nS/N:\t123456789abc\nKalibData1:\t25846\nKalibData2:\t25876\n",
                                    std::u16string(g_UIText[TextId::CaptionNote]), PromptIcon::Information,
                                    PromptButtons::Ok});
  QCOMPARE(Asked(*rig), QStringList{taken ? report : kFailed()});
  QVERIFY(recorder.Files().File("PARAMETR.TMR") == nullptr);
  QCOMPARE(*qv::ReadWholeFile(qv::ParameterFileCopyPath(), 1 << 20), file);
  if (taken) {
    QCOMPARE(recorder.parameterRecord, Bytes(file.begin(), file.begin() + 1102));
  } else {
    QCOMPARE(recorder.RecordChunks().size(), 0u);
    QCOMPARE(recorder.parameterRecord, held);
  }
  QCOMPARE(recorder.bootloader.TakenLines().size(), 0u);
  QVERIFY(rig->Dialog().Progress() == nullptr);
}

QTEST_MAIN(RecorderOperationsQTest)
#include "RecorderOperationsQTest.moc"

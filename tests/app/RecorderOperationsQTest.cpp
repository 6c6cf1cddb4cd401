// The recorder operations of the main dialog against the simulated recorder, on the virtual
// clock, with the message boxes answered by the test: reading and writing the settings, the
// firmware update on each of its paths, and the re-programming from the recorder's parameter file.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <map>

#include "app/ParameterFileReprogramming.h"
#include "app/pages/DlgQVMeas.h"
#include "platform/SplashScreenEx.h"
#include "tests/app/RecorderOperationsRig.h"
#include "tests/support/ScriptedResources.h"

using namespace recorderops;

class RecorderOperationsQTest : public QObject {
  Q_OBJECT

 private:
  const Contents m_localBefore = LocalFilesOfMakeRig();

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
  void withoutUsableFirmwareOnlyThatIsSaid_data();
  void withoutUsableFirmwareOnlyThatIsSaid();
  void anotherRecorderGetsNothingOfTheFirst();
  void anotherRecordersUpdateTakesItsOwnSettingsWhenNothingIsPending();
  void aFailedReadOfAnotherRecorderKeepsTheFirstAsItWas();
  void readingAnotherRecordersSettingsSaysWhatWasGivenUp_data();
  void readingAnotherRecordersSettingsSaysWhatWasGivenUp();
  void aParameterFileOfAnotherRecorderTakesTheListedRidesAway();
  void aReReadThatBreaksOffSaysSoWhateverIsKeptMarked();
  void aRecorderHoldingAParameterFileIsReprogrammedWhateverItsRecord_data();
  void aRecorderHoldingAParameterFileIsReprogrammedWhateverItsRecord();
  void aWriteToARecorderWhoseRecordCannotBeReadIsRefused();
  void aRecorderWithoutVersionIsToldApartOnceFlashed_data();
  void aRecorderWithoutVersionIsToldApartOnceFlashed();
  void yesAtExitWritesTheSettingsAndCloses_data();
  void yesAtExitWritesTheSettingsAndCloses();
  void yesAtExitOnARecorderHoldingAParameterFileSaysWhatHappened_data();
  void yesAtExitOnARecorderHoldingAParameterFileSaysWhatHappened();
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
    QVERIFY2(entry.path().filename().string().find("Fedresu.") == std::string::npos, entry.path().c_str());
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
// and the local tiles and limit-set file are all still there; nothing counts as changed.
void RecorderOperationsQTest::silentRecorderIsReportedAndTheLocalFilesStay() {
  auto rig = MakeRig();
  QVERIFY(rig);
  rig->recorder.recorder.bootloader.SwitchOff();
  rig->prompt.Queue(PromptAnswer::Cancel);
  QVERIFY(rig->Click("1001"));
  QCOMPARE(Asked(*rig), QStringList{kNotRead()});
  QVERIFY(!WriteEnabled(*rig));
  QVERIFY(!rig->Dialog().Device().m_settingsChanged);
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
  QVERIFY(!rig->Dialog().Device().m_settingsChanged);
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
  QVERIFY(DecodedAs142(rig->recorder.recorder.parameterRecord, onRecorder));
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
  resources.Set(326, "FLASHFILE", FirmwareImage());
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
  qvtest::ScriptedResources resources;
  resources.Set(326, "FLASHFILE", FirmwareImage());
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
  QTest::addColumn<bool>("checkWordRight");
  QTest::addColumn<bool>("removeUnusable");  // the answer to the question about a file that cannot be used
  QTest::addColumn<bool>("taken");
  QTest::newRow("whole record") << 1102 << true << false << true;
  QTest::newRow("longer file") << 1200 << true << false << true;
  QTest::newRow("record of older firmware, kept") << 1041 << true << false << false;
  QTest::newRow("empty, removed") << 0 << true << true << false;
  QTest::newRow("wrong check word, kept") << 1102 << false << false << false;
  QTest::newRow("wrong check word, removed") << 1102 << false << true << false;
}

// The recorder's parameter file becomes its record; the file leaves the recorder and its copy
// stays here. A file that holds no usable record is refused before anything is written, and the
// user decides whether it stays on the recorder, where it would stop every later write.
void RecorderOperationsQTest::reprogrammingFromTheParameterFile() {
  QFETCH(int, fileLength);
  QFETCH(bool, checkWordRight);
  QFETCH(bool, removeUnusable);
  QFETCH(bool, taken);
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  // The recorder's own record lost its calibration; the file holds it.
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U16(2, 1).Build();
  Bytes file = qvtest::ParameterRecordBuilder(std::min(fileLength, 1102)).Typical().Build();
  file.resize(static_cast<std::size_t>(fileLength), 0xEE);
  if (!checkWordRight) file[100] ^= 0xFF;
  recorder.Files().AddFile("PARAMETR.TMR", file);
  const Bytes held = recorder.parameterRecord;
  if (!taken) rig->prompt.Queue(removeUnusable ? PromptAnswer::Yes : PromptAnswer::No);
  QVERIFY(rig->Click("1000"));
  const QString report = Note(u"Re-programming successfull!\n\nS/N:\t123456789abc\nKalibData1:\t25846\nKalibData2:\t25876\n",
                              PromptIcon::Information);
  const QString unusable = Describe(
      {u"Die Parameterdatei auf dem Quorvantrix enthält keinen gültigen Datensatz für seine Firmware; es wurde nichts "
       u"programmiert. Eine Kopie der Datei wurde unter " +
           qv::PathToUtf16(qv::ParameterFileCopyPath()) +
           u" gespeichert.\nSolange die Datei auf dem Quorvantrix liegt, werden keine Einstellungen geschrieben. Soll sie auf dem "
           u"Quorvantrix gelöscht werden?",
       std::u16string(g_UIText[TextId::CaptionQuestion]), PromptIcon::Question, PromptButtons::YesNo});
  QCOMPARE(Asked(*rig), QStringList{taken ? report : unusable});
  // The file leaves the recorder once its record is there, or when the user lets an unusable one go.
  const Bytes* left = recorder.Files().File("PARAMETR.TMR");
  QCOMPARE(left == nullptr, taken || removeUnusable);
  if (left != nullptr) QVERIFY(*left == file);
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

void RecorderOperationsQTest::withoutUsableFirmwareOnlyThatIsSaid_data() {
  QTest::addColumn<QString>("firmware");  // empty: the recorder gives no version
  QTest::addColumn<bool>("damaged");
  QTest::newRow("1.30, none") << "1.30" << false;
  QTest::newRow("no version, none") << "" << false;
  QTest::newRow("1.30, damaged") << "1.30" << true;
  QTest::newRow("no version, damaged") << "" << true;
}

// The update that would flash says once that there is no usable firmware, before it asks the
// user to do anything, and touches nothing.
void RecorderOperationsQTest::withoutUsableFirmwareOnlyThatIsSaid() {
  QFETCH(QString, firmware);
  QFETCH(bool, damaged);
  qvtest::ScriptedResources resources;
  if (damaged) resources.Set(326, "FLASHFILE", qvtest::AsciiBytes(":00000001FE\r\n"));
  auto rig = MakeRig(firmware.isEmpty() ? "1.20" : firmware.toLatin1().constData());
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  if (firmware.isEmpty()) recorder.bootloader.SwitchOff();
  QVERIFY(rig->Click("1000"));
  QCOMPARE(Asked(*rig), QStringList{damaged ? kDamagedFirmware() : kNoFirmware()});
  QCOMPARE(recorder.RecordChunks().size(), 0u);
  QCOMPARE(recorder.bootloader.TakenLines().size(), 0u);
  QCOMPARE(recorder.Restarts(), 0);
  QVERIFY(rig->Dialog().Progress() == nullptr);
}

// Settings read from one recorder never go to another: with another plugged in, the write, the
// write at exit and an update that would give up unwritten changes are refused with a message
// naming both; reading that recorder's rides takes its own settings, which a write then keeps.
void RecorderOperationsQTest::anotherRecorderGetsNothingOfTheFirst() {
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  QVERIFY(rig->Click("1001"));
  QCOMPARE(device.HeldSerial(), u"123456789abc");
  // A tile of A's made here and not yet written.
  QVERIFY(qv::SaveFileAtomic(qv::UserDefinitionFolder() / "USRDF175.USR", TileFile(3)));
  device.m_intern.m_accelerationUnit = 3;
  device.m_intern.ComputeThresholds(false);
  device.m_settingsChanged = true;

  // B: another serial number, sensitivity and calibration, and a ride.
  const Bytes recordB = qvtest::ParameterRecordBuilder().Typical().U16(0, 30001).U16(2, 30002).U8(972, 0xBD).Build();
  recorder.parameterRecord = recordB;
  recorder.Files().AddFile("M0000000/M0001.TML", Bytes(300, 7));
  const QString other = OtherRecorder(u"123456789abd", u"123456789abc", false);

  QVERIFY(rig->Click("1002"));
  QCOMPARE(Asked(*rig), QStringList{other});
  rig->prompt.Clear();
  rig->Dialog().show();
  rig->prompt.Queue(PromptAnswer::Yes);
  rig->Dialog().close();
  QCOMPARE(Asked(*rig), (QStringList{kWriteQuestion(), other}));
  QVERIFY(rig->Dialog().isVisible());
  rig->prompt.Clear();
  QVERIFY(rig->Click("1000"));
  QCOMPARE(Asked(*rig), QStringList{OtherRecorder(u"123456789abd", u"123456789abc", true)});
  QCOMPARE(recorder.RecordChunks().size(), 0u);
  QCOMPARE(recorder.Events(), std::vector<std::string>());
  QVERIFY(recorder.parameterRecord == recordB);
  QCOMPARE(device.m_intern.m_accelerationUnit, std::uint8_t{3});

  // The measurements page reads B's settings before its rides, saying that A's changes are
  // given up, and the write keeps B's own.
  rig->prompt.Clear();
  rig->PageOf<CDlgQVMeas>().findChild<QPushButton*>(QStringLiteral("IDC_1006"))->click();
  QCOMPARE(Asked(*rig), QStringList{PendingDropped(u"Die noch nicht geschriebenen Änderungen")});
  rig->prompt.Clear();
  QCOMPARE(device.HeldSerial(), u"123456789abd");
  QVERIFY(!device.m_settingsChanged);
  QCOMPARE(device.m_intern.m_sensitivityZ, 30001);
  QCOMPARE(device.m_copiedFiles.size(), 1u);
  QVERIFY(rig->Click("1002"));
  QCOMPARE(Asked(*rig), QStringList{kSucceeded()});
  CTMLItemParameters onRecorder;
  QVERIFY(DecodedAs142(recorder.parameterRecord, onRecorder));
  QCOMPARE(onRecorder.GetSerialNumber(), u"123456789abd");
  QCOMPARE(onRecorder.m_sensitivityZ, 30001);
  QCOMPARE(onRecorder.m_calibZ, 30002);
  QVERIFY(recorder.Files().File("FEDRESU/USRDF175.USR") == nullptr);
}

// With nothing left to write to the first recorder, the update of another takes that one's own
// record and keeps it.
void RecorderOperationsQTest::anotherRecordersUpdateTakesItsOwnSettingsWhenNothingIsPending() {
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  QVERIFY(rig->Click("1001"));
  QVERIFY(!rig->Dialog().Device().m_settingsChanged);
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U16(0, 30001).U8(972, 0xBD).Build();
  QVERIFY(rig->Click("1000"));
  QCOMPARE(Asked(*rig), QStringList{kSucceeded()});
  CTMLItemParameters onRecorder;
  QVERIFY(DecodedAs142(recorder.parameterRecord, onRecorder));
  QCOMPARE(onRecorder.GetSerialNumber(), u"123456789abd");
  QCOMPARE(onRecorder.m_sensitivityZ, 30001);
}

// A read of another recorder that breaks off takes nothing of it: the first recorder's settings,
// rides and user files stay as they were.
void RecorderOperationsQTest::aFailedReadOfAnotherRecorderKeepsTheFirstAsItWas() {
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  recorder.Files().AddFile("M0000000/M0001.TML", ListedRide());
  QVERIFY(rig->Click("1001"));
  ClickPageRead(*rig);
  const QListWidget* list = rig->PageOf<CDlgQVMeas>().findChild<QListWidget*>(QStringLiteral("IDC_1047"));
  QCOMPARE(list->count(), 1);
  QVERIFY(qv::SaveFileAtomic(qv::UserDefinitionFolder() / "USRDF175.USR", TileFile(3)));
  const Contents localBefore = FilesIn(qv::UserDefinitionFolder());
  const Bytes heldBefore(device.m_intern.Data().begin(), device.m_intern.Data().end());

  // B holds no user folder: its read fails after its record came.
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U8(972, 0xBD).Build();
  recorder.Files() = qvtest::SimulatedFileSystem();
  rig->prompt.Clear();
  rig->prompt.Queue(PromptAnswer::Cancel);
  QVERIFY(rig->Click("1001"));
  QCOMPARE(Asked(*rig), QStringList{kNotRead()});
  QCOMPARE(device.HeldSerial(), u"123456789abc");
  QVERIFY(Bytes(device.m_intern.Data().begin(), device.m_intern.Data().end()) == heldBefore);
  QVERIFY(device.m_settingsRead);
  QCOMPARE(list->count(), 1);
  QCOMPARE(FilesIn(qv::UserDefinitionFolder()), localBefore);
}

void RecorderOperationsQTest::readingAnotherRecordersSettingsSaysWhatWasGivenUp_data() {
  QTest::addColumn<bool>("changes");
  QTest::addColumn<bool>("marks");
  QTest::addColumn<QString>("given");
  QTest::newRow("changes") << true << false << "Die noch nicht geschriebenen Änderungen";
  QTest::newRow("a mark") << false << true << "Die Löschmarkierungen";
  QTest::newRow("both") << true << true << "Die noch nicht geschriebenen Änderungen und Löschmarkierungen";
  QTest::newRow("nothing") << false << false << "";
}

// Reading another recorder's settings takes them; what was still to be written to the first is
// given up, and the user is told what. A second read of the same recorder says nothing.
void RecorderOperationsQTest::readingAnotherRecordersSettingsSaysWhatWasGivenUp() {
  QFETCH(bool, changes);
  QFETCH(bool, marks);
  QFETCH(QString, given);
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  recorder.Files().AddFile("M0000000/M0001.TML", ListedRide());
  QVERIFY(rig->Click("1001"));
  rig->PageOf<CDlgQVMeas>().findChild<QPushButton*>(QStringLiteral("IDC_1006"))->click();
  if (marks) QVERIFY(device.MarkForDeletion(0));
  device.m_settingsChanged = changes;
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U8(972, 0xBD).Build();
  rig->prompt.Clear();
  QVERIFY(rig->Click("1001"));
  QCOMPARE(Asked(*rig), given.isEmpty() ? QStringList() : QStringList{PendingDropped(given.toStdU16String())});
  QCOMPARE(device.HeldSerial(), u"123456789abd");
  QVERIFY(!device.m_settingsChanged && !device.m_markedForDeletion);
  device.m_settingsChanged = true;
  rig->prompt.Clear();
  QVERIFY(rig->Click("1001"));
  QVERIFY(rig->prompt.Asked().empty());
}

// Re-programming from another recorder's parameter file takes that recorder's record: the rides
// listed from the first leave the list.
void RecorderOperationsQTest::aParameterFileOfAnotherRecorderTakesTheListedRidesAway() {
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.Files().AddFile("M0000000/M0001.TML", ListedRide());
  QVERIFY(rig->Click("1001"));
  auto& page = rig->PageOf<CDlgQVMeas>();
  page.findChild<QPushButton*>(QStringLiteral("IDC_1006"))->click();
  const QListWidget* list = page.findChild<QListWidget*>(QStringLiteral("IDC_1047"));
  QCOMPARE(list->count(), 1);
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U8(972, 0xBD).Build();
  recorder.Files().AddFile("PARAMETR.TMR", recorder.parameterRecord);
  QVERIFY(rig->Click("1002"));
  QCOMPARE(rig->Dialog().Device().HeldSerial(), u"123456789abd");
  QCOMPARE(list->count(), 0);
}

// A second read that breaks off says so, also when a marked ride kept from the first read makes
// up the number of rides listed.
void RecorderOperationsQTest::aReReadThatBreaksOffSaysSoWhateverIsKeptMarked() {
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.Files().AddFile("M0000000/A.TML", ListedRide());
  QVERIFY(rig->Click("1001"));
  auto& page = rig->PageOf<CDlgQVMeas>();
  page.findChild<QPushButton*>(QStringLiteral("IDC_1006"))->click();
  QVERIFY(rig->Dialog().Device().MarkForDeletion(0));
  // A has left the recorder since; B is copied, C cannot be stored.
  recorder.Files() = qvtest::SimulatedFileSystem();
  recorder.Files().AddFile("M0000000/B.TML", ListedRide());
  recorder.Files().AddFile("M0000000/C.TML", ListedRide());
  fs::create_directories(qv::MeasTempFolder() / "C.TML");
  rig->prompt.Clear();
  page.findChild<QPushButton*>(QStringLiteral("IDC_1006"))->click();
  QCOMPARE(Asked(*rig), QStringList{kFailed()});
}

void RecorderOperationsQTest::aRecorderHoldingAParameterFileIsReprogrammedWhateverItsRecord_data() {
  AnotherOrUnreadableRecordRows();
}

// The parameter file is how a recorder is given its record back: the write re-programs it from
// the file whatever the program holds and whatever its own record says.
void RecorderOperationsQTest::aRecorderHoldingAParameterFileIsReprogrammedWhateverItsRecord() {
  QFETCH(bool, unreadable);
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  QVERIFY(rig->Click("1001"));
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U8(972, 0xBD).Build();
  if (unreadable) recorder.parameterRecord[100] ^= 0xFF;
  const Bytes file = qvtest::ParameterRecordBuilder().Typical().Build();
  recorder.Files().AddFile("PARAMETR.TMR", file);
  QVERIFY(rig->Click("1002"));
  QCOMPARE(Asked(*rig),
           (QStringList{Note(u"Re-programming successfull!\n\nS/N:\t123456789abc\nKalibData1:\t25846\nKalibData2:\t25876\n",
                             PromptIcon::Information),
                        Note(u"Der Quorvantrix hielt eine Parameterdatei und wurde aus ihr neu programmiert. Die Einstellungen "
                             u"im Programm sind jetzt die dieser Datei; die vorigen Einstellungen des Programms wurden nicht "
                             u"übertragen.",
                             PromptIcon::Information)}));
  QVERIFY(recorder.parameterRecord == file);
  QVERIFY(recorder.Files().File("PARAMETR.TMR") == nullptr);
}

// Without a record to tell it by, the connected recorder may be another: nothing is written.
void RecorderOperationsQTest::aWriteToARecorderWhoseRecordCannotBeReadIsRefused() {
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  QVERIFY(rig->Click("1001"));
  rig->Dialog().Device().m_settingsChanged = true;
  recorder.parameterRecord[100] ^= 0xFF;
  const Bytes held = recorder.parameterRecord;
  QVERIFY(rig->Click("1002"));
  QCOMPARE(Asked(*rig), QStringList{UnknownRecorder(u"123456789abc")});
  QCOMPARE(recorder.RecordChunks().size(), 0u);
  QCOMPARE(recorder.Events(), std::vector<std::string>());
  QVERIFY(recorder.parameterRecord == held);
}

void RecorderOperationsQTest::aRecorderWithoutVersionIsToldApartOnceFlashed_data() { AnotherOrUnreadableRecordRows(); }

// A recorder that gives no version cannot be told apart before the update; once flashed it
// answers, and the settings held for another recorder do not go to it, nor to one whose record
// cannot be read.
void RecorderOperationsQTest::aRecorderWithoutVersionIsToldApartOnceFlashed() {
  QFETCH(bool, unreadable);
  qvtest::ScriptedResources resources;
  resources.Set(326, "FLASHFILE", FirmwareImage());
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  QVERIFY(rig->Click("1001"));
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U8(972, 0xBD).Build();
  if (unreadable) recorder.parameterRecord[100] ^= 0xFF;
  const Bytes recordB = recorder.parameterRecord;
  PromptWithActions prompt(rig->prompt);
  SwitchedOnWhenAsked(*rig, prompt);
  QVERIFY(rig->Click("1002"));
  const QString refused =
      unreadable ? UnknownRecorder(u"123456789abc", true) : OtherRecorder(u"123456789abd", u"123456789abc", false, true);
  QCOMPARE(Asked(*rig), (QStringList{kSwitchOff(), kSwitchOn(), refused}));
  QCOMPARE(recorder.bootloader.TakenLines().size(), 12u);
  QCOMPARE(recorder.RecordChunks().size(), 0u);
  QVERIFY(recorder.parameterRecord == recordB);
}

void RecorderOperationsQTest::yesAtExitWritesTheSettingsAndCloses_data() {
  QTest::addColumn<int>("way");  // 0 exit button, 1 Escape, 2 close box
  QTest::addColumn<bool>("marked");
  for (int way : {0, 1, 2})
    for (bool marked : {false, true})
      QTest::addRow("%s, %s", way == 0 ? "exit" : way == 1 ? "escape" : "close", marked ? "marked ride" : "changed unit")
          << way << marked;
}

// Yes at exit writes what is pending to the recorder it was read from, then the dialog ends.
void RecorderOperationsQTest::yesAtExitWritesTheSettingsAndCloses() {
  QFETCH(int, way);
  QFETCH(bool, marked);
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.Files().AddFile("M0000000/M0001.TML", Bytes(300, 7));
  CQVDevice& device = rig->Dialog().Device();
  QVERIFY(rig->Click("1001"));
  if (marked) {
    rig->PageOf<CDlgQVMeas>().findChild<QPushButton*>(QStringLiteral("IDC_1006"))->click();
    QVERIFY(device.MarkForDeletion(0));
  } else {
    device.m_intern.m_accelerationUnit = 3;
    device.m_intern.ComputeThresholds(false);
    device.m_settingsChanged = true;
  }
  rig->Dialog().show();
  rig->prompt.Clear();
  rig->prompt.Queue(PromptAnswer::Yes);
  switch (way) {
    case 0: QVERIFY(rig->Click("IDOK")); break;
    case 1: QTest::keyClick(&rig->Dialog(), Qt::Key_Escape); break;
    default: rig->Dialog().close(); break;
  }
  QCOMPARE(Asked(*rig), (QStringList{kWriteQuestion(), kSucceeded()}));
  QVERIFY(!rig->Dialog().isVisible());
  QCOMPARE(rig->Dialog().result(), way == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
  QVERIFY(recorder.RecordCommits() > 0);
  QVERIFY(!device.m_settingsChanged && !device.m_markedForDeletion);
  if (marked) {
    QCOMPARE(recorder.Files().FileNames("M0000000"), std::vector<std::string>());
  } else {
    CTMLItemParameters onRecorder;
    QVERIFY(DecodedAs142(recorder.parameterRecord, onRecorder));
    QCOMPARE(onRecorder.m_accelerationUnit, std::uint8_t{3});
  }
}

void RecorderOperationsQTest::yesAtExitOnARecorderHoldingAParameterFileSaysWhatHappened_data() {
  QTest::addColumn<bool>("marked");
  QTest::addColumn<bool>("fileOfAnother");  // the file holds another recorder's record
  QTest::newRow("a ride marked") << true << false;
  QTest::newRow("settings changed only") << false << false;
  QTest::newRow("a ride marked, another recorder's file") << true << true;
}

// Yes at exit finds a parameter file on the recorder and re-programs it from that instead: the
// user hears that the program's settings were not written, and what became of a marked ride,
// and the dialog stays to show it; the next exit asks only about what is still pending.
void RecorderOperationsQTest::yesAtExitOnARecorderHoldingAParameterFileSaysWhatHappened() {
  QFETCH(bool, marked);
  QFETCH(bool, fileOfAnother);
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.Files().AddFile("M0000000/M0001.TML", Bytes(300, 7));
  CQVDevice& device = rig->Dialog().Device();
  QVERIFY(rig->Click("1001"));
  rig->PageOf<CDlgQVMeas>().findChild<QPushButton*>(QStringLiteral("IDC_1006"))->click();
  if (marked) QVERIFY(device.MarkForDeletion(0));
  device.m_settingsChanged = true;
  qvtest::ParameterRecordBuilder file;
  file.Typical();
  if (fileOfAnother) file.U8(972, 0xBD);
  recorder.Files().AddFile("PARAMETR.TMR", file.Build());
  rig->Dialog().show();
  rig->prompt.Clear();
  rig->prompt.Queue(PromptAnswer::Yes);
  rig->Dialog().close();
  const std::u16string serial = fileOfAnother ? u"123456789abd" : u"123456789abc";
  const QString report =
      Note(u"Re-programming successfull!\n\nS/N:\t" + serial + u"\nKalibData1:\t25846\nKalibData2:\t25876\n", PromptIcon::Information);
  std::u16string note =
      u"Der Quorvantrix hielt eine Parameterdatei und wurde aus ihr neu programmiert. Die Einstellungen im Programm sind jetzt "
      u"die dieser Datei; die vorigen Einstellungen des Programms wurden nicht übertragen.";
  if (marked && fileOfAnother) {
    note += u"\nDie Löschmarkierungen für den Quorvantrix mit der Seriennummer 123456789abc wurden verworfen: die "
            u"Parameterdatei gehört zum Quorvantrix mit der Seriennummer 123456789abd.";
  } else if (marked) {
    note += u"\nDie zum Löschen markierten Messungen sind noch auf dem Quorvantrix; sie werden beim nächsten Schreiben der "
            u"Einstellungen gelöscht.";
  }
  QCOMPARE(Asked(*rig), (QStringList{kWriteQuestion(), report, Note(note, PromptIcon::Information)}));
  QVERIFY(rig->Dialog().isVisible());
  QVERIFY(recorder.Files().File("PARAMETR.TMR") == nullptr);
  QCOMPARE(recorder.Files().FileNames("M0000000"), std::vector<std::string>{"M0001.TML"});
  QCOMPARE(device.m_markedForDeletion, marked && !fileOfAnother);
  QCOMPARE(device.HeldSerial(), serial);
  QVERIFY(!device.m_settingsChanged);

  // With nothing left pending the next exit closes without a question.
  rig->prompt.Clear();
  if (device.m_markedForDeletion) return;
  rig->Dialog().close();
  QVERIFY(rig->prompt.Asked().empty());
  QVERIFY(!rig->Dialog().isVisible());
}

QTEST_MAIN(RecorderOperationsQTest)
#include "RecorderOperationsQTest.moc"

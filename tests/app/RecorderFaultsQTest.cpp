// The recorder operations with one fault on the line, driven through the real dialog: a lost or
// garbled answer, a pulled cable, a recorder switched off or recovered from its bootloader. The
// program keeps the settings it holds, their pending changes and the marks, tells the real
// cause, never reports a step that failed as done, and a fault-free retry ends where a
// fault-free first run ends.
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include "app/pages/DlgQVMeas.h"
#include "tests/app/RecorderOperationsRig.h"
#include "tests/support/ScriptedResources.h"

using namespace recorderops;
using qvtest::Fault;

namespace {

using Tree = std::map<std::string, std::size_t>;

constexpr char kVersion[] = "v";
constexpr char kRecord[] = "p";
constexpr char kCommit[] = "e";
constexpr char kIntoUserFolder[] = "\x02 FEDRESU";

Bytes HeldRecord(CQVDevice& device) { return {device.m_intern.Data().begin(), device.m_intern.Data().end()}; }

// What the user changed on the settings page: the acceleration unit.
void ChangeUnit(CQVDevice& device, std::uint8_t unit) {
  device.m_intern.m_accelerationUnit = unit;
  device.m_intern.ComputeThresholds(false);
  device.m_settingsChanged = true;
}

// The recorder's settings read, and then changed on the settings page.
void ReadAndChangeTheUnit(qvtest::ProgramRig& rig) {
  if (rig.Click("1001")) ChangeUnit(rig.Dialog().Device(), 3);
}

std::unique_ptr<qvtest::ProgramRig> RigWithAChangePending() {
  auto rig = MakeRig();
  if (rig) ReadAndChangeTheUnit(*rig);
  return rig;
}

std::uint8_t UnitOnRecorder(const qvtest::SimulatedRecorder& recorder) {
  CTMLItemParameters onRecorder;
  return DecodedAs142(recorder.parameterRecord, onRecorder) ? onRecorder.m_accelerationUnit : 0xFF;
}

// Everything the program holds of the recorder's settings, and what is pending for them.
struct Held {
  Bytes record;
  std::u16string serial;
  bool read;
  bool changed;
  bool marked;
  Contents userFiles;

  static Held Of(CQVDevice& device) {
    return {HeldRecord(device), device.HeldSerial(), device.m_settingsRead, device.m_settingsChanged,
            device.m_markedForDeletion, FilesIn(qv::UserDefinitionFolder())};
  }
  bool operator==(const Held&) const = default;
};

// The note after a recovery whose recorder's own record could not be read.
QString OwnRecordNotRead() {
  return Note(u"Die Einstellungen des angeschlossenen Quorvantrix konnten nicht gelesen werden. Seine Einstellungen wurden "
              u"nicht verändert; lesen Sie sie aus, sobald er wieder antwortet.");
}

// The recorder and the program after `operation`, run fault-free on a fresh rig prepared by
// `prepare`: what a retry after a fault must come to.
struct EndState {
  Tree files;
  Bytes record;
};
EndState FaultFreeRun(const std::function<void(qvtest::ProgramRig&)>& prepare,
                      const std::function<void(qvtest::ProgramRig&)>& operation) {
  auto rig = MakeRig();
  if (!rig) return {};
  prepare(*rig);
  operation(*rig);
  return {rig->recorder.recorder.Files().Tree(), rig->recorder.recorder.parameterRecord};
}

}  // namespace

class RecorderFaultsQTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { qv::LoadGermanUITexts(g_UIText); }
  void aPageReadThatCannotTellTheRecorderApartKeepsThePendingChanges_data();
  void aPageReadThatCannotTellTheRecorderApartKeepsThePendingChanges();
  void aReadThatBreaksOffKeepsWhatWasHeld_data();
  void aReadThatBreaksOffKeepsWhatWasHeld();
  void aRecorderRecoveredInAFreshRunKeepsItsOwnRecord_data();
  void aRecorderRecoveredInAFreshRunKeepsItsOwnRecord();
  void aWriteToARecorderThatDoesNotAnswerSaysSo_data();
  void aWriteToARecorderThatDoesNotAnswerSaysSo();
  void aFailedWriteFromAnotherRecordersFileStillNamesTheMarksGivenUp();
  void anUpdateKeepsThePendingChangesOfTheRecorderHeld();
  void aLostAnswerToAFolderChangeLeavesTheRecorderInItsRoot_data();
  void aLostAnswerToAFolderChangeLeavesTheRecorderInItsRoot();
  void aFailedAdaptionFailsTheOperation_data();
  void aFailedAdaptionFailsTheOperation();
  void aMarkIsConsumedOnlyByWhatShowsTheRideGone_data();
  void aMarkIsConsumedOnlyByWhatShowsTheRideGone();
  void aFaultInAWritesUploadKeepsTheChangeForTheRetry_data();
  void aFaultInAWritesUploadKeepsTheChangeForTheRetry();
};

void RecorderFaultsQTest::aPageReadThatCannotTellTheRecorderApartKeepsThePendingChanges_data() {
  QTest::addColumn<QString>("request");
  QTest::addColumn<int>("kind");
  QTest::newRow("version lost") << kVersion << int(Fault::Kind::Silence);
  QTest::newRow("version cut short") << kVersion << int(Fault::Kind::Short);
  QTest::newRow("cable pulled") << kVersion << int(Fault::Kind::Disconnect);
  QTest::newRow("record lost") << kRecord << int(Fault::Kind::Silence);
  QTest::newRow("record echo garbled") << kRecord << int(Fault::Kind::Corrupt);
}

// The page reads the rides of the recorder whose settings are held with a change pending; one
// answer of telling the recorder apart goes wrong, or the cable is pulled. The read ends with the
// connection message; the settings, the change and the recorder list stay, and once the cable is
// back the exit writes the change.
void RecorderFaultsQTest::aPageReadThatCannotTellTheRecorderApartKeepsThePendingChanges() {
  QFETCH(QString, request);
  QFETCH(int, kind);
  auto rig = RigWithAChangePending();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.Files().AddFile("M0000000/M0001.TML", ListedRide());
  ClickPageRead(*rig);
  const QListWidget* list = rig->PageOf<CDlgQVMeas>().findChild<QListWidget*>(QStringLiteral("IDC_1047"));
  QCOMPARE(list->count(), 1);
  CQVDevice& device = rig->Dialog().Device();
  const Held before = Held::Of(device);
  recorder.InjectFaultOn(request.toStdString(), {Fault{static_cast<Fault::Kind>(kind), {}, 5}});
  rig->prompt.Clear();
  ClickPageRead(*rig);
  QCOMPARE(Asked(*rig), QStringList{kFailed()});
  QVERIFY(Held::Of(device) == before);
  QVERIFY(WriteEnabled(*rig));
  QCOMPARE(list->count(), 1);

  if (!rig->recorder.line.Connected()) recorder.Reconnect();
  rig->Dialog().show();
  rig->prompt.Clear();
  rig->prompt.Queue(PromptAnswer::Yes);
  rig->Dialog().close();
  QCOMPARE(Asked(*rig), (QStringList{kWriteQuestion(), kSucceeded()}));
  QCOMPARE(UnitOnRecorder(recorder), std::uint8_t{3});
}

void RecorderFaultsQTest::aReadThatBreaksOffKeepsWhatWasHeld_data() {
  QTest::addColumn<QString>("request");
  QTest::addColumn<int>("kind");
  QTest::newRow("record echo garbled") << kRecord << int(Fault::Kind::Corrupt);
  QTest::newRow("unplugged while the user files are copied") << "\x0E USRDF161.USR" << int(Fault::Kind::Disconnect);
  QTest::newRow("answer to the user folder change lost") << kIntoUserFolder << int(Fault::Kind::Short);
}

// A second read of the settings breaks off part way: it does not count as read, and the
// settings, their change, the local user files and the write stay as they were.
void RecorderFaultsQTest::aReadThatBreaksOffKeepsWhatWasHeld() {
  QFETCH(QString, request);
  QFETCH(int, kind);
  auto rig = RigWithAChangePending();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  const Held before = Held::Of(device);
  recorder.InjectFaultOn(request.toStdString(), {Fault{static_cast<Fault::Kind>(kind), {}, 0}});
  rig->prompt.Queue(PromptAnswer::Cancel);
  QVERIFY(rig->Click("1001"));
  QCOMPARE(Asked(*rig), QStringList{kNotRead()});
  QVERIFY(Held::Of(device) == before);
  QVERIFY(WriteEnabled(*rig));

  if (!rig->recorder.line.Connected()) recorder.Reconnect();
  rig->prompt.Clear();
  QVERIFY(rig->Click("1002"));
  QCOMPARE(Asked(*rig), QStringList{kSucceeded()});
  QCOMPARE(UnitOnRecorder(recorder), std::uint8_t{3});
  QCOMPARE(recorder.Files().FolderNames("FEDRESU"), std::vector<std::string>());
}

void RecorderFaultsQTest::aRecorderRecoveredInAFreshRunKeepsItsOwnRecord_data() {
  QTest::addColumn<bool>("readable");
  QTest::newRow("its record is read after the flash") << true;
  QTest::newRow("its record cannot be read") << false;
}

// Stuck in its bootloader, the recorder gives no version; the program has read nothing of it in
// this run. After the flash the recorder keeps its own serial number and calibration, or, when
// its record cannot be read, nothing is written and the user is told so.
void RecorderFaultsQTest::aRecorderRecoveredInAFreshRunKeepsItsOwnRecord() {
  QFETCH(bool, readable);
  qvtest::ScriptedResources resources;
  resources.Set(326, "FLASHFILE", FirmwareImage());
  auto rig = MakeRig("1.20");
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U16(0, 30001).U16(2, 30002).U8(972, 0xBD).Build();
  if (!readable) recorder.parameterRecord[100] ^= 0xFF;
  const Bytes own = recorder.parameterRecord;
  PromptWithActions prompt(rig->prompt);
  SwitchedOnWhenAsked(*rig, prompt);
  QVERIFY(rig->Click("1000"));
  QCOMPARE(Asked(*rig), (QStringList{kSwitchOff(), kSwitchOn(), readable ? kSucceeded() : OwnRecordNotRead()}));
  QCOMPARE(recorder.bootloader.TakenLines().size(), 12u);
  QVERIFY(recorder.parameterRecord == own);
  CQVDevice& device = rig->Dialog().Device();
  if (readable) {
    QCOMPARE(device.HeldSerial(), u"123456789abd");
    QCOMPARE(FilesIn(qv::UserDefinitionFolder()).count("USRDF161.USR"), 1u);
  } else {
    QCOMPARE(recorder.RecordChunks().size(), 0u);
    QVERIFY(!device.HoldsRecorder());
    // Nothing is held, so the exit has nothing to write and asks nothing.
    QVERIFY(!device.m_settingsChanged);
    rig->prompt.Clear();
    rig->Dialog().show();
    rig->Dialog().close();
    QCOMPARE(Asked(*rig), QStringList());
    QVERIFY(!rig->Dialog().isVisible());
  }
}

void RecorderFaultsQTest::aWriteToARecorderThatDoesNotAnswerSaysSo_data() {
  QTest::addColumn<bool>("unplugged");  // else switched off
  QTest::addColumn<bool>("atExit");     // else button 1002
  for (bool unplugged : {false, true})
    for (bool atExit : {false, true})
      QTest::addRow("%s, %s", unplugged ? "unplugged" : "switched off", atExit ? "yes at exit" : "write button")
          << unplugged << atExit;
}

// In a build without firmware, a write to a recorder that does not answer says that it does not
// answer, not that firmware is missing; nothing is sent and the change stays pending.
void RecorderFaultsQTest::aWriteToARecorderThatDoesNotAnswerSaysSo() {
  QFETCH(bool, unplugged);
  QFETCH(bool, atExit);
  auto rig = RigWithAChangePending();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  if (unplugged) {
    rig->recorder.fakeLibrary.failGetNumDevices = true;
  } else {
    recorder.bootloader.SwitchOff();
  }
  QStringList expected{unplugged ? kNoBridge() : kFailed()};
  if (atExit) {
    expected.prepend(kWriteQuestion());
    rig->Dialog().show();
    rig->prompt.Queue(PromptAnswer::Yes);
    if (unplugged) rig->prompt.Queue(PromptAnswer::Cancel);
    rig->Dialog().close();
    QVERIFY(rig->Dialog().isVisible());
  } else {
    if (unplugged) rig->prompt.Queue(PromptAnswer::Cancel);
    QVERIFY(rig->Click("1002"));
  }
  QCOMPARE(Asked(*rig), expected);
  QCOMPARE(recorder.RecordChunks().size(), 0u);
  QVERIFY(device.m_settingsChanged);
}

// Another recorder's parameter file was taken, so the first recorder's marks are given up; the
// user hears it also when the record then could not be written.
void RecorderFaultsQTest::aFailedWriteFromAnotherRecordersFileStillNamesTheMarksGivenUp() {
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.Files().AddFile("M0000000/M0001.TML", Bytes(300, 7));
  CQVDevice& device = rig->Dialog().Device();
  QVERIFY(rig->Click("1001"));
  ClickPageRead(*rig);
  QVERIFY(device.MarkForDeletion(0));
  recorder.Files().AddFile("PARAMETR.TMR", qvtest::ParameterRecordBuilder().Typical().U8(972, 0xBD).Build());
  recorder.InjectFaultOn(kCommit, {Fault::Silence()});
  rig->prompt.Clear();
  QVERIFY(rig->Click("1002"));
  QCOMPARE(Asked(*rig), (QStringList{kFailed(), Note(u"Die Löschmarkierungen für den Quorvantrix mit der Seriennummer "
                                                     u"123456789abc wurden verworfen: die Parameterdatei gehört zum "
                                                     u"Quorvantrix mit der Seriennummer 123456789abd.",
                                                     PromptIcon::Information)}));
  QVERIFY(!device.m_markedForDeletion);
  QVERIFY(recorder.Files().File("PARAMETR.TMR") != nullptr);
}

// The update of the recorder held sends the user's pending change, rather than reading the
// recorder's record over it.
void RecorderFaultsQTest::anUpdateKeepsThePendingChangesOfTheRecorderHeld() {
  auto rig = RigWithAChangePending();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  QVERIFY(rig->Click("1000"));
  QCOMPARE(Asked(*rig), QStringList{kSucceeded()});
  QCOMPARE(UnitOnRecorder(recorder), std::uint8_t{3});
  QCOMPARE(rig->Dialog().Device().m_intern.m_accelerationUnit, std::uint8_t{3});
}

void RecorderFaultsQTest::aLostAnswerToAFolderChangeLeavesTheRecorderInItsRoot_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<bool>("update");  // else reading the settings
  for (Fault::Kind kind : {Fault::Kind::Short, Fault::Kind::Corrupt, Fault::Kind::Silence})
    for (bool update : {false, true})
      QTest::addRow("%s, %s",
                    kind == Fault::Kind::Short ? "answer lost" : kind == Fault::Kind::Corrupt ? "answer garbled" : "ignored",
                    update ? "update" : "read")
          << int(kind) << update;
}

// The change into the user folder while its files are read goes wrong: the operation fails and
// the recorder is back in its root, so that nothing lands in the user folder; the retry comes to
// what a fault-free run comes to.
void RecorderFaultsQTest::aLostAnswerToAFolderChangeLeavesTheRecorderInItsRoot() {
  QFETCH(int, kind);
  QFETCH(bool, update);
  const auto operation = [update](qvtest::ProgramRig& rig) { rig.Click(update ? "1000" : "1001"); };
  const EndState faultFree = FaultFreeRun([](qvtest::ProgramRig&) {}, operation);
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  const Tree filesBefore = recorder.Files().Tree();
  recorder.InjectFaultOn(kIntoUserFolder, {Fault{static_cast<Fault::Kind>(kind), {}, 0}});
  if (!update) rig->prompt.Queue(PromptAnswer::Cancel);
  operation(*rig);
  QCOMPARE(Asked(*rig), QStringList{update ? kFailed() : kNotRead()});
  QVERIFY(recorder.Files().Tree() == filesBefore);
  QCOMPARE(recorder.Files().CurrentPath(), std::string());
  QVERIFY(!rig->Dialog().Device().m_settingsRead);

  rig->prompt.Clear();
  operation(*rig);
  QCOMPARE(Asked(*rig), update ? QStringList{kSucceeded()} : QStringList());
  QVERIFY(recorder.Files().Tree() == faultFree.files);
  QVERIFY(recorder.parameterRecord == faultFree.record);
}

void RecorderFaultsQTest::aFailedAdaptionFailsTheOperation_data() {
  QTest::addColumn<QString>("request");
  QTest::addColumn<int>("answersBefore");  // answers to `request` that go through first
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("operation");  // "1002", "exit" or "1000"
  // A write asks the version to tell the recorder apart, then for the session, then to adapt.
  QTest::newRow("version lost at the adaption of a write") << kVersion << 2 << int(Fault::Kind::Silence) << "1002";
  QTest::newRow("version lost at the adaption of the exit's write") << kVersion << 2 << int(Fault::Kind::Silence) << "exit";
  QTest::newRow("version lost at the adaption of an update") << kVersion << 2 << int(Fault::Kind::Silence) << "1000";
  QTest::newRow("change into a language folder garbled") << "\x02 003" << 0 << int(Fault::Kind::Corrupt) << "1002";
  QTest::newRow("listing of a language folder cut short") << "\x01 007" << 0 << int(Fault::Kind::Short) << "1002";
  QTest::newRow("root listing lost") << "\x01 " << 2 << int(Fault::Kind::Silence) << "1002";
}

// A step of the adaption fails: the images the recorder lacks cannot be known, so nothing is
// sent and nothing reported as done; the change stays pending and the retry sends it all.
void RecorderFaultsQTest::aFailedAdaptionFailsTheOperation() {
  QFETCH(QString, request);
  QFETCH(int, answersBefore);
  QFETCH(int, kind);
  QFETCH(QString, operation);
  // The recorder's image folders are empty: a run that adapts uploads every image.
  const auto prepare = [](qvtest::ProgramRig& rig) {
    rig.Click("1001");
    ChangeUnit(rig.Dialog().Device(), 3);
    rig.prompt.Clear();
  };
  const auto run = [&operation](qvtest::ProgramRig& rig) {
    if (operation == "exit") {
      rig.Dialog().show();
      rig.prompt.Queue(PromptAnswer::Yes);
      rig.Dialog().close();
    } else {
      rig.Click(operation.toLatin1().constData());
    }
  };
  const EndState faultFree = FaultFreeRun(prepare, run);
  auto rig = MakeRig();
  QVERIFY(rig);
  prepare(*rig);
  auto& recorder = rig->recorder.recorder;
  const Tree filesBefore = recorder.Files().Tree();
  std::vector<Fault> faults(static_cast<std::size_t>(answersBefore), Fault::Pass());
  faults.push_back(Fault{static_cast<Fault::Kind>(kind), {}, 3});
  recorder.InjectFaultOn(request.toStdString(), faults);
  run(*rig);
  const QStringList failed = operation == "exit" ? QStringList{kWriteQuestion(), kFailed()} : QStringList{kFailed()};
  QCOMPARE(Asked(*rig), failed);
  QVERIFY(recorder.Files().Tree() == filesBefore);
  QCOMPARE(recorder.RecordCommits(), 0);
  QVERIFY(rig->Dialog().Device().m_settingsChanged);
  if (operation == "exit") QVERIFY(rig->Dialog().isVisible());

  rig->prompt.Clear();
  run(*rig);
  QCOMPARE(Asked(*rig).last(), kSucceeded());
  QVERIFY(recorder.Files().Tree() == faultFree.files);
  QVERIFY(recorder.parameterRecord == faultFree.record);
  QVERIFY(!rig->Dialog().Device().m_settingsChanged);
}

void RecorderFaultsQTest::aMarkIsConsumedOnlyByWhatShowsTheRideGone_data() {
  QTest::addColumn<QString>("request");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("times");       // the adaption fails once; the upload runs twice in a write
  QTest::addColumn<bool>("keptMarked");  // else the second upload of the run shows the ride gone
  QTest::addColumn<QString>("button");   // the write, or the update with a change pending too
  QTest::newRow("listing of a language folder garbled") << "\x01 012" << int(Fault::Kind::Corrupt) << 1 << true << "1002";
  QTest::newRow("listing of the rides garbled") << "\x01 M0000000" << int(Fault::Kind::Corrupt) << 2 << true << "1002";
  QTest::newRow("listing of the rides lost") << "\x01 M0000000" << int(Fault::Kind::Silence) << 2 << true << "1002";
  QTest::newRow("listing of the rides cut short") << "\x01 M0000000" << int(Fault::Kind::Short) << 2 << true << "1002";
  QTest::newRow("size of the ride garbled") << "\x01 M0001.TML" << int(Fault::Kind::Corrupt) << 2 << true << "1002";
  QTest::newRow("answer to the deletion lost") << "\x07 M0001.TML" << int(Fault::Kind::Short) << 2 << false << "1002";
  QTest::newRow("update: listing of the rides garbled") << "\x01 M0000000" << int(Fault::Kind::Corrupt) << 2 << true << "1000";
}

// A ride marked for deletion stays marked until a deletion happened or a whole listing shows it
// gone: a fault fails the write and keeps the mark, and the retry deletes the ride. A write whose
// upload fails uploads once more in the same run, so a fault there must hit both; a deletion
// whose answer was lost is shown done by the second upload's listing.
void RecorderFaultsQTest::aMarkIsConsumedOnlyByWhatShowsTheRideGone() {
  QFETCH(QString, request);
  QFETCH(int, kind);
  QFETCH(int, times);
  QFETCH(bool, keptMarked);
  QFETCH(QString, button);
  const bool update = button == QStringLiteral("1000");
  const QByteArray id = button.toUtf8();
  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  recorder.Files().AddFile("M0000000/M0001.TML", ListedRide());
  CQVDevice& device = rig->Dialog().Device();
  QVERIFY(rig->Click("1001"));
  ClickPageRead(*rig);
  QVERIFY(device.MarkForDeletion(0));
  if (update) ChangeUnit(device, 3);
  recorder.InjectFaultOn(request.toStdString(),
                         std::vector<Fault>(static_cast<std::size_t>(times), Fault{static_cast<Fault::Kind>(kind), {}, 3}));
  rig->prompt.Clear();
  QVERIFY(rig->Click(id.constData()));
  QCOMPARE(Asked(*rig), QStringList{keptMarked ? kFailed() : kSucceeded()});
  QCOMPARE(device.m_markedForDeletion, keptMarked);
  QCOMPARE(recorder.Files().File("M0000000/M0001.TML") != nullptr, keptMarked);
  if (!keptMarked) return;
  if (update) QVERIFY(device.m_settingsChanged);

  rig->prompt.Clear();
  QVERIFY(rig->Click(id.constData()));
  QCOMPARE(Asked(*rig), QStringList{kSucceeded()});
  QVERIFY(!device.m_markedForDeletion);
  QCOMPARE(recorder.Files().FileNames("M0000000"), std::vector<std::string>());
  if (update) QCOMPARE(UnitOnRecorder(recorder), std::uint8_t{3});
}

void RecorderFaultsQTest::aFaultInAWritesUploadKeepsTheChangeForTheRetry_data() {
  QTest::addColumn<QString>("request");
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("passFirst");  // answers to `request` that go through first (the adaption's)
  QTest::addColumn<bool>("atExit");    // Yes at exit, else the write button
  const auto rows = [](const char* name, const char* request, Fault::Kind kind, int passFirst) {
    for (bool atExit : {false, true})
      QTest::addRow("%s, %s", name, atExit ? "exit" : "1002") << request << int(kind) << passFirst << atExit;
  };
  rows("record committed, answer lost", kCommit, Fault::Kind::Silence, 0);
  rows("record committed, answer garbled", kCommit, Fault::Kind::Corrupt, 0);
  rows("unplugged at the commit", kCommit, Fault::Kind::Disconnect, 0);
  rows("read-back lost", "g", Fault::Kind::Silence, 0);
  rows("record chunk garbled", "w", Fault::Kind::Corrupt, 0);
  rows("change into the user folder lost", kIntoUserFolder, Fault::Kind::Short, 0);
  rows("user folder listing cut short", "\x01 FEDRESU", Fault::Kind::Short, 0);
  rows("change back to the root ignored", "\x02 ..", Fault::Kind::Silence, 0);
  rows("change into a language folder garbled", "\x02 003", Fault::Kind::Corrupt, 1);
  rows("change into a language folder lost", "\x02 003", Fault::Kind::Short, 1);
}

// The write of a pending change breaks at one step of its upload, in both uploads of the run: no
// success, the change stays pending (and the dialog open at exit), no file lands where it does
// not belong, and the retry ends in the root where a fault-free write ends.
void RecorderFaultsQTest::aFaultInAWritesUploadKeepsTheChangeForTheRetry() {
  QFETCH(QString, request);
  QFETCH(int, kind);
  QFETCH(int, passFirst);
  QFETCH(bool, atExit);
  const auto write = [](qvtest::ProgramRig& rig) { rig.Click("1002"); };
  const EndState faultFree = FaultFreeRun(ReadAndChangeTheUnit, write);
  auto rig = RigWithAChangePending();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  const Held before = Held::Of(device);
  const std::vector<std::string> rootBefore = recorder.Files().FileNames("");
  const Fault fault{static_cast<Fault::Kind>(kind), {}, 0};
  std::vector<Fault> faults(static_cast<std::size_t>(passFirst), Fault::Pass());
  faults.insert(faults.end(), kind == int(Fault::Kind::Disconnect) ? 1 : 2, fault);
  recorder.InjectFaultOn(request.toStdString(), faults);
  rig->prompt.Clear();
  if (atExit) {
    rig->Dialog().show();
    rig->prompt.Queue(PromptAnswer::Yes);
    rig->Dialog().close();
    QCOMPARE(Asked(*rig), (QStringList{kWriteQuestion(), kFailed()}));
    QVERIFY(rig->Dialog().isVisible());
  } else {
    write(*rig);
    QCOMPARE(Asked(*rig), QStringList{kFailed()});
  }
  QCOMPARE(recorder.PendingFaultsOn(request.toStdString()), std::size_t{0});
  // The local user files are made anew from the settings for every write; the settings stay.
  Held now = Held::Of(device);
  now.userFiles = before.userFiles;
  QVERIFY(now == before);
  QCOMPARE(recorder.Files().FolderNames("FEDRESU"), std::vector<std::string>());
  for (const std::string& name : recorder.Files().FileNames(""))
    QVERIFY2(name.rfind("INDEX", 0) == 0 || std::count(rootBefore.begin(), rootBefore.end(), name) == 1, name.c_str());

  if (!rig->recorder.line.Connected()) recorder.Reconnect();
  rig->prompt.Clear();
  write(*rig);
  QCOMPARE(Asked(*rig), QStringList{kSucceeded()});
  QVERIFY(!device.m_settingsChanged);
  QCOMPARE(recorder.Files().CurrentPath(), std::string());
  QVERIFY(recorder.Files().Tree() == faultFree.files);
  QVERIFY(recorder.parameterRecord == faultFree.record);
}

QTEST_MAIN(RecorderFaultsQTest)
#include "RecorderFaultsQTest.moc"

// The upload queues across the recorder operations of one program run, against the simulated
// recorder: what one operation queued and did not send never reaches the next recorder, and a
// user-set tile that did not go up is sent by the next write.
#include <QtTest>
#include <memory>

#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "recorder/DeviceImageCatalogue.h"
#include "tests/support/ScriptedResources.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/recorder/IntelHexBuilder.h"

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using qv::TextId;
using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;

using Boxes = std::vector<platform::PromptRequest>;

platform::PromptRequest Box(TextId text, TextId caption, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) {
  return {std::u16string(g_UIText[text]), std::u16string(g_UIText[caption]), icon, buttons};
}

// The recorder's name of display image `image` in `language`, in its language folder.
std::string OnRecorder(int image, int language) {
  return qv::LanguageCode(language) + "/" + qv::AsciiUpper(qv::Utf16ToAscii(DeviceImageFileName(image, language)));
}

// What the recorder holds in place of display image `image` of `language`: a placeholder of its
// own that no local image equals, of the size the program sends.
Bytes Placeholder(const CQVInternStruct& intern, int image, int language) {
  Bytes placeholder(static_cast<std::size_t>(intern.GetImageFileSize(image, language)), 0xEE);
  if (!placeholder.empty()) placeholder[0] = static_cast<std::uint8_t>(image);
  return placeholder;
}

// A recorder that holds every display image in every language as a placeholder, so that nothing
// is missing and whatever is sent shows.
void HoldEveryImage(qvtest::SimulatedFileSystem& files, const CQVInternStruct& intern) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language)
    for (int image = 0; image < kDeviceImageCount; ++image)
      files.AddFile(OnRecorder(image, language), Placeholder(intern, image, language));
}

// An event of the recorder's log about a file in a language folder ("write 005/...").
bool InLanguageFolder(const std::string& event) {
  const std::size_t blank = event.find(' ');
  return blank != std::string::npos && event.compare(blank + 1, 1, "0") == 0;
}

// What an update run did to the recorder's images and index files, and its restarts.
Strings ImagesIndexFilesAndRestarts(const Strings& events, std::size_t from) {
  Strings kept;
  for (std::size_t i = from; i < events.size(); ++i) {
    const std::string& event = events[i];
    if (event == "restart" || event.find("INDEX.") != std::string::npos || InLanguageFolder(event))
      kept.push_back(event);
  }
  return kept;
}

}  // namespace

class UploadQueuesQTest : public QObject {
  Q_OBJECT

 private:
  static std::unique_ptr<qvtest::ProgramRig> MakeRig(const char* firmware) {
    auto rig = std::make_unique<qvtest::ProgramRig>();
    auto& recorder = rig->recorder.recorder;
    recorder.firmwareVersion = firmware;
    recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().Build();
    if (!rig->Open(qvtest::ProgramRig::Window::Hidden)) return nullptr;
    HoldEveryImage(recorder.Files(), rig->Dialog().Device().m_intern);
    rig->prompt.Clear();
    return rig;
  }

 private slots:
  void initTestCase() { qv::LoadGermanUITexts(g_UIText); }
  void anOperationLeftOffSendsNothingToTheNextRecorder_data();
  void anOperationLeftOffSendsNothingToTheNextRecorder();
  void aTileThatDidNotGoUpIsSentByTheNextWrite();
};

void UploadQueuesQTest::anOperationLeftOffSendsNothingToTheNextRecorder_data() {
  QTest::addColumn<bool>("declined");       // else the flash fails
  QTest::addColumn<bool>("nextIsSilent");  // the next recorder gives no version
  QTest::newRow("firmware update declined") << true << false;
  QTest::newRow("flash failed") << false << false;
  QTest::newRow("declined, then a recorder without a version") << true << true;
}

// A firmware update of a 1.16 recorder queues the pictures its firmware lacks and is left
// off; the next update, of a recorder at 1.31 that lacks nothing, sends no image and no index
// file and restarts the recorder only to flash it.
void UploadQueuesQTest::anOperationLeftOffSendsNothingToTheNextRecorder() {
  QFETCH(bool, declined);
  QFETCH(bool, nextIsSilent);
  qvtest::ScriptedResources resources;
  resources.Set(326, "FLASHFILE", qvtest::IntelHexBuilder().Data(3, 16).EndOfFile().Bytes());
  auto rig = MakeRig("1.16");
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  recorder.bootloader.listens = false;
  rig->prompt.Queue(declined ? PromptAnswer::Cancel : PromptAnswer::Ok);
  QVERIFY(rig->Click("1000"));
  const platform::PromptRequest offered =
      Box(TextId::FirmwareUpdateReady, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
  const platform::PromptRequest failed = Box(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
  QCOMPARE(rig->prompt.Asked(), (declined ? Boxes{offered} : Boxes{offered, failed}));
  QCOMPARE(qvtest::QueuedUploads(device), 31);  // images 10 and 0 of every language, image 17 of language 4

  // Another recorder, of another serial number, at 1.31; or one that is switched off and gives
  // no version until the user switches it on when asked.
  recorder.bootloader.listens = true;
  recorder.Files() = qvtest::SimulatedFileSystem();
  recorder.Files().AddStandardLayout();
  HoldEveryImage(recorder.Files(), device.m_intern);
  recorder.firmwareVersion = "1.31";
  recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().U8(967, 0x99).Build();
  const platform::PromptRequest switchOff =
      Box(TextId::UpdateReadySwitchOff, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
  const platform::PromptRequest switchOn =
      Box(TextId::SwitchOnAfterOk, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
  if (nextIsSilent) {
    recorder.bootloader.SwitchOff();
    rig->prompt.onAsk = [&](const platform::PromptRequest& box) {
      if (box == switchOn) recorder.bootloader.SwitchOnAt(rig->recorder.clock.NowMicroseconds() + 3'000'000);
    };
  }
  const std::size_t before = recorder.Events().size();
  const std::size_t recordChunksBefore = recorder.RecordChunks().size();
  rig->prompt.Clear();
  rig->prompt.Queue(PromptAnswer::Ok);
  rig->prompt.Queue(PromptAnswer::Ok);
  QVERIFY(rig->Click("1000"));
  // The recorder without a version is told apart once flashed, and gets nothing of the first.
  const platform::PromptRequest succeeded = Box(TextId::UpdateSucceeded, TextId::CaptionNote, PromptIcon::Information);
  const platform::PromptRequest other{
      u"Angeschlossen ist der Quorvantrix mit der Seriennummer 993456789abc, die Einstellungen im Programm gehören aber "
      u"zum Quorvantrix mit der Seriennummer 123456789abc.\nDie Einstellungen und Löschmarkierungen im Programm wurden "
      u"nicht übertragen.\nLesen Sie zuerst die Einstellungen des angeschlossenen Quorvantrix aus.",
      u"Hinweis", PromptIcon::Warning, PromptButtons::Ok};
  QCOMPARE(rig->prompt.Asked(), (nextIsSilent ? Boxes{switchOff, switchOn, other} : Boxes{offered, succeeded}));
  QCOMPARE(recorder.bootloader.TakenLines().size(), 4u);
  QCOMPARE(*recorder.Files().File(OnRecorder(10, 0)), Placeholder(device.m_intern, 10, 0));
  if (nextIsSilent) {
    for (const std::string& event : ImagesIndexFilesAndRestarts(recorder.Events(), before)) QCOMPARE(event, std::string("restart"));
    QCOMPARE(recorder.RecordChunks().size(), recordChunksBefore);
    return;
  }
  QCOMPARE(ImagesIndexFilesAndRestarts(recorder.Events(), before), Strings{"restart"});
  QCOMPARE(qvtest::QueuedUploads(device), 0);
  QCOMPARE(device.m_uploadBytes, 0);
}

// A new user set's tile goes to every language folder; the recorder refuses it in folder 005,
// which ends the write there. The next write sends the tile to folders 005 to 014, and only
// then is the set's tile no longer to be sent.
void UploadQueuesQTest::aTileThatDidNotGoUpIsSentByTheNextWrite() {
  auto rig = MakeRig("1.42");
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  QVERIFY(rig->Click("1001"));
  CQVInternStruct& intern = device.m_intern;
  QVERIFY(intern.AppendLimitSet(intern.m_limitSets[0]));
  intern.ComputeThresholds(false);
  device.m_settingsChanged = true;
  const GWSDEF& set = intern.m_limitSets[static_cast<std::size_t>(intern.m_limitSetCount - 1)];
  const int tile = set.number;  // the set's tile is the display image of its number
  recorder.refusedCloses.insert(OnRecorder(tile, 5).substr(4));

  QVERIFY(rig->Click("1002"));
  QCOMPARE(rig->prompt.Asked(), Boxes{Box(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error)});
  for (int language = 0; language < qv::kRecorderLanguages; ++language)
    QCOMPARE(set.tileFlags[static_cast<std::size_t>(language)], static_cast<std::uint8_t>(language < 5 ? 0 : 1));

  recorder.refusedCloses.clear();
  const std::size_t before = recorder.Events().size();
  rig->prompt.Clear();
  QVERIFY(rig->Click("1002"));
  QCOMPARE(rig->prompt.Asked(), Boxes{Box(TextId::UpdateSucceeded, TextId::CaptionNote, PromptIcon::Information)});
  Strings tiles;  // what went into the language folders
  for (std::size_t i = before; i < recorder.Events().size(); ++i)
    if (InLanguageFolder(recorder.Events()[i])) tiles.push_back(recorder.Events()[i]);
  Strings expected;
  for (int language = 5; language < qv::kRecorderLanguages; ++language) {
    expected.push_back("delete " + OnRecorder(tile, language));
    expected.push_back("write " + OnRecorder(tile, language) + " " +
                       std::to_string(intern.GetImageFileSize(tile, language)));
  }
  QCOMPARE(tiles, expected);
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    QCOMPARE(*recorder.Files().File(OnRecorder(tile, language)),
             *qv::ReadWholeFile(intern.GetImagePath(tile, language), 1 << 20));
    QCOMPARE(set.tileFlags[static_cast<std::size_t>(language)], std::uint8_t{0});
  }
  QCOMPARE(qvtest::QueuedUploads(device), 0);
}

QTEST_MAIN(UploadQueuesQTest)
#include "UploadQueuesQTest.moc"

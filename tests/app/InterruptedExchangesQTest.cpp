// Recorder operations that break off on a fault at one exchange, against the simulated recorder,
// and the operation after them: an image or index file whose upload broke off is sent again by the
// next write, and a garbled answer while reading the settings fails neither the next read nor the
// next update. Each ends where the same operation without the fault ends.
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "recorder/DeviceImageCatalogue.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"

namespace {

namespace fs = std::filesystem;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using qv::TextId;
using qvtest::Fault;
using Bytes = std::vector<std::uint8_t>;
using Boxes = std::vector<platform::PromptRequest>;
// Every file of the recorder by its path from the root, with its size.
using Sizes = std::map<std::string, std::size_t>;
using Contents = std::map<std::string, Bytes>;

platform::PromptRequest Box(TextId text, TextId caption, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) {
  return {std::u16string(g_UIText[text]), std::u16string(g_UIText[caption]), icon, buttons};
}
const auto kFailed = [] { return Box(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error); };
const auto kSucceeded = [] { return Box(TextId::UpdateSucceeded, TextId::CaptionNote, PromptIcon::Information); };
const auto kNotRead = [] {
  return Box(TextId::SettingsNotRead, TextId::CaptionError, PromptIcon::Error, PromptButtons::RetryCancel);
};

// How one answer of the recorder goes wrong.
enum class FaultKind { Unplugged, Garbled, Lost };

Fault FaultOf(FaultKind kind) {
  switch (kind) {
    case FaultKind::Unplugged: return Fault::Disconnect();
    case FaultKind::Garbled: return Fault::Corrupt();
    case FaultKind::Lost: break;
  }
  return Fault::Silence();
}

// One row for each fault kind, named after `prefix` and the kind.
void AddFaultRows(const char* prefix, const std::function<void(const QByteArray&, FaultKind)>& row) {
  for (const auto& [name, kind] : {std::pair{"unplugged", FaultKind::Unplugged}, std::pair{"garbled answer", FaultKind::Garbled},
                                   std::pair{"lost answer", FaultKind::Lost}})
    row(QByteArray(prefix) + ", " + name, kind);
}

void SizesIn(const qvtest::SimulatedFileSystem& files, const std::string& folder, Sizes& sizes) {
  const std::string prefix = folder.empty() ? "" : folder + "/";
  for (const std::string& name : files.FileNames(folder)) sizes[prefix + name] = files.File(prefix + name)->size();
  for (const std::string& sub : files.FolderNames(folder)) SizesIn(files, prefix + sub, sizes);
}

Sizes SizesOf(const qvtest::SimulatedFileSystem& files) {
  Sizes sizes;
  SizesIn(files, "", sizes);
  return sizes;
}

// The display images as the program sends them, into every language folder but those listed.
void HoldImagesAsSent(qvtest::SimulatedFileSystem& files, const CQVInternStruct& intern, const std::set<int>& lacking = {}) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    if (lacking.count(language) != 0) continue;
    for (int image = 0; image < kDeviceImageCount; ++image) {
      const fs::path path = intern.GetImagePath(image, language);
      if (path.empty()) continue;
      files.AddFile(qv::LanguageCode(language) + "/" + qv::AsciiUpper(path.filename().string()), qv::ReadWholeFile(path, 1 << 20).value());
    }
  }
}

Bytes CopyOf(const CQVDevice& device) {
  const auto data = device.m_intern.Data();
  return {data.begin(), data.end()};
}

// What the program holds after reading a recorder's settings, and what the page shows of it.
struct HeldSettings {
  bool read;
  bool changed;
  bool writeEnabled;
  std::u16string serial;
  Bytes record;
  Contents userFiles;

  bool operator==(const HeldSettings&) const = default;
};

HeldSettings HeldBy(qvtest::ProgramRig& rig) {
  CQVDevice& device = rig.Dialog().Device();
  return {device.m_settingsRead, device.m_settingsChanged, rig.Find<QPushButton>("1002")->isEnabled(),
          device.HeldSerial(), CopyOf(device), qvtest::FilesIn(qv::UserDefinitionFolder())};
}

}  // namespace

class InterruptedExchangesQTest : public QObject {
  Q_OBJECT

 private:
  // A recorder at 1.42 with a typical record and one ride; its settings are not read yet.
  static std::unique_ptr<qvtest::ProgramRig> MakeRig() {
    auto rig = std::make_unique<qvtest::ProgramRig>();
    auto& recorder = rig->recorder.recorder;
    recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().Build();
    recorder.Files().AddFile("M0000000/M0001.TML", Bytes(300, 7));
    if (!rig->Open(qvtest::ProgramRig::Window::Hidden)) return nullptr;
    rig->prompt.Clear();
    return rig;
  }

 private slots:
  void initTestCase() { qv::LoadGermanUITexts(g_UIText); }
  void anUploadThatBrokeOffIsSentAgainByTheNextWrite_data();
  void anUploadThatBrokeOffIsSentAgainByTheNextWrite();
  void aFailedAnswerWhileReadingFailsNothingAfterIt_data();
  void aFailedAnswerWhileReadingFailsNothingAfterIt();
};

void InterruptedExchangesQTest::anUploadThatBrokeOffIsSentAgainByTheNextWrite_data() {
  QTest::addColumn<bool>("indexFile");  // else the main screen's image of language 0
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("sizeLeft");    // of the file on the recorder after the fault
  for (const bool indexFile : {false, true}) {
    AddFaultRows(indexFile ? "INDEX.000" : "000/000HAUPT.000", [indexFile](const QByteArray& name, FaultKind kind) {
      // A garbled answer to the first block: the recorder took the block.
      QTest::newRow(name.constData()) << indexFile << static_cast<int>(kind) << (kind == FaultKind::Garbled ? 1024 : 0);
    });
  }
}

// The write after a read sends the recorder's main screen image of language 0 first, or, on a
// recorder that holds every image, its index file of language 0, which is of an older length.
// The recorder's answers to the file's blocks go wrong, also in the upload that the run makes
// once more: the write fails and the file stays short. The next write sends it again, and
// the recorder then holds what a write without the fault leaves.
void InterruptedExchangesQTest::anUploadThatBrokeOffIsSentAgainByTheNextWrite() {
  QFETCH(bool, indexFile);
  QFETCH(int, kind);
  QFETCH(int, sizeLeft);
  const std::string file = indexFile ? "INDEX.000" : "000/000HAUPT.000";
  const auto prepared = [indexFile]() {
    auto rig = MakeRig();
    if (!rig) return rig;
    auto& files = rig->recorder.recorder.Files();
    HoldImagesAsSent(files, rig->Dialog().Device().m_intern, indexFile ? std::set<int>{} : std::set<int>{0});
    if (indexFile) files.AddFile("INDEX.000", Bytes(2960, 0));
    if (!rig->Click("1001") || !rig->prompt.Asked().empty()) return decltype(rig)();
    return rig;
  };
  Sizes expected;
  Bytes sent;
  HeldSettings written;
  {
    auto clean = prepared();
    QVERIFY(clean);
    QVERIFY(clean->Click("1002"));
    QCOMPARE(clean->prompt.Asked(), Boxes{kSucceeded()});
    const auto& files = clean->recorder.recorder.Files();
    expected = SizesOf(files);
    sent = *files.File(file);
    written = HeldBy(*clean);
    QCOMPARE(sent.size(), indexFile ? std::size_t{2976}
                                    : static_cast<std::size_t>(clean->Dialog().Device().m_intern.GetImageFileSize(0, 0)));
  }

  auto rig = prepared();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  CQVDevice& device = rig->Dialog().Device();
  const HeldSettings held = HeldBy(*rig);
  const bool unplugged = static_cast<FaultKind>(kind) == FaultKind::Unplugged;
  const std::string name = file.substr(file.rfind('/') + 1);
  recorder.faultedWrites.emplace(name, FaultOf(static_cast<FaultKind>(kind)));
  QVERIFY(rig->Click("1002"));
  QCOMPARE(rig->prompt.Asked(), Boxes{kFailed()});
  HeldSettings failed = held;
  failed.changed = true;
  QCOMPARE(HeldBy(*rig), failed);
  QVERIFY(recorder.Files().File(file) != nullptr);
  QCOMPARE(recorder.Files().File(file)->size(), static_cast<std::size_t>(sizeLeft));

  if (unplugged) recorder.Reconnect();
  recorder.faultedWrites.clear();
  rig->prompt.Clear();
  QVERIFY(rig->Click("1002"));
  QCOMPARE(rig->prompt.Asked(), Boxes{kSucceeded()});
  QCOMPARE(SizesOf(recorder.Files()), expected);
  QCOMPARE(*recorder.Files().File(file), sent);
  QCOMPARE(HeldBy(*rig), held);
  QCOMPARE(HeldBy(*rig), written);
  QCOMPARE(qvtest::QueuedUploads(device), 0);
  QCOMPARE(device.m_uploadBytes, 0);
}

void InterruptedExchangesQTest::aFailedAnswerWhileReadingFailsNothingAfterIt_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<int>("next");  // 0 retry at once, 1 read again 5 s later, 2 firmware update
  for (const auto& [name, next] : {std::pair{"retried", 0}, std::pair{"read again later", 1}, std::pair{"firmware update", 2}})
    AddFaultRows(name, [next](const QByteArray& row, FaultKind kind) { QTest::newRow(row.constData()) << static_cast<int>(kind) << next; });
}

// The recorder's answer to the record read goes wrong while the settings are read; garbled, it
// still brings the whole record after the echo. The retry, a read seconds later, or a firmware
// update of the current recorder then runs as it would have without the fault.
void InterruptedExchangesQTest::aFailedAnswerWhileReadingFailsNothingAfterIt() {
  QFETCH(int, kind);
  QFETCH(int, next);
  HeldSettings read;
  std::vector<std::string> updateEvents;  // what a firmware update after the read did
  {
    auto clean = MakeRig();
    QVERIFY(clean);
    auto& recorder = clean->recorder.recorder;
    HoldImagesAsSent(recorder.Files(), clean->Dialog().Device().m_intern);
    QVERIFY(clean->Click("1001"));
    QCOMPARE(clean->prompt.Asked(), Boxes{});
    read = HeldBy(*clean);
    QVERIFY(read.read && !read.changed && read.writeEnabled);
    const std::size_t before = recorder.Events().size();
    QVERIFY(clean->Click("1000"));
    QCOMPARE(clean->prompt.Asked(), Boxes{kSucceeded()});
    updateEvents.assign(recorder.Events().begin() + static_cast<std::ptrdiff_t>(before), recorder.Events().end());
  }

  auto rig = MakeRig();
  QVERIFY(rig);
  auto& recorder = rig->recorder.recorder;
  HoldImagesAsSent(recorder.Files(), rig->Dialog().Device().m_intern);
  const HeldSettings before = HeldBy(*rig);
  const bool unplugged = static_cast<FaultKind>(kind) == FaultKind::Unplugged;
  recorder.InjectFaultOn("p", {FaultOf(static_cast<FaultKind>(kind))});
  // The user plugs the cable in again while the failure is shown.
  rig->prompt.onAsk = [&](const platform::PromptRequest&) {
    if (unplugged && !rig->recorder.line.Connected()) recorder.Reconnect();
  };
  rig->prompt.Queue(next == 0 ? PromptAnswer::Retry : PromptAnswer::Cancel);
  QVERIFY(rig->Click("1001"));
  QCOMPARE(rig->prompt.Asked(), Boxes{kNotRead()});
  QCOMPARE(recorder.PendingFaultsOn("p"), 0u);
  if (next == 0) {
    QCOMPARE(HeldBy(*rig), read);
    return;
  }
  // A read that failed changed nothing the program holds.
  QCOMPARE(HeldBy(*rig), before);

  rig->recorder.clock.Sleep(5000);
  rig->prompt.Clear();
  if (next == 1) {
    QVERIFY(rig->Click("1001"));
    QCOMPARE(rig->prompt.Asked(), Boxes{});
    QCOMPARE(HeldBy(*rig), read);
    return;
  }
  const std::size_t eventsBefore = recorder.Events().size();
  QVERIFY(rig->Click("1000"));
  QCOMPARE(rig->prompt.Asked(), Boxes{kSucceeded()});
  QCOMPARE(recorder.bootloader.TakenLines().size(), 0u);
  QCOMPARE(std::vector<std::string>(recorder.Events().begin() + static_cast<std::ptrdiff_t>(eventsBefore), recorder.Events().end()),
           updateEvents);
  HeldSettings updated = read;
  updated.writeEnabled = false;  // only a read enables writing
  QCOMPARE(HeldBy(*rig), updated);
}

QTEST_MAIN(InterruptedExchangesQTest)
#include "InterruptedExchangesQTest.moc"

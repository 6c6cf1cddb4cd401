// What the tests of the recorder operations share: the boxes the dialog shows, records and files
// of the simulated recorder, a prompt that acts when a box is asked, and the rig they start from.
#pragma once

#include <QPushButton>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "tests/support/app/ProgramRig.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"
#include "tests/support/recorder/IntelHexBuilder.h"

namespace recorderops {

namespace fs = std::filesystem;
using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using qv::TextId;
using Bytes = std::vector<std::uint8_t>;
using Contents = std::map<std::string, Bytes>;

// A box as the test expects it: text, caption, icon and buttons in one line.
inline QString Describe(const platform::PromptRequest& box) {
  return QString::fromStdU16String(box.text) + " | " + QString::fromStdU16String(box.caption) + " | " +
         QString::number(static_cast<int>(box.icon)) + " | " + QString::number(static_cast<int>(box.buttons));
}

inline QString Box(TextId text, TextId caption, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) {
  return Describe({std::u16string(g_UIText[text]), std::u16string(g_UIText[caption]), icon, buttons});
}

inline const auto kFirmwareFirst = [] { return Box(TextId::UpdateFirmwareFirst, TextId::CaptionNote, PromptIcon::Warning); };
inline const auto kBatteryLow = [] { return Box(TextId::BatteryTooLow, TextId::CaptionNote, PromptIcon::Warning); };
inline const auto kNotRead = [] {
  return Box(TextId::SettingsNotRead, TextId::CaptionError, PromptIcon::Error, PromptButtons::RetryCancel);
};
inline const auto kNotFoundNote = [] { return Box(TextId::RecorderNotFound, TextId::CaptionNote, PromptIcon::Warning); };
inline const auto kNoBridge = [] {
  return Box(TextId::RecorderNotFound, TextId::CaptionQuestion, PromptIcon::Information, PromptButtons::RetryCancel);
};
inline const auto kFirmwareReady = [] {
  return Box(TextId::FirmwareUpdateReady, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
};
inline const auto kSwitchOff = [] {
  return Box(TextId::UpdateReadySwitchOff, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
};
inline const auto kSwitchOn = [] {
  return Box(TextId::SwitchOnAfterOk, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel);
};
inline const auto kFailed = [] { return Box(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error); };
inline const auto kSucceeded = [] { return Box(TextId::UpdateSucceeded, TextId::CaptionNote, PromptIcon::Information); };
inline const auto kWriteQuestion = [] {
  return Box(TextId::SaveSettingsOnRecorder, TextId::CaptionQuestion, PromptIcon::Question, PromptButtons::YesNoCancel);
};
inline QString Note(const std::u16string& text, PromptIcon icon = PromptIcon::Warning, TextId caption = TextId::CaptionNote) {
  return Describe({text, std::u16string(g_UIText[caption]), icon, PromptButtons::Ok});
}
inline constexpr char16_t kNothingChanged[] = u"Die Firmware wurde nicht aktualisiert, am Quorvantrix wurde nichts verändert.";
inline const auto kNoFirmware = [] {
  return Note(u"Dieses Programm enthält keine Firmware für den Quorvantrix.\n" + std::u16string(kNothingChanged));
};
inline const auto kDamagedFirmware = [] {
  return Note(u"Die Firmware in diesem Programm ist beschädigt (Zeile 1).\n" + std::u16string(kNothingChanged), PromptIcon::Error,
              TextId::CaptionError);
};
// The recorder connected and the one whose settings the program holds, by serial number.
// What was not sent: nothing, or after a flash the program's settings and marks.
inline std::u16string NotSent(bool flashed) {
  return flashed ? u"\nDie Einstellungen und Löschmarkierungen im Programm wurden nicht übertragen."
                 : u"\nEs wurde nichts übertragen.";
}
inline constexpr char16_t kReadConnectedFirst[] = u"\nLesen Sie zuerst die Einstellungen des angeschlossenen Quorvantrix aus.";

inline QString OtherRecorder(const std::u16string& connected, const std::u16string& held, bool changesPending, bool flashed = false) {
  const std::u16string advice =
      changesPending ? u"\nDie Änderungen für den Quorvantrix " + held +
                           u" sind noch nicht geschrieben. Schließen Sie ihn wieder an und schreiben Sie die Einstellungen, "
                           u"oder lesen Sie die Messungen des angeschlossenen Quorvantrix aus, um mit seinen Einstellungen "
                           u"weiterzuarbeiten."
                     : kReadConnectedFirst;
  return Note(u"Angeschlossen ist der Quorvantrix mit der Seriennummer " + connected +
              u", die Einstellungen im Programm gehören aber zum Quorvantrix mit der Seriennummer " + held + u"." +
              NotSent(flashed) + advice);
}

// The note that the settings did not go to a recorder whose record could not be read.
inline QString UnknownRecorder(const std::u16string& held, bool flashed = false) {
  return Note(u"Die Einstellungen des angeschlossenen Quorvantrix konnten nicht gelesen werden, so dass nicht zu erkennen "
              u"ist, ob es der Quorvantrix mit der Seriennummer " +
              held + u" ist, zu dem die Einstellungen im Programm gehören." + NotSent(flashed) + kReadConnectedFirst);
}

// The note that the settings of recorder 123456789abd were taken and `given` for 123456789abc
// was given up.
inline QString PendingDropped(const std::u16string& given) {
  return Note(u"Angeschlossen ist der Quorvantrix mit der Seriennummer 123456789abd; seine Einstellungen wurden ausgelesen. " +
              given + u" für den Quorvantrix mit der Seriennummer 123456789abc wurden verworfen.");
}

// A ride as the recorder list shows it: index, parameters and time.
inline Bytes ListedRide() {
  qvtest::TmlBuilder file;
  file.Record("Version", qvtest::VersionData("1.34"));
  file.Record("ID_Index", Bytes{146, 147});
  file.Record("Parameters", qvtest::ParameterRecordBuilder().Typical().Build());
  file.Record("DateTime", std::string("120315143001"));
  return file.Data();
}

// The connected recorder holds another recorder's record, or one that cannot be read.
inline void AnotherOrUnreadableRecordRows() {
  QTest::addColumn<bool>("unreadable");
  QTest::newRow("another recorder's record") << false;
  QTest::newRow("a record that cannot be read") << true;
}

// The recorder's record as the program reads it from firmware 1.42.
inline bool DecodedAs142(const Bytes& record, CTMLItemParameters& parameters) {
  parameters.m_version = 1.42f;
  return parameters.Decode(record);
}

// The firmware this build would carry: one data line and the end.
inline Bytes FirmwareImage() {
  qvtest::IntelHexBuilder image;
  image.ExtendedAddress(0).Data(10, 16).EndOfFile();
  return image.Bytes();
}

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

// The recorder, stuck in its bootloader, gives no version until the user switches it on as the
// update asks, 3 s after answering that question; both questions of the update are answered OK.
inline void SwitchedOnWhenAsked(qvtest::ProgramRig& rig, PromptWithActions& prompt) {
  rig.recorder.recorder.bootloader.SwitchOff();
  prompt.On(TextId::SwitchOnAfterOk, 1, [&rig] {
    rig.recorder.recorder.bootloader.SwitchOnAt(rig.recorder.clock.NowMicroseconds() + 3'000'000);
  });
  rig.prompt.Queue(PromptAnswer::Ok);
  rig.prompt.Queue(PromptAnswer::Ok);
}

// A display image file of two pixels: what a user-set tile on the recorder holds.
inline Bytes TileFile(std::uint8_t colour) { return {2, 0, 1, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 2, colour, 0xF8}; }

using qvtest::FilesIn;

// A rig whose recorder (firmware `firmware`) holds a typical record and one user tile, and whose
// local user folder holds what an earlier read left; null when the dialog did not open.
inline std::unique_ptr<qvtest::ProgramRig> MakeRig(const char* firmware = "1.42") {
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
  rig->prompt.Clear();
  return rig;
}

// The local user folder as MakeRig leaves it.
inline Contents LocalFilesOfMakeRig() { return {{"USRDF170.USR", TileFile(9)}, {"swglear.dat", Bytes(100, 1)}}; }

inline QStringList Asked(const qvtest::ProgramRig& rig) {
  QStringList asked;
  for (const platform::PromptRequest& box : rig.prompt.Asked()) asked << Describe(box);
  return asked;
}

inline bool WriteEnabled(qvtest::ProgramRig& rig) { return rig.Find<QPushButton>("1002")->isEnabled(); }

// The measurements page's read button.
inline void ClickPageRead(qvtest::ProgramRig& rig) { rig.Find<QPushButton>("1006")->click(); }

}  // namespace recorderops

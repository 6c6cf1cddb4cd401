// The main dialog's recorder operations: reading and writing the recorder's settings, the
// firmware update and the re-programming from a parameter file the recorder holds.
#include <QApplication>

#include "app/ParameterFileReprogramming.h"
#include "app/PendingDroppedNote.h"
#include "app/QuorvantrixDlg.h"
#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SplashScreenEx.h"
#include "recorder/FirmwareAdaption.h"
#include "recorder/FirmwareImage.h"

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using qv::TextId;

// Below this firmware the settings are not read, and an update brings the program's firmware.
constexpr float kFirmwareWithoutUpdate = qv::kFirmwareCurrent;
// Given to a recorder the user was about to switch on.
constexpr std::uint32_t kSwitchOnPauseMs = 2000;

const CQuorvantrixDlg::ProgressLook kOperationLook{
    CSplashScreenEx::kShadow | CSplashScreenEx::kCenterParent, 174, QColor(255, 0, 0), 22, 135, 250, 170};

// Texts of our own, for what the UI text table has no text.
constexpr char16_t kOtherRecorder[] =
    u"Angeschlossen ist der Quorvantrix mit der Seriennummer %1, die Einstellungen im Programm gehören "
    u"aber zum Quorvantrix mit der Seriennummer %2.";
constexpr char16_t kRecorderUnknown[] =
    u"Die Einstellungen des angeschlossenen Quorvantrix konnten nicht gelesen werden, so dass nicht zu erkennen ist, ob "
    u"es der Quorvantrix mit der Seriennummer %2 ist, zu dem die Einstellungen im Programm gehören.";
constexpr char16_t kNothingSent[] = u"\nEs wurde nichts übertragen.";
// The upload is refused after a flash may have run.
constexpr char16_t kSettingsNotSent[] =
    u"\nDie Einstellungen und Löschmarkierungen im Programm wurden nicht übertragen.";
constexpr char16_t kReadConnectedFirst[] = u"\nLesen Sie zuerst die Einstellungen des angeschlossenen Quorvantrix aus.";
constexpr char16_t kChangesForHeld[] =
    u"\nDie Änderungen für den Quorvantrix %2 sind noch nicht geschrieben. Schließen Sie ihn wieder an und "
    u"schreiben Sie die Einstellungen, oder lesen Sie die Messungen des angeschlossenen Quorvantrix aus, um mit "
    u"seinen Einstellungen weiterzuarbeiten.";
constexpr char16_t kReprogrammedInstead[] =
    u"Der Quorvantrix hielt eine Parameterdatei und wurde aus ihr neu programmiert. Die Einstellungen im "
    u"Programm sind jetzt die dieser Datei; die vorigen Einstellungen des Programms wurden nicht übertragen.";
constexpr char16_t kMarksDropped[] =
    u"Die Löschmarkierungen für den Quorvantrix mit der Seriennummer %2 wurden verworfen: die Parameterdatei gehört zum "
    u"Quorvantrix mit der Seriennummer %1.";
constexpr char16_t kMarksStillPending[] =
    u"Die zum Löschen markierten Messungen sind noch auf dem Quorvantrix; sie werden beim nächsten Schreiben "
    u"der Einstellungen gelöscht.";
constexpr char16_t kUnusableParameterFile[] =
    u"Die Parameterdatei auf dem Quorvantrix enthält keinen gültigen Datensatz für seine Firmware; es wurde nichts "
    u"programmiert. Eine Kopie der Datei wurde unter %1 gespeichert.\nSolange die Datei auf dem Quorvantrix liegt, werden keine "
    u"Einstellungen geschrieben. Soll sie auf dem Quorvantrix gelöscht werden?";
// A recorder flashed while the program held no settings, whose own record could not be read then.
constexpr char16_t kOwnRecordNotRead[] =
    u"Die Einstellungen des angeschlossenen Quorvantrix konnten nicht gelesen werden. Seine Einstellungen wurden nicht "
    u"verändert; lesen Sie sie aus, sobald er wieder antwortet.";

bool Known(float value) { return value != CQVDevice::kNoVersion; }

void Tell(std::u16string_view text, TextId caption, PromptIcon icon) {
  platform::MessageBox(text, g_UIText[caption], icon, PromptButtons::Ok);
}

PromptAnswer Ask(TextId text, TextId caption, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) {
  return platform::MessageBox(g_UIText[text], g_UIText[caption], icon, buttons);
}

// Opens the dialog's progress window for an operation and closes it on every way out.
class ProgressScope {
 public:
  explicit ProgressScope(CQuorvantrixDlg& dialog) : m_dialog(dialog) { m_dialog.OpenProgress(kOperationLook); }
  ~ProgressScope() { m_dialog.CloseProgress(); }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

  // Null once closed.
  CSplashScreenEx* Window() { return m_dialog.Progress(); }
  void Show() {
    if (Window() != nullptr) Window()->Show();
  }
  void Hide() {
    if (Window() != nullptr) Window()->Hide();
  }
  void Close() { m_dialog.CloseProgress(); }

 private:
  CQuorvantrixDlg& m_dialog;
};

// The wait cursor while firmware goes to the recorder; the arrow again on every way out.
class WaitCursor {
 public:
  WaitCursor() = default;
  ~WaitCursor() { Restore(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

  void Set() {
    if (m_set) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_set = true;
  }
  void Restore() {
    if (!m_set) return;
    QApplication::restoreOverrideCursor();
    m_set = false;
  }

 private:
  bool m_set = false;
};

// One attempt at reading the settings: a recorder that gives no version has not answered, one
// below 1.06 has no record to read.
bool ReadSettingsOf(CQVDevice& device, platform::Progress* progress) {
  const float version = device.GetVersion();
  if (!Known(version)) return false;
  if (version < qv::kFirmwareNewLayout) return true;
  return device.ReadParameters(progress);
}

// Looks for the recorder's bridge until it is found or the user gives up.
bool FindBridge(CQVDevice& device) {
  for (;;) {
    if (device.IsOpen()) device.Close();
    if (device.FindDevice(CHIDDevice::kRecorderProductId) >= 0) return true;
    if (Ask(TextId::RecorderNotFound, TextId::CaptionQuestion, PromptIcon::Information, PromptButtons::RetryCancel) ==
        PromptAnswer::Cancel)
      return false;
  }
}

// Tells the user that the recorder connected is another than the one whose settings the program
// holds, or cannot be told apart from it; `outcome` says what was not sent, `advice` what to do.
void TellNotTheHeldRecorder(const CQVDevice& device, const CQVDevice::ConnectedRecorder& connected,
                            std::u16string_view outcome, std::u16string_view advice) {
  std::u16string text = connected.match == CQVDevice::RecorderMatch::kOther ? kOtherRecorder : kRecorderUnknown;
  text += outcome;
  text += advice;
  Tell(qv::Replaced(qv::Replaced(text, u"%1", connected.serial), u"%2", device.HeldSerial()), TextId::CaptionNote, PromptIcon::Warning);
}

// A recorder from 1.06 on whose record could not be read would get the program's copy (factory
// values, or another recorder's) over its serial number and calibration; its parameter file
// may still re-program it.
bool MayUpdateWithoutRecord(CQVDevice& device, float version) {
  if (version < qv::kFirmwareNewLayout) return true;
  const bool hasParameterFile = device.HasParameterFile().value_or(false);
  device.CloseTransfer();
  return hasParameterFile;
}

// The update works on the connected recorder's own record, read now; while changes or marks
// are pending for the recorder held, it works on the program's settings instead, and only for
// that recorder: what is pending is never given up for another one, nor for one that cannot be
// told apart. A recorder silent all along is let through, which is how one stuck in its
// bootloader is recovered: the upload tells it apart once its new firmware answers.
bool TakeSettingsForUpdate(CQVDevice& device, float version, ProgressScope& progress) {
  if (device.m_settingsRead && (device.m_settingsChanged || device.m_markedForDeletion)) {
    const CQVDevice::ConnectedRecorder connected = device.IdentifyConnectedRecorder();
    if (connected.match == CQVDevice::RecorderMatch::kHeld) return true;
    if (connected.match == CQVDevice::RecorderMatch::kSilent && !Known(version)) return true;
    progress.Close();
    if (connected.match == CQVDevice::RecorderMatch::kOther) {
      TellNotTheHeldRecorder(device, connected, kNothingSent, kChangesForHeld);
    } else {
      Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
    }
    return false;
  }
  if (device.ReadParameters(progress.Window()) || MayUpdateWithoutRecord(device, version)) return true;
  progress.Close();
  Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
  return false;
}

// A write to a recorder that gives no version could only go on as a flash; a build without
// firmware has none to bring, so the recorder is taken as not answering.
bool MayFlash(CQuorvantrixDlg::DeviceSession mode, float version) {
  if (mode == CQuorvantrixDlg::DeviceSession::kWriteSettings && !Known(version) && !CarriesFirmware()) {
    Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
    return false;
  }
  return LoadFirmwareImage().has_value();
}

}  // namespace

void CQuorvantrixDlg::OnReadSettings() {
  const float version = m_device.GetVersion();
  if (Known(version) && version < kFirmwareWithoutUpdate) {
    Ask(TextId::UpdateFirmwareFirst, TextId::CaptionNote, PromptIcon::Warning);
    return;
  }
  const float volts = m_device.GetBatteryVoltage();
  if (Known(volts) && volts < CQVDevice::kMinBatteryVolts) {
    Ask(TextId::BatteryTooLow, TextId::CaptionNote, PromptIcon::Warning);
    return;
  }
  // The read replaces the settings held, their pending changes and the local user files only
  // once it came through; a read that fails leaves all of them as they were.
  const std::u16string heldBefore = m_device.HeldSerial();
  const qv::Pending pending{m_device.m_settingsChanged, m_device.m_markedForDeletion};
  bool read = false;
  {
    ProgressScope progress(*this);
    read = ReadSettingsOf(m_device, progress.Window());
    progress.Hide();
    while (!read && Ask(TextId::SettingsNotRead, TextId::CaptionError, PromptIcon::Error,
                        PromptButtons::RetryCancel) == PromptAnswer::Retry) {
      progress.Show();
      read = ReadSettingsOf(m_device, progress.Window());
      progress.Hide();
    }
  }
  ShowRidesOfHeldRecorder(heldBefore);
  // Taking another recorder's settings gave up what was still to be written to the first.
  qv::TellIfPendingWasDropped(pending, heldBefore, m_device.HeldSerial());
  if (!read || !m_device.m_settingsRead) return;
  m_writeSettingsButton.setEnabled(true);
  m_settingsPage.EnablePage(true);
  m_gwsPage.EnablePage(true);
}

void CQuorvantrixDlg::ShowRidesOfHeldRecorder(const std::u16string& heldBefore) {
  if (m_device.HeldSerial() != heldBefore) m_measPage.FillRecorderList();
}

bool CQuorvantrixDlg::OnWriteSettings() {
  if (!m_device.m_settingsRead) {
    Ask(TextId::RecorderNotFound, TextId::CaptionNote, PromptIcon::Warning);
    return false;
  }
  const std::u16string heldBefore = m_device.HeldSerial();
  const bool written = MayWriteHeldSettings() && RunDeviceSession(DeviceSession::kWriteSettings);
  ShowRidesOfHeldRecorder(heldBefore);
  return written;
}

// The program's settings go only to the recorder they were read from: another one would get
// its serial number and calibration, and its rides the marks meant for the first. A recorder
// holding a parameter file is re-programmed from its own record, whatever the program holds.
// A recorder that gives no version cannot be told apart yet; the upload tells it apart once it
// answers, which is how one whose flash failed is brought back.
bool CQuorvantrixDlg::MayWriteHeldSettings() {
  const bool hasParameterFile = m_device.HasParameterFile().value_or(false);
  m_device.CloseTransfer();
  if (hasParameterFile) return true;
  const CQVDevice::ConnectedRecorder connected = m_device.IdentifyConnectedRecorder();
  if (connected.match == CQVDevice::RecorderMatch::kHeld || connected.match == CQVDevice::RecorderMatch::kSilent)
    return true;
  TellNotTheHeldRecorder(m_device, connected, kNothingSent, kReadConnectedFirst);
  return false;
}

void CQuorvantrixDlg::OnFirmwareUpdate() {
  const std::u16string heldBefore = m_device.HeldSerial();
  RunDeviceSession(DeviceSession::kFirmwareUpdate);
  ShowRidesOfHeldRecorder(heldBefore);
}

bool CQuorvantrixDlg::RunDeviceSession(DeviceSession mode) {
  const float volts = m_device.GetBatteryVoltage();
  const float version = m_device.GetVersion();
  if (Known(volts) && volts < CQVDevice::kMinBatteryVolts) {
    Ask(TextId::BatteryTooLow, TextId::CaptionNote, PromptIcon::Warning);
    return false;
  }
  bool ok = false;
  {
    ProgressScope progress(*this);
    if (mode == DeviceSession::kFirmwareUpdate && !TakeSettingsForUpdate(m_device, version, progress)) return false;
    switch (AdaptParameterRecord(*progress.Window(), version)) {
      // The program's own settings did not go to the recorder, nor did its deletions: the dialog
      // stays open, so that the user sees what the recorder holds now.
      case Adaption::kParameterFile: ReprogramFromParameterFile(mode); return false;
      case Adaption::kFailed:
        progress.Close();
        Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
        return false;
      default: break;
    }
    progress.Hide();
    if (!FindBridge(m_device)) return false;
    // Without the firmware to flash there is nothing to ask the user for.
    if (version < kFirmwareWithoutUpdate && !MayFlash(mode, version)) return false;
    WaitCursor cursor;
    if (version >= kFirmwareWithoutUpdate) {
      progress.Show();
      ok = m_device.UpdateDevice(false, progress.Window());
    } else if (Known(version)) {
      m_device.Close();
      if (Ask(TextId::FirmwareUpdateReady, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel) ==
          PromptAnswer::Cancel)
        return false;
      progress.Show();
      cursor.Set();
      ok = m_device.UpdateDevice(true, progress.Window());
    } else {
      if (Ask(TextId::UpdateReadySwitchOff, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel) ==
          PromptAnswer::Cancel)
        return false;
      if (Ask(TextId::SwitchOnAfterOk, TextId::CaptionNote, PromptIcon::Warning, PromptButtons::OkCancel) ==
          PromptAnswer::Cancel) {
        progress.Close();
        platform::Sleep(kSwitchOnPauseMs);
        return false;
      }
      cursor.Set();
      progress.Show();
      ok = m_device.UpdateDevice(true, progress.Window());
    }
  }
  if (!ok) {
    TellUpdateFailed();
    return false;
  }
  Ask(TextId::UpdateSucceeded, TextId::CaptionNote, PromptIcon::Information);
  return true;
}

// The upload refuses a recorder that turns out not to be the one held, which a recorder without
// a version could not tell before.
void CQuorvantrixDlg::TellUpdateFailed() {
  if (m_device.m_refusedRecorder && !m_device.HoldsRecorder()) {
    Tell(kOwnRecordNotRead, TextId::CaptionNote, PromptIcon::Warning);
    return;
  }
  if (m_device.m_refusedRecorder) {
    TellNotTheHeldRecorder(m_device, *m_device.m_refusedRecorder, kSettingsNotSent, kReadConnectedFirst);
    return;
  }
  Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
}

// A recorder that answered the session's version question and not this one has lost an
// answer: the images it lacks cannot be known then, so the run does not go on.
CQuorvantrixDlg::Adaption CQuorvantrixDlg::AdaptParameterRecord(CSplashScreenEx& progress, float sessionVersion) {
  const float version = m_device.GetVersion();
  if (!Known(version)) return Known(sessionVersion) ? Adaption::kFailed : Adaption::kNoVersion;
  // What an earlier operation queued was meant for the recorder then connected; a tile it did
  // not send is still flagged and is queued again below.
  m_device.ClearUploadQueues();
  const std::optional<bool> hasParameterFile = m_device.HasParameterFile();
  if (!hasParameterFile) return Adaption::kFailed;
  if (*hasParameterFile) return Adaption::kParameterFile;
  if (!m_device.UpdateImageLists(&progress)) return Adaption::kFailed;
  qv::AdaptToFirmware(m_device, version);
  return Adaption::kAdapted;
}

void CQuorvantrixDlg::ReprogramFromParameterFile(DeviceSession mode) {
  const std::u16string heldBefore = m_device.HeldSerial();
  const bool markedBefore = m_device.m_markedForDeletion;
  const qv::ParameterFileResult result = qv::ApplyParameterFile(m_device, m_device.m_firmwareVersion);
  CloseProgress();
  if (result == qv::ParameterFileResult::kUnusable) {
    OfferToRemoveUnusableParameterFile();
    return;
  }
  const bool applied = result == qv::ParameterFileResult::kApplied;
  if (applied) {
    Tell(qv::ReprogrammingReport(m_device.m_intern), TextId::CaptionNote, PromptIcon::Information);
  } else {
    Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
  }
  // A user who asked for the settings to be written learns that they were not; a user who
  // marked rides for deletion learns what became of the marks, which taking another recorder's
  // file gave up whether or not its record then went to the recorder.
  std::u16string note = applied && mode == DeviceSession::kWriteSettings ? kReprogrammedInstead : u"";
  std::u16string marks;
  if (m_device.HeldSerial() != heldBefore && markedBefore) {
    marks = qv::Replaced(qv::Replaced(kMarksDropped, u"%1", m_device.HeldSerial()), u"%2", heldBefore);
  } else if (applied && m_device.m_markedForDeletion) {
    marks = kMarksStillPending;
  }
  if (!marks.empty()) {
    if (!note.empty()) note += u'\n';
    note += marks;
  }
  if (!note.empty()) Tell(note, TextId::CaptionNote, PromptIcon::Information);
}

// A file that holds no usable record would stop every later write; the user may let it go, as
// its copy stays here.
void CQuorvantrixDlg::OfferToRemoveUnusableParameterFile() {
  const std::u16string question = qv::Replaced(kUnusableParameterFile, u"%1", qv::PathToUtf16(qv::ParameterFileCopyPath()));
  if (platform::MessageBox(question, g_UIText[TextId::CaptionQuestion], PromptIcon::Question, PromptButtons::YesNo) !=
      PromptAnswer::Yes)
    return;
  if (!qv::RemoveParameterFile(m_device)) Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
}

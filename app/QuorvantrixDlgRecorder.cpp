// The main dialog's recorder operations: reading and writing the recorder's settings, the
// firmware update and the re-programming from a parameter file the recorder holds.
#include <QApplication>

#include "app/FirmwareAdaption.h"
#include "app/ParameterFileReprogramming.h"
#include "app/QuorvantrixDlg.h"
#include "app/UserFolderStash.h"
#include "base/UITextTable.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SplashScreenEx.h"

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

bool Known(float value) { return value != CQVDevice::kNoVersion; }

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

// A recorder from 1.06 on whose record could not be read would get the program's copy (factory
// values, or another recorder's) over its serial number and calibration; its parameter file
// may still re-program it.
bool MayUpdateWithoutRecord(CQVDevice& device, float version) {
  if (version < qv::kFirmwareNewLayout || device.m_settingsRead) return true;
  const bool hasParameterFile = device.HasParameterFile();
  device.CloseTransfer();
  return hasParameterFile;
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
  m_device.m_settingsChanged = true;
  bool read = false;
  {
    ProgressScope progress(*this);
    // The local files make room for the recorder's, but are only given up once it answered.
    qv::UserFolderStash localFiles;
    localFiles.Stash();
    read = ReadSettingsOf(m_device, progress.Window());
    progress.Hide();
    while (!read && Ask(TextId::SettingsNotRead, TextId::CaptionError, PromptIcon::Error,
                        PromptButtons::RetryCancel) == PromptAnswer::Retry) {
      progress.Show();
      ClearLocalUserFolder();
      read = ReadSettingsOf(m_device, progress.Window());
      progress.Hide();
    }
    if (read) localFiles.Discard();
  }
  if (!read || !m_device.m_settingsRead) return;
  m_writeSettingsButton.setEnabled(true);
  m_settingsPage.EnablePage(true);
  m_gwsPage.EnablePage(true);
}

bool CQuorvantrixDlg::ClearLocalUserFolder() { return qv::ClearFolderFiles(qv::UserDefinitionFolder()); }

bool CQuorvantrixDlg::OnWriteSettings() {
  if (m_device.m_settingsRead) return RunDeviceSession(DeviceSession::kWriteSettings);
  Ask(TextId::RecorderNotFound, TextId::CaptionNote, PromptIcon::Warning);
  return false;
}

void CQuorvantrixDlg::OnFirmwareUpdate() {
  m_device.m_settingsChanged = true;
  RunDeviceSession(DeviceSession::kFirmwareUpdate);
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
    if (mode == DeviceSession::kFirmwareUpdate) {
      m_device.ReadParameters(progress.Window());
      if (!MayUpdateWithoutRecord(m_device, version)) {
        progress.Close();
        Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
        return false;
      }
    }
    if (AdaptParameterRecord(*progress.Window()) == Adaption::kParameterFile) return ReprogramFromParameterFile();
    progress.Hide();
    if (!FindBridge(m_device)) return false;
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
    Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
    return false;
  }
  Ask(TextId::UpdateSucceeded, TextId::CaptionNote, PromptIcon::Information);
  return true;
}

CQuorvantrixDlg::Adaption CQuorvantrixDlg::AdaptParameterRecord(CSplashScreenEx& progress) {
  const float version = m_device.GetVersion();
  if (!Known(version)) return Adaption::kNoVersion;
  // What an earlier operation queued was meant for the recorder then connected; a tile it did
  // not send is still flagged and is queued again below.
  m_device.ClearUploadQueues();
  if (m_device.HasParameterFile()) return Adaption::kParameterFile;
  m_device.UpdateImageLists(&progress);
  qv::AdaptToFirmware(m_device, version);
  return Adaption::kAdapted;
}

bool CQuorvantrixDlg::ReprogramFromParameterFile() {
  const bool ok = qv::ApplyParameterFile(m_device, m_device.m_firmwareVersion);
  CloseProgress();
  if (ok) {
    platform::MessageBox(qv::ReprogrammingReport(m_device.m_intern), g_UIText[TextId::CaptionNote],
                         PromptIcon::Information);
  } else {
    Ask(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
  }
  return ok;
}

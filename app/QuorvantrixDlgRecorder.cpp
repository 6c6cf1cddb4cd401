// The main dialog's recorder operations: reading and writing the recorder's settings, the
// firmware update and the re-programming from a parameter file the recorder holds.
#include "app/QuorvantrixDlg.h"

void CQuorvantrixDlg::OnReadSettings() {}

bool CQuorvantrixDlg::OnWriteSettings() { return false; }

void CQuorvantrixDlg::OnFirmwareUpdate() {}

bool CQuorvantrixDlg::RunDeviceSession(DeviceSession) { return false; }

CQuorvantrixDlg::Adaption CQuorvantrixDlg::AdaptParameterRecord(CSplashScreenEx&) { return Adaption::kNoVersion; }

bool CQuorvantrixDlg::ReprogramFromParameterFile() { return false; }

bool CQuorvantrixDlg::ClearLocalUserFolder() { return false; }

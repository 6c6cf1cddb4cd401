// The main dialog: the main chart with its five buttons on the left, the four pages in a tab
// widget on the right between the recorder buttons, the start-up with the display images behind
// the progress window, and the exit questions.
#pragma once

#include <QColor>
#include <QDialog>
#include <QTabWidget>
#include <QTimer>
#include <array>
#include <filesystem>
#include <memory>
#include <vector>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/TabControl.h"
#include "app/pages/DlgQVGWS.h"
#include "app/pages/DlgQVMeas.h"
#include "app/pages/DlgQVReport.h"
#include "app/pages/DlgQVSettings.h"
#include "measdata/TMLFile.h"
#include "platform/ButtonST.h"
#include "recorder/QVDevice.h"

class CSplashScreenEx;
class QCloseEvent;
class QKeyEvent;
class QResizeEvent;

class CQuorvantrixDlg : public QDialog {
 public:
  // The tabs in their order.
  enum Tab : int { kMeasTab = 0, kReportTab = 1, kGWSTab = 2, kSettingsTab = 3 };

  // `recorderLibrary`: the HID-to-UART library the recorder object talks through; it must outlive
  // the dialog.
  explicit CQuorvantrixDlg(platform::HidUartLibrary& recorderLibrary, QWidget* parent = nullptr);
  ~CQuorvantrixDlg() override;

  // The opening: controls, display images behind the progress window, title, tabs and pages,
  // the saved list, and the start-up timer; the dialog is then ready to be shown maximised.
  // False when the display images could not be made: that was reported and the dialog has ended.
  bool OnInitDialog();
  // What DoModal gives when the opening failed (reported, the dialog ended without showing).
  static constexpr int kOpeningFailed = -1;
  // The opening, then the modal loop; the dialog's result, or kOpeningFailed.
  int DoModal();

  // The objects the dialog owns and hands to its pages.
  CQVDevice& Device() { return m_device; }
  CTMLFile& Measurement() { return m_measurement; }
  CChartContainer& MainChart() { return m_chart; }

  // The recorder operations of buttons 1001, 1002 and 1000 (QuorvantrixDlgRecorder.cpp).
  void OnReadSettings();
  // The write, which the exit question runs too: true only when the recorder now holds the
  // program's settings and deletions, so that a failed, refused or cancelled write, or one that
  // re-programmed the recorder from its parameter file instead, keeps the dialog open.
  bool OnWriteSettings();
  void OnFirmwareUpdate();

  // A session with the recorder that sends the program's settings, with the firmware or not.
  enum class DeviceSession { kFirmwareUpdate = 0, kWriteSettings = 1 };
  // True when the recorder now holds the program's settings and deletions (and the firmware,
  // when asked); false after a re-programming from the recorder's parameter file.
  bool RunDeviceSession(DeviceSession mode);

  // What AdaptParameterRecord found.
  enum class Adaption {
    kNoVersion = 0,      // the recorder gave no firmware version; nothing changed
    kAdapted = 1,        // the language list and the upload lists fit the recorder's firmware
    kParameterFile = 2,  // the recorder holds "PARAMETR.TMR": re-program it from that file
    kFailed = 3,         // the recorder stopped answering: nothing may be sent
  };
  // `sessionVersion`: the version the recorder gave when the session began.
  Adaption AdaptParameterRecord(CSplashScreenEx& progress, float sessionVersion);
  // The re-programming from the recorder's "PARAMETR.TMR" in a session of `mode`, and what the
  // user is told of it.
  void ReprogramFromParameterFile(DeviceSession mode);
  void OfferToRemoveUnusableParameterFile();

  // How a progress window looks: style bits of CSplashScreenEx, bitmap with its transparent
  // colour, and the text rectangle in bitmap pixels (right and bottom just outside it). The text
  // is always "Arial" at 7 points, black, one line, vertically centred.
  struct ProgressLook {
    unsigned style;
    int bitmap;
    QColor transparent;
    int textLeft, textTop, textRight, textBottom;
  };
  // Creates the progress window with `look` (closing one still open) and shows it.
  CSplashScreenEx& OpenProgress(const ProgressLook& look);
  // Hides and destroys the progress window; nothing when none is open.
  void CloseProgress();
  // The open progress window, or null.
  CSplashScreenEx* Progress() { return m_progress.get(); }

  // Escape: the exit questions, then the dialog ends with cancel.
  void reject() override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The template's controls: children of the dialog at their places, with their names.
  void CreateControls();
  bool ControlsExist() const;
  // The chart buttons in the row below the chart: full view, undo, legend, tracking, print.
  std::array<CButtonST*, 5> ChartButtonsLeftToRight();
  void SetUpButtons();
  // False when the display images could not all be made.
  bool MakeDeviceImages();
  void SetUpTabs();
  void HandPagesTheirObjects();
  // No button of the window is a default button; Enter goes to the control with the focus.
  void LeaveEnterToTheFocus();

  // Moves every control for the client size cx × cy.
  void OnSize(int cx, int cy);
  void OnChangeActiveTab(int index);
  void OnTimer();

  void OnFullView();
  void OnToggleLegend();
  void OnUndoZoom();
  void OnToggleTracking();
  void OnPrintCharts();

  // False, after telling the user, when the recorder connected is not the one whose settings
  // the program holds.
  bool MayWriteHeldSettings();
  // The message after a failed update run.
  void TellUpdateFailed();
  // Refills the measurements page's recorder list when an operation took the record of another
  // recorder than the one held before, which dropped the rides listed.
  void ShowRidesOfHeldRecorder(const std::u16string& heldBefore);

  // The exit questions in their order; false when the user stays, or a save or write failed.
  bool AskExitQuestions();
  void OnExit();

  CQVDevice m_device;
  CChartContainer m_chart;
  CTabControl m_tabs;
  CTMLFile m_measurement;
  CDlgQVSettings m_settingsPage;
  CDlgQVGWS m_gwsPage;
  CDlgQVMeas m_measPage;
  CDlgQVReport m_reportPage;
  CButtonST m_readSettingsButton;   // 1001
  CButtonST m_writeSettingsButton;  // 1002
  CButtonST m_firmwareButton;       // 1000
  CButtonST m_exitButton;           // IDOK
  CButtonST m_fullViewButton;       // 1053
  CButtonST m_legendButton;         // 1054
  CButtonST m_undoZoomButton;       // 1055
  CButtonST m_trackingButton;       // 1056
  CButtonST m_printButton;          // 1057
  std::unique_ptr<CSplashScreenEx> m_progress;
  // The one-shot start-up timer; a named child of the dialog, so that it can be found.
  QTimer m_startTimer{this};
};

// The main dialog's opening, layout, tabs, chart buttons, start-up timer and exit.
#include "app/QuorvantrixDlg.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QTabBar>
#include <algorithm>
#include <array>
#include <string>

#include "app/MainDialogLayout.h"
#include "app/ProgramName.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/DialogUnits.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"
#include "platform/ResourcePixmaps.h"
#include "platform/SplashScreenEx.h"
#include "recorder/DeviceImages.h"

namespace {

using qv::TextId;

const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

// The start-up's progress window: bitmap 214 and the place of its text.
constexpr int kStartBitmap = 214;
const QColor kStartTransparent(229, 241, 252);
constexpr int kTextLeft = 32, kTextTop = 255, kTextRight = 300, kTextBottom = 280;
// Every progress window's text: 7 points.
constexpr int kProgressPointTenths = 70;

// The tab images: bitmap 213 cut into 21-pixel images.
constexpr int kTabImagesBitmap = 213;
constexpr int kTabImageWidth = 21;

constexpr int kProgramIcon = 128;
constexpr int kStartTimerMilliseconds = 300;

QString UIText(TextId id) { return platform::ToQString(g_UIText[id]); }

QString ControlName(const char* id) { return QStringLiteral("IDC_") + QLatin1String(id); }

}  // namespace

CQuorvantrixDlg::CQuorvantrixDlg(platform::HidUartLibrary& recorderLibrary, QWidget* parent)
    : QDialog(parent), m_device(recorderLibrary) {
  setWindowIcon(platform::ProgramIcon(kProgramIcon));
  const platform::DialogUnits units = platform::DialogUnits::OfDialogFont();
  resize(units.ToPixelsX(640), units.ToPixelsY(470));
  m_startTimer.setObjectName(QStringLiteral("startTimer"));
  m_startTimer.setSingleShot(true);
  m_startTimer.setInterval(kStartTimerMilliseconds);
  connect(&m_startTimer, &QTimer::timeout, this, &CQuorvantrixDlg::OnTimer);
}

CQuorvantrixDlg::~CQuorvantrixDlg() {
  // The pages go before the tab widget, and each leaving page would change the current tab.
  disconnect(&m_tabs, nullptr, this, nullptr);
}

int CQuorvantrixDlg::DoModal() {
  if (!OnInitDialog()) return kOpeningFailed;
  return exec();
}

bool CQuorvantrixDlg::OnInitDialog() {
  CreateControls();
  SetUpButtons();
  if (!MakeDeviceImages()) {
    CloseProgress();
    platform::MessageBox(g_UIText[TextId::ResourcesNotLoaded], g_UIText[TextId::CaptionNote], platform::PromptIcon::Error);
    done(QDialog::Accepted);
    return false;
  }
  setWindowTitle(platform::ToQString(qv::kProgramName) + QStringLiteral(" - V ") +
                 QString::fromStdString(qv::FormatFixed(qv::kProgramVersion, 2)));
  HandPagesTheirObjects();
  SetUpTabs();
  LeaveEnterToTheFocus();
  m_progress->SetText(g_UIText[TextId::ReadingMeasurements]);
  m_measPage.FillSavedList();
  CloseProgress();
  setWindowState(windowState() | Qt::WindowMaximized);
  m_tabs.setCurrentIndex(kMeasTab);
  // Only now: the tabs added above are no change of the user's.
  connect(&m_tabs, &QTabWidget::currentChanged, this, &CQuorvantrixDlg::OnChangeActiveTab);
  m_startTimer.start();
  return true;
}

void CQuorvantrixDlg::CreateControls() {
  struct TemplateControl {
    QWidget* control;
    const char* id;
    int x, y, width, height;  // dialog units
  };
  const TemplateControl controls[] = {
      {&m_chart, "1035", 7, 7, 394, 418},
      {&m_tabs, "1050", 409, 42, 224, 383},
      {&m_readSettingsButton, "1001", 409, 7, 106, 32},
      {&m_writeSettingsButton, "1002", 527, 7, 106, 32},
      {&m_firmwareButton, "1000", 417, 427, 105, 36},
      {&m_exitButton, "IDOK", 528, 427, 105, 36},
      {&m_fullViewButton, "1053", 7, 431, 36, 32},
      {&m_legendButton, "1054", 47, 431, 36, 32},
      {&m_undoZoomButton, "1055", 87, 431, 36, 32},
      {&m_trackingButton, "1056", 129, 431, 36, 32},
      {&m_printButton, "1057", 170, 431, 36, 32},
  };
  const platform::DialogUnits units = platform::DialogUnits::OfDialogFont();
  for (const TemplateControl& c : controls) {
    c.control->setParent(this);
    c.control->setObjectName(ControlName(c.id));
    const platform::PixelRect place = units.ToPixels(c.x, c.y, c.width, c.height);
    c.control->setGeometry(place.x, place.y, place.width, place.height);
    c.control->show();
  }
  m_writeSettingsButton.setEnabled(false);
  // Tab visits the chart buttons from left to right, as they stand below the chart.
  const std::array<CButtonST*, 5> chartButtons = ChartButtonsLeftToRight();
  for (std::size_t i = 1; i < chartButtons.size(); ++i) setTabOrder(chartButtons[i - 1], chartButtons[i]);
}

std::array<CButtonST*, 5> CQuorvantrixDlg::ChartButtonsLeftToRight() {
  return {&m_fullViewButton, &m_undoZoomButton, &m_legendButton, &m_trackingButton, &m_printButton};
}

bool CQuorvantrixDlg::ControlsExist() const {
  const QWidget* controls[] = {&m_tabs, &m_chart, &m_readSettingsButton, &m_firmwareButton, &m_writeSettingsButton,
                               &m_exitButton, &m_fullViewButton, &m_legendButton, &m_undoZoomButton, &m_trackingButton,
                               &m_printButton};
  return std::all_of(std::begin(controls), std::end(controls), [this](const QWidget* c) { return c->parentWidget() == this; });
}

void CQuorvantrixDlg::SetUpButtons() {
  struct Appearance {
    CButtonST* button;
    int bitmap;
    QColor transparent;
    TextId tooltip;
    bool caption;  // the tooltip's text is the caption too
  };
  const Appearance buttons[] = {
      {&m_readSettingsButton, 237, kRed, TextId::ReadSettings, true},
      {&m_writeSettingsButton, 239, kRed, TextId::WriteSettings, true},
      {&m_firmwareButton, 240, kRed, TextId::FirmwareUpdate, true},
      {&m_exitButton, 238, kGreen, TextId::Exit, true},
      {&m_fullViewButton, 252, kRed, TextId::FullViewTip, false},
      {&m_legendButton, 250, kRed, TextId::LegendTip, false},
      {&m_undoZoomButton, 251, kRed, TextId::UndoViewChangeTip, false},
      {&m_trackingButton, 247, kGreen, TextId::TrackingTip, false},
      {&m_printButton, 249, kRed, TextId::PrintChartsTip, false},
  };
  for (const Appearance& a : buttons) {
    a.button->SetBitmaps(a.bitmap, a.transparent);
    a.button->setToolTip(UIText(a.tooltip));
    if (a.caption) {
      a.button->setText(UIText(a.tooltip));
    } else {
      a.button->setText({});
      a.button->SizeToContent();
    }
  }
  connect(&m_readSettingsButton, &QPushButton::clicked, this, &CQuorvantrixDlg::OnReadSettings);
  connect(&m_writeSettingsButton, &QPushButton::clicked, this, [this] { OnWriteSettings(); });
  connect(&m_firmwareButton, &QPushButton::clicked, this, &CQuorvantrixDlg::OnFirmwareUpdate);
  connect(&m_exitButton, &QPushButton::clicked, this, &CQuorvantrixDlg::OnExit);
  connect(&m_fullViewButton, &QPushButton::clicked, this, &CQuorvantrixDlg::OnFullView);
  connect(&m_legendButton, &QPushButton::clicked, this, &CQuorvantrixDlg::OnToggleLegend);
  connect(&m_undoZoomButton, &QPushButton::clicked, this, &CQuorvantrixDlg::OnUndoZoom);
  connect(&m_trackingButton, &QPushButton::clicked, this, &CQuorvantrixDlg::OnToggleTracking);
  connect(&m_printButton, &QPushButton::clicked, this, &CQuorvantrixDlg::OnPrintCharts);
}

bool CQuorvantrixDlg::MakeDeviceImages() {
  const ProgressLook look{CSplashScreenEx::kFadeIn | CSplashScreenEx::kFadeOut | CSplashScreenEx::kShadow |
                              CSplashScreenEx::kCenterScreen,
                          kStartBitmap, kStartTransparent, kTextLeft, kTextTop, kTextRight, kTextBottom};
  return CreateDeviceImages(m_device.m_intern, &OpenProgress(look));
}

CSplashScreenEx& CQuorvantrixDlg::OpenProgress(const ProgressLook& look) {
  CloseProgress();
  m_progress = std::make_unique<CSplashScreenEx>(this, look.style);
  m_progress->SetBitmap(look.bitmap, look.transparent);
  m_progress->SetTextFont(QStringLiteral("Arial"), kProgressPointTenths, false, false, false);
  m_progress->SetTextRect(look.textLeft, look.textTop, look.textRight, look.textBottom);
  m_progress->SetTextColor(Qt::black);
  m_progress->SetTextFormat(Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignVCenter);
  m_progress->Show();
  return *m_progress;
}

void CQuorvantrixDlg::CloseProgress() {
  if (!m_progress) return;
  m_progress->Hide();
  m_progress.reset();
}

void CQuorvantrixDlg::HandPagesTheirObjects() {
  m_settingsPage.SetDevice(&m_device);
  // A new measurement folder: the saved list shows what it holds.
  m_settingsPage.SetMeasFolderChanged([this] { m_measPage.FillSavedList(); });
  m_gwsPage.SetDevice(&m_device);
  m_reportPage.SetDevice(&m_device);
  m_reportPage.SetMeasurement(&m_measurement);
  // The report's chart picture is the main chart as the user left it: zoom, hidden curves, scales.
  m_reportPage.SetMainChart(&m_chart);
  m_measPage.SetDevice(&m_device);
  m_measPage.SetMeasurement(&m_measurement);
  m_measPage.SetMainChart(&m_chart);
}

void CQuorvantrixDlg::SetUpTabs() {
  const QList<QPixmap> images = platform::MaskedImageList(kTabImagesBitmap, kTabImageWidth, kGreen);
  const auto image = [&images](int index) { return index < images.size() ? QIcon(images[index]) : QIcon(); };
  m_tabs.setIconSize(QSize(kTabImageWidth, kTabImageWidth));
  m_tabs.addTab(&m_measPage, image(0), UIText(TextId::Measurements));
  m_tabs.addTab(&m_reportPage, image(3), UIText(TextId::Report));
  m_tabs.addTab(&m_gwsPage, image(1), UIText(TextId::Limits));
  m_tabs.addTab(&m_settingsPage, image(2), UIText(TextId::Settings));
}

// The layout takes the size the window has now, not the event's: a maximise that the window
// manager applies just after the window is shown can reach the dialog as a resize event that
// still carries the size from before.
void CQuorvantrixDlg::resizeEvent(QResizeEvent* event) {
  if (!ControlsExist()) {
    QDialog::resizeEvent(event);
    return;
  }
  OnSize(width(), height());
  QDialog::resizeEvent(event);
  m_chart.update();
}

void CQuorvantrixDlg::OnSize(int cx, int cy) {
  const auto sizeOf = [](const QWidget& control) { return ControlSize{control.width(), control.height()}; };
  const MainDialogLayout layout = LayOutMainDialog(
      cx, cy, {sizeOf(m_tabs), sizeOf(m_readSettingsButton), sizeOf(m_writeSettingsButton), sizeOf(m_exitButton)});
  const auto place = [](QWidget& control, const platform::PixelRect& r) { control.setGeometry(r.x, r.y, r.width, r.height); };
  place(m_tabs, layout.tabs);
  place(m_chart, layout.chart);
  place(m_exitButton, layout.exit);
  place(m_readSettingsButton, layout.readSettings);
  place(m_writeSettingsButton, layout.writeSettings);
  place(m_firmwareButton, layout.firmwareUpdate);
  const std::array<CButtonST*, 5> chartButtons = ChartButtonsLeftToRight();
  for (std::size_t i = 0; i < layout.chartButtons.size(); ++i) place(*chartButtons[i], layout.chartButtons[i]);
}

void CQuorvantrixDlg::OnChangeActiveTab(int index) {
  switch (index) {
    case kMeasTab:
      if (m_measPage.HasMeasurement()) m_measPage.UpdateSelectedEntry();
      break;
    case kReportTab: m_reportPage.ShowResults(m_measurement.m_results.m_valid); break;
    case kGWSTab: m_gwsPage.EnablePage(m_device.m_settingsRead); break;
    case kSettingsTab: m_settingsPage.EnablePage(m_device.m_settingsRead); break;
    default: break;
  }
}

void CQuorvantrixDlg::OnTimer() {
  m_tabs.update();
  if (m_measPage.HasMeasurement()) m_measPage.UpdateSelectedEntry();
  m_measPage.update();
}

void CQuorvantrixDlg::OnFullView() { m_chart.FullView(); }

void CQuorvantrixDlg::OnToggleLegend() {
  if (m_chart.m_pLegend && m_chart.m_pLegend->isVisible()) {
    m_chart.CloseDataWnd(m_chart.m_pLegend);
  } else {
    m_chart.ShowLegend();
  }
}

void CQuorvantrixDlg::OnUndoZoom() { m_chart.UndoZoom(); }

void CQuorvantrixDlg::OnToggleTracking() { m_chart.ToggleTracking(); }

void CQuorvantrixDlg::OnPrintCharts() {
  m_chart.PrintCharts();
  m_chart.update();
}

bool CQuorvantrixDlg::AskExitQuestions() {
  if (m_measurement.m_modified) {
    switch (platform::MessageBox(g_UIText[TextId::SaveOpenMeasurement], g_UIText[TextId::CaptionQuestion],
                                 platform::PromptIcon::Question, platform::PromptButtons::YesNoCancel)) {
      case platform::PromptAnswer::Cancel: return false;
      case platform::PromptAnswer::Yes:
        // The user's edits are not dropped silently: the dialog stays open for another try.
        if (!m_measurement.Save()) {
          platform::MessageBox(g_UIText[TextId::MeasurementNotSaved], g_UIText[TextId::CaptionError], platform::PromptIcon::Error);
          return false;
        }
        break;
      default: break;
    }
  }
  if (m_device.m_settingsChanged || m_device.m_markedForDeletion) {
    switch (platform::MessageBox(g_UIText[TextId::SaveSettingsOnRecorder], g_UIText[TextId::CaptionQuestion],
                                 platform::PromptIcon::Question, platform::PromptButtons::YesNoCancel)) {
      case platform::PromptAnswer::Cancel: return false;
      // Unwritten settings and deletion marks stay with the open dialog when the write fails.
      case platform::PromptAnswer::Yes: return OnWriteSettings();
      default: break;
    }
  }
  return true;
}

void CQuorvantrixDlg::OnExit() {
  if (AskExitQuestions()) done(QDialog::Accepted);
}

// Enter belongs to the control that has the focus: a list opens its entry, an edit keeps its
// text, a button is pressed. A default button would take Enter from a list or an edit, and Qt
// makes every button that ever had the focus the default of a dialog that has none; so no button
// of the window takes part in that, and Enter presses the focused button here.
void CQuorvantrixDlg::LeaveEnterToTheFocus() {
  for (QPushButton* button : findChildren<QPushButton*>()) {
    if (button->window() == this) button->setAutoDefault(false);
  }
}

void CQuorvantrixDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
    QDialog::keyPressEvent(event);
    return;
  }
  if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button != nullptr && button->isEnabled()) button->click();
}

void CQuorvantrixDlg::reject() {
  if (AskExitQuestions()) QDialog::reject();
}

void CQuorvantrixDlg::closeEvent(QCloseEvent* event) {
  if (!AskExitQuestions()) {
    event->ignore();
    return;
  }
  // The dialog's own close handling ends it through reject(), which asks again about whatever
  // is still pending.
  QDialog::closeEvent(event);
}

// The settings page on dialog template 206: the recorder's language and units edit the recorder
// object's parameter copy; the report options, logo and measurement folder go to the profile.
#include "app/pages/DlgQVSettings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/ProfileKeys.h"
#include "app/pages/BitmapPickerCombo.h"
#include "app/pages/PageTemplate.h"
#include "base/AtomicFile.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/DialogUnits.h"
#include "platform/Dialogs.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"
#include "recorder/QVDevice.h"

namespace {

constexpr char16_t kFolderNotFound[] =
    u"Der Ordner %1 ist unter diesem Namen nicht zu finden und wird nicht als Messungsordner verwendet.\nEnthält sein "
    u"Name nicht lesbare Zeichen, wählen Sie bitte einen anderen Ordner.";

using qv::TextId;

// A control's place in the template, in dialog units.
struct Rect {
  int x, y, width, height;
};

struct UnitButton {
  int id;
  TextId text;
};

// One radio group: the parameter copy's selection it edits, its row and its buttons, the
// button at index k standing for selection k.
struct UnitRow {
  std::uint8_t CTMLItemParameters::*selection;
  int labelId;
  TextId label;
  int y;
  std::span<const UnitButton> buttons;
};

constexpr UnitButton kAccelerationButtons[] = {{1034, TextId::UnitMetresPerSecond2},
                                               {1039, TextId::UnitMilliG},
                                               {1040, TextId::UnitG},
                                               {1041, TextId::UnitGal},
                                               {1042, TextId::UnitFeetPerSecond2}};
constexpr UnitButton kVelocityButtons[] = {{1043, TextId::UnitMetresPerSecond}, {1044, TextId::UnitFeetPerSecond}};
constexpr UnitButton kJerkButtons[] = {{1045, TextId::UnitMetresPerSecond3}, {1046, TextId::UnitFeetPerSecond3}};

// In the order of CDlgQVSettings::UnitGroup.
constexpr UnitRow kUnitRows[] = {
    {&CTMLItemParameters::m_accelerationUnit, 1031, TextId::Acceleration, 67, kAccelerationButtons},
    {&CTMLItemParameters::m_velocityUnit, 1032, TextId::Velocity, 83, kVelocityButtons},
    {&CTMLItemParameters::m_jerkUnit, 1033, TextId::Jerk, 99, kJerkButtons},
};
constexpr int kUnitLabelX = 15;
constexpr int kUnitLabelWidth = 67;
constexpr int kUnitButtonX = 85;
constexpr int kUnitButtonStep = 26;
constexpr int kUnitButtonWidth = 25;
constexpr int kUnitButtonHeight = 8;
constexpr int kLabelHeight = 11;
// The inner right edge of the units' group box 1030 (7 + 210), less a margin.
constexpr int kUnitRowRight = 214;

constexpr Rect kLanguageCombo{11, 17, 204, 150};
// The recorder's language list has this many entries; the entries beyond it show this image.
constexpr int kLanguageListEntries = CTMLItemParameters::kLanguageEntries;
constexpr int kOtherLanguageImage = 21;

QString UIText(TextId id) { return platform::ToQString(g_UIText[id]); }

template <class Control>
Control* Place(QWidget& page, int id, const Rect& rect) {
  auto* control = new Control(&page);
  PlaceControl(*control, id, platform::DialogUnits::OfDialogFont(), rect.x, rect.y, rect.width, rect.height);
  return control;
}

template <class Control>
Control* PlaceWithText(QWidget& page, int id, const Rect& rect, const QString& text) {
  Control* control = Place<Control>(page, id, rect);
  control->setText(text);
  return control;
}

QGroupBox* PlaceGroupBox(QWidget& page, int id, const Rect& rect, TextId title) {
  QGroupBox* box = Place<QGroupBox>(page, id, rect);
  box->setTitle(UIText(title));
  return box;
}

// The recorder shows the names and limit-set tiles of its fifteen languages only.
bool IsRecorderLanguage(int index, const CQVInternStruct& intern) {
  return index >= 0 && index < qv::kRecorderLanguages && index < intern.m_languageCount;
}

// Shows the wait cursor while the page blocks on the recorder.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace

CDlgQVSettings::CDlgQVSettings(QWidget* parent) : QWidget(parent) {
  SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight);
  CreateControls();
  m_printLimits->setChecked(qv::ReadPrintLimits() != 0);
  ShowLogoName(qv::ReadLogoFileName());
  ShowMeasFolder();
  m_fit.Keep(*this);
}

// In the template's order, which is also the order of the keyboard focus.
void CDlgQVSettings::CreateControls() {
  PlaceGroupBox(*this, 1026, {7, 7, 210, 38}, TextId::ChooseLanguage);
  m_languages = Place<CBitmapPickerCombo>(*this, 1027, kLanguageCombo);
  m_languages->setEnabled(false);
  m_languages->setGeometry(LanguageComboPlace());
  connect(m_languages, &QComboBox::activated, this, &CDlgQVSettings::OnLanguageSelected);

  PlaceGroupBox(*this, 1030, {7, 51, 210, 66}, TextId::ChooseUnits);
  CreateUnitGroups();

  PlaceGroupBox(*this, 1028, {7, 123, 210, 46}, TextId::ReportOptions);
  m_printLimits = PlaceWithText<QCheckBox>(*this, 1069, {15, 137, 143, 11}, UIText(TextId::PrintLimits));
  connect(m_printLimits, &QCheckBox::clicked, this, &CDlgQVSettings::OnPrintLimits);
  PlaceWithText<QLabel>(*this, 1035, {15, 153, 67, 11}, UIText(TextId::ReportLogo));
  m_logoName = Place<QLabel>(*this, 1036, {85, 153, 67, 11});
  auto* chooseLogo = PlaceWithText<QPushButton>(*this, 1070, {158, 141, 56, 25}, UIText(TextId::ChooseLogo));
  connect(chooseLogo, &QPushButton::clicked, this, &CDlgQVSettings::OnChooseLogo);

  PlaceWithText<QLabel>(*this, 1037, {7, 174, 57, 11}, UIText(TextId::Nix));
  m_measFolder = Place<QLineEdit>(*this, 1075, {65, 174, 133, 11});
  m_measFolder->setEnabled(false);
  auto* chooseFolder = PlaceWithText<QPushButton>(*this, 1073, {200, 171, 17, 16}, QStringLiteral("..."));
  connect(chooseFolder, &QPushButton::clicked, this, &CDlgQVSettings::OnChooseMeasFolder);

  auto* calibrate = PlaceWithText<QPushButton>(*this, 1071, {7, 190, 210, 24}, UIText(TextId::CalibrateTouchscreen));
  connect(calibrate, &QPushButton::clicked, this, &CDlgQVSettings::OnCalibrateTouchscreen);
}

// Each row: its label, then its radio buttons, disabled until the settings were read. A click
// counts even on the button already checked.
void CDlgQVSettings::CreateUnitGroups() {
  std::vector<QLabel*> labels;
  for (int group = 0; group < kUnitGroups; ++group) {
    const UnitRow& row = kUnitRows[group];
    labels.push_back(
        PlaceWithText<QLabel>(*this, row.labelId, {kUnitLabelX, row.y, kUnitLabelWidth, kLabelHeight}, UIText(row.label)));
    m_units[group] = new QButtonGroup(this);
    for (int unit = 0; unit < static_cast<int>(row.buttons.size()); ++unit) {
      const Rect rect{kUnitButtonX + unit * kUnitButtonStep, row.y, kUnitButtonWidth, kUnitButtonHeight};
      auto* button = PlaceWithText<QRadioButton>(*this, row.buttons[unit].id, rect, UIText(row.buttons[unit].text));
      button->setEnabled(false);
      m_units[group]->addButton(button, unit);
    }
    connect(m_units[group], &QButtonGroup::idClicked, this,
            [this, group](int unit) { OnUnit(static_cast<UnitGroup>(group), unit); });
  }
  FitUnitColumns(labels);
}

// The template's columns are too narrow for a unit with its indicator in some styles and fonts
// ("m/s²" lost its "²"). A column is widened to its widest button, the columns after it move
// right to keep clear of it, and when the last would pass the group box's edge all move left,
// never over the labels' text; the rows stay aligned.
void CDlgQVSettings::FitUnitColumns(const std::vector<QLabel*>& labels) {
  const platform::DialogUnits units = platform::DialogUnits::OfDialogFont();
  std::vector<int> left;
  std::vector<int> width;
  for (const QButtonGroup* group : m_units) {
    for (QAbstractButton* button : group->buttons()) {
      const auto column = static_cast<std::size_t>(group->id(button));
      if (column >= left.size()) {
        left.resize(column + 1, 0);
        width.resize(column + 1, 0);
      }
      left[column] = button->x();
      width[column] = std::max({width[column], button->width(), button->sizeHint().width()});
    }
  }
  const int gap = units.ToPixelsX(kUnitButtonStep - kUnitButtonWidth);
  for (std::size_t column = 1; column < left.size(); ++column) {
    left[column] = std::max(left[column], left[column - 1] + width[column - 1] + gap);
  }
  int labelsEnd = 0;
  for (const QLabel* label : labels) {
    labelsEnd = std::max(labelsEnd, label->x() + label->fontMetrics().horizontalAdvance(label->text()));
  }
  const int overflow = left.back() + width.back() - units.ToPixelsX(kUnitRowRight);
  const int shift = std::clamp(overflow, 0, std::max(0, left.front() - labelsEnd - gap));
  for (const QButtonGroup* group : m_units) {
    for (QAbstractButton* button : group->buttons()) {
      const auto column = static_cast<std::size_t>(group->id(button));
      button->setGeometry(left[column] - shift, button->y(), width[column], button->height());
    }
  }
  // The labels end before the first column, so that no button lies on a label.
  for (QLabel* label : labels) label->resize(std::min(label->width(), left.front() - shift - gap - label->x()), label->height());
}

// The template's width; the height of the selection field the pictures give.
QRect CDlgQVSettings::LanguageComboPlace() const {
  const platform::PixelRect pixels = platform::DialogUnits::OfDialogFont().ToPixels(
      kLanguageCombo.x, kLanguageCombo.y, kLanguageCombo.width, kLanguageCombo.height);
  return {pixels.x, pixels.y, pixels.width, m_languages->sizeHint().height()};
}

void CDlgQVSettings::EnablePage(bool on) {
  m_languages->setEnabled(on);
  for (QButtonGroup* group : m_units) {
    for (QAbstractButton* button : group->buttons()) button->setEnabled(on);
  }
  if (m_device == nullptr) return;
  if (m_device->m_settingsRead) FillLanguageCombo();
  ShowUnits();
}

// One item per entry of the language list in use: the entry's language button as the
// recorder shows it in its own language.
void CDlgQVSettings::FillLanguageCombo() {
  CQVInternStruct& intern = m_device->m_intern;
  m_languages->clear();
  for (int entry = 0; entry < intern.m_languageCount; ++entry) {
    const std::size_t image = entry < kLanguageListEntries ? intern.m_languages[static_cast<std::size_t>(entry)][0]
                                                           : kOtherLanguageImage;
    const platform::Bitmap* picture =
        image < intern.m_images.size() ? GetImageBitmap(intern.m_images[image], intern.m_deviceLanguage, nullptr) : nullptr;
    m_languages->InsertBitmapItem(-1, picture);
  }
  const int language = intern.m_deviceLanguage;
  m_languages->setCurrentIndex(language < m_languages->count() ? language : -1);
  // The pictures may want another height; the page may be shown lower than its template.
  m_fit.Place(*m_languages, LanguageComboPlace());
}

// A selection outside a group's buttons checks none of them.
void CDlgQVSettings::ShowUnits() {
  const CQVInternStruct& intern = m_device->m_intern;
  for (int group = 0; group < kUnitGroups; ++group) {
    QButtonGroup* buttons = m_units[group];
    if (QAbstractButton* button = buttons->button(intern.*kUnitRows[group].selection)) {
      button->setChecked(true);
    } else if (QAbstractButton* checked = buttons->checkedButton()) {
      buttons->setExclusive(false);
      checked->setChecked(false);
      buttons->setExclusive(true);
    }
  }
}

void CDlgQVSettings::ShowLogoName(std::u16string_view fileName) {
  const QString name = fileName.empty() ? UIText(TextId::StandardLogo) : platform::ToQString(fileName);
  m_logoName->setToolTip(fileName.empty() ? QString() : name);
  m_logoName->setText(QFontMetrics(m_logoName->font()).elidedText(name, Qt::ElideMiddle, m_logoName->width()));
}

// The edit is disabled and cannot be scrolled: it shows the folder's end, the tooltip all of it.
void CDlgQVSettings::ShowMeasFolder() {
  const QString folder = platform::PathToQString(g_MeasFolder);
  m_measFolder->setText(folder);
  m_measFolder->setToolTip(folder);
}

void CDlgQVSettings::OnUnit(UnitGroup group, int unit) {
  if (m_device == nullptr) return;
  m_device->m_intern.*kUnitRows[group].selection = static_cast<std::uint8_t>(unit);
  m_device->m_intern.ComputeThresholds(false);
  m_device->m_settingsChanged = true;
}

// A choice the recorder has no names and tiles for keeps the language in effect; choosing
// that language again changes nothing, so the recorder is not restarted for it.
void CDlgQVSettings::OnLanguageSelected(int index) {
  if (m_device == nullptr || index < 0) return;
  CQVInternStruct& intern = m_device->m_intern;
  if (!IsRecorderLanguage(index, intern)) {
    const int language = intern.m_deviceLanguage;
    m_languages->setCurrentIndex(language < m_languages->count() ? language : -1);
    return;
  }
  if (index == intern.m_deviceLanguage) return;
  intern.m_deviceLanguage = static_cast<std::uint8_t>(index);
  intern.ComputeThresholds(false);
  m_device->m_settingsChanged = true;
  m_device->m_restartNeeded = true;
}

void CDlgQVSettings::OnPrintLimits(bool checked) { qv::WritePrintLimits(checked ? 1 : 0); }

// The logo is copied into the data root, where the report finds it by its file name. The file
// already lying there is taken as it is, never copied onto itself.
void CDlgQVSettings::OnChooseLogo() {
  platform::FileDialogRequest request;
  request.title = g_UIText[TextId::ChooseLogo];
  request.filters = {{std::u16string(g_UIText[TextId::AllFileTypes]), u"*.*"},
                     {u"BMP", u"*.bmp"},
                     {u"JPG", u"*.jpg"},
                     {u"GIF", u"*.gif"},
                     {u"JPEG", u"*.jpeg"}};
  const std::optional<std::filesystem::path> chosen = platform::OpenFileDialog(request);
  if (!chosen) return;
  const std::u16string name = qv::LogoFileNameOf(qv::PathToUtf16(*chosen));
  if (name.empty()) return;
  const std::filesystem::path target = g_DataRoot / qv::PathFromUtf16(name);
  std::error_code error;
  const bool inDataRoot = std::filesystem::equivalent(*chosen, target, error) && !error;
  if (!inDataRoot && !qv::CopyFileAtomic(*chosen, target)) return;
  qv::WriteLogoFileName(name);
  ShowLogoName(qv::ReadLogoFileName());
}

void CDlgQVSettings::OnCalibrateTouchscreen() {
  if (m_device == nullptr) return;
  bool calibrated = false;
  {
    const WaitCursor wait;
    calibrated = m_device->CalibrateTouchscreen();
  }
  if (calibrated) {
    platform::MessageBox(g_UIText[TextId::CalibrationSucceeded], g_UIText[TextId::CaptionNote],
                         platform::PromptIcon::Information);
  } else {
    platform::MessageBox(g_UIText[TextId::CalibrationFailed], g_UIText[TextId::CaptionError], platform::PromptIcon::Error);
  }
}

// The new folder holds the measurements the measurements page transfers, opens and deletes
// from now on, so its list is refilled at once rather than at the next start.
void CDlgQVSettings::OnChooseMeasFolder() {
  std::optional<std::filesystem::path> chosen = platform::ChooseFolderDialog({}, g_MeasFolder);
  // The folder dialog gives names as Qt decoded them: a folder whose name is not UTF-8 comes
  // back under a name that does not exist, which would open an empty store at the next start.
  std::error_code error;
  if (chosen && !std::filesystem::is_directory(*chosen, error)) {
    platform::MessageBox(qv::Replaced(kFolderNotFound, u"%1", qv::PathToUtf16(*chosen)), g_UIText[TextId::CaptionError],
                         platform::PromptIcon::Error);
    chosen.reset();
  }
  if (chosen) {
    g_MeasFolder = *chosen;
    qv::WriteMeasFolder(*chosen);
  }
  ShowMeasFolder();
  if (chosen && m_measFolderChanged) m_measFolderChanged();
}

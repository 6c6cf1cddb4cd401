// The report page: controls of template 210, refreshed from the open measurement each time the
// tab is shown; the lift edits write into the measurement as the user types.
#include "app/pages/DlgQVReport.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "app/pages/PageTemplate.h"
#include "app/report/ReportProjectFile.h"
#include "base/UITextTable.h"
#include "measdata/TMLFile.h"
#include "platform/ButtonST.h"
#include "platform/DialogUnits.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"
#include "platform/ResourcePixmaps.h"

namespace {

using qv::TextId;

enum class Kind { Group, Label, Value, Unit, Icon, Edit, Comment, Button, ImageButton };

struct ControlTemplate {
  int id;
  Kind kind;
  int x, y, width, height;
};

// The figures' labels reach to their values, 18 units more than the template gives them: the
// longest, "Geschwindigkeit bei Schleichfahrt", then keeps to one line and stays clear of the
// next row. The last one ends where the vibration button begins, a unit above the template's.
constexpr int kFigureLabelWidth = 123;

// Template 210 in its order, which is also the order in which controls lie on one another.
constexpr ControlTemplate kControls[] = {
    {1055, Kind::Group, 7, 7, 210, 345},
    {1014, Kind::Label, 16, 22, 61, 9},     {1015, Kind::Edit, 83, 19, 127, 12},
    {1038, Kind::Label, 16, 37, 61, 9},     {1037, Kind::Edit, 83, 34, 127, 12},
    {1040, Kind::Label, 16, 52, 61, 9},     {1039, Kind::Edit, 83, 49, 127, 12},
    {1042, Kind::Label, 16, 67, 61, 9},     {1041, Kind::Edit, 83, 64, 32, 12},   {1049, Kind::Edit, 119, 64, 91, 12},
    {1043, Kind::Label, 16, 78, 119, 10},   {1048, Kind::Comment, 14, 89, 196, 42},
    {1065, Kind::Group, 11, 135, 202, 184},
    {1056, Kind::Icon, 14, 145, 14, 15},    {1016, Kind::Label, 29, 148, kFigureLabelWidth, 16},
    {1019, Kind::Value, 153, 148, 32, 11},  {1021, Kind::Unit, 189, 148, 20, 11},
    {1032, Kind::Label, 29, 164, kFigureLabelWidth, 16},  {1036, Kind::Value, 153, 164, 32, 11}, {1033, Kind::Unit, 189, 164, 20, 11},
    {1057, Kind::Icon, 14, 177, 14, 15},    {1017, Kind::Label, 29, 180, kFigureLabelWidth, 16},
    {1020, Kind::Value, 153, 180, 32, 11},  {1022, Kind::Unit, 189, 180, 20, 11},
    {1058, Kind::Icon, 14, 193, 14, 15},    {1044, Kind::Label, 29, 196, kFigureLabelWidth, 16},
    {1023, Kind::Value, 153, 196, 32, 11},  {1047, Kind::Unit, 189, 196, 20, 11},
    {1059, Kind::Icon, 14, 209, 14, 15},    {1045, Kind::Label, 29, 212, kFigureLabelWidth, 16},
    {1024, Kind::Value, 153, 212, 32, 11},  {1051, Kind::Unit, 189, 212, 20, 11},
    {1060, Kind::Icon, 14, 225, 14, 15},    {1046, Kind::Label, 29, 228, kFigureLabelWidth, 16},
    {1025, Kind::Value, 153, 228, 32, 11},  {1052, Kind::Unit, 189, 228, 20, 11},
    {1061, Kind::Icon, 14, 241, 14, 15},    {1018, Kind::Label, 29, 244, kFigureLabelWidth, 16},
    {1026, Kind::Value, 153, 244, 32, 11},  {1034, Kind::Unit, 189, 244, 20, 11},
    {1062, Kind::Icon, 14, 257, 14, 15},    {1031, Kind::Label, 29, 260, kFigureLabelWidth, 16},
    {1027, Kind::Value, 153, 260, 32, 11},  {1035, Kind::Unit, 189, 260, 20, 11},
    {1028, Kind::Label, 29, 276, kFigureLabelWidth, 15},  {1030, Kind::Value, 153, 276, 32, 11}, {1029, Kind::Unit, 189, 276, 20, 11},
    {1076, Kind::Button, 18, 291, 188, 17},
    {1064, Kind::ImageButton, 11, 322, 97, 28},
    {1066, Kind::ImageButton, 116, 322, 97, 28},
};

// The texts the page gives its controls when it is made.
constexpr std::pair<int, TextId> kControlTexts[] = {
    {1055, TextId::NoMeasurementSelected}, {1014, TextId::Name},
    {1038, TextId::FactoryNumber},         {1040, TextId::Street},
    {1042, TextId::PostcodeTown},          {1043, TextId::Comment},
    {1016, TextId::RatedVelocity},         {1032, TextId::ConstantVelocityDuration},
    {1017, TextId::CreepVelocity},         {1044, TextId::CreepDuration},
    {1045, TextId::JerkAtStart},           {1046, TextId::JerkAtStop},
    {1018, TextId::StartAcceleration},     {1031, TextId::StopDeceleration},
    {1028, TextId::RideDuration},          {1076, TextId::VibrationResults},
    {1064, TextId::SaveChanges},           {1066, TextId::CreateReport},
};

// Where each of the ride's figures stands: value, unit and limit icon (0: none).
struct FigureRow {
  int value;
  int unit;
  int icon;
};
constexpr std::array<FigureRow, kRideFigureCount> kFigureRows{{
    {1019, 1021, 1056}, {1036, 1033, 0}, {1020, 1022, 1057}, {1023, 1047, 1058}, {1024, 1051, 1059},
    {1025, 1052, 1060}, {1026, 1034, 1061}, {1027, 1035, 1062}, {1030, 1029, 0},
}};

// The lift record's texts, each limited to its field in the record.
struct LiftEdit {
  int id;
  int maxLength;
  std::u16string (CTMLItemLiftInfo::*get)() const;
  void (CTMLItemLiftInfo::*set)(std::u16string_view);
};
constexpr LiftEdit kLiftEdits[] = {
    {1037, 15, &CTMLItemLiftInfo::GetFactoryNumber, &CTMLItemLiftInfo::SetFactoryNumber},
    {1039, 255, &CTMLItemLiftInfo::GetStreet, &CTMLItemLiftInfo::SetStreet},
    {1041, 9, &CTMLItemLiftInfo::GetPostCode, &CTMLItemLiftInfo::SetPostCode},
    {1049, 255, &CTMLItemLiftInfo::GetTown, &CTMLItemLiftInfo::SetTown},
};

constexpr int kTitleBox = 1055;
constexpr int kLimitSetBox = 1065;
constexpr int kIdEdit = 1015;
constexpr int kIdLength = 32;
constexpr int kCommentEdit = 1048;
constexpr std::size_t kCommentLength = 1023;  // with its line breaks as CR LF, as the record keeps them
constexpr int kVibrationButton = 1076;
constexpr int kSaveButton = 1064;
constexpr int kReportButton = 1066;
constexpr std::array<int, 6> kEdits{1015, 1037, 1039, 1041, 1048, 1049};
constexpr int kOkIcon = 268;
constexpr int kNokIcon = 269;
constexpr int kSaveBitmap = 263;
constexpr int kReportBitmap = 266;

// A group box's title shows '&' as it is, not as a mnemonic.
QString TitleText(std::u16string_view text) { return platform::ToQString(text).replace(QLatin1Char('&'), QLatin1String("&&")); }

QLabel* NewStatic(QWidget* parent, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment);
  return label;
}

// A text longer than the edit's limit (an ID from a file) is shown whole; only typing keeps to it.
void ShowInEdit(QLineEdit& edit, std::u16string_view text, int maxLength) {
  edit.setMaxLength(std::max(maxLength, static_cast<int>(text.size())));
  edit.setText(platform::ToQString(text));
}

// Whether the bytes of a measurement file hold the ID and the lift texts that `measurement`
// holds in the records the page lets the user edit.
bool BytesHoldEditedTexts(std::span<const std::uint8_t> bytes, const CTMLFile& measurement) {
  CTMLFile saved;
  if (!saved.ParseRecords(bytes, kLoadIndex | kLoadSiblings | kLoadLiftInfo)) return false;
  if (measurement.m_index.m_valid && saved.m_index.m_extendedID != measurement.m_index.m_extendedID) return false;
  if (!measurement.m_liftInfo.m_valid) return true;
  const CTMLItemLiftInfo& kept = saved.m_liftInfo;
  const CTMLItemLiftInfo& typed = measurement.m_liftInfo;
  return kept.m_valid && std::all_of(std::begin(kLiftEdits), std::end(kLiftEdits), [&](const LiftEdit& edit) {
           return (kept.*edit.get)() == (typed.*edit.get)();
         }) && kept.GetComment() == typed.GetComment();
}

// The comment edit separates lines by LF; the record keeps them as CR LF.
std::u16string WithCrLf(const QString& text) {
  QString converted = text;
  return converted.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdU16String();
}

}  // namespace

CDlgQVReport::CDlgQVReport(QWidget* parent)
    : QWidget(parent), m_okIcon(platform::BackgroundMaskedBitmap(kOkIcon, Qt::white)), m_nokIcon(platform::BackgroundMaskedBitmap(kNokIcon, Qt::white)), m_report(this), m_vibration(this) {
  SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight);
  CreateControls();
  SetControlTexts();
  ShowResults(false);  // nothing to edit, save or report before the main dialog shows a measurement
  m_fit.Keep(*this);
}

void CDlgQVReport::CreateControls() {
  const platform::DialogUnits units = platform::DialogUnits::OfDialogFont();
  for (const ControlTemplate& c : kControls) {
    QWidget* control = nullptr;
    switch (c.kind) {
      case Kind::Group:
        control = new QGroupBox(this);
        break;
      case Kind::Label:
        control = NewStatic(this, Qt::AlignLeft | Qt::AlignTop);
        static_cast<QLabel*>(control)->setWordWrap(true);
        break;
      case Kind::Value:
        control = NewStatic(this, Qt::AlignRight | Qt::AlignTop);
        break;
      case Kind::Unit:
        control = NewStatic(this, Qt::AlignLeft | Qt::AlignTop);
        break;
      case Kind::Icon:
        control = NewStatic(this, Qt::AlignCenter);
        control->hide();
        break;
      case Kind::Edit:
        control = new QLineEdit(this);
        break;
      case Kind::Comment:
        control = new QPlainTextEdit(this);
        break;
      case Kind::Button:
        control = new QPushButton(this);
        break;
      case Kind::ImageButton:
        control = new CButtonST(this);
        break;
    }
    PlaceControl(*control, c.id, units, c.x, c.y, c.width, c.height);
    m_controls.emplace(c.id, control);
  }
  m_title = static_cast<QGroupBox*>(m_controls.at(kTitleBox));
  m_limitSet = static_cast<QGroupBox*>(m_controls.at(kLimitSetBox));
  m_comment = static_cast<QPlainTextEdit*>(m_controls.at(kCommentEdit));

  Edit(kIdEdit)->setMaxLength(kIdLength);
  connect(Edit(kIdEdit), &QLineEdit::textChanged, this, [this] { OnChangeID(); });
  for (const LiftEdit& lift : kLiftEdits) {
    Edit(lift.id)->setMaxLength(lift.maxLength);
    connect(Edit(lift.id), &QLineEdit::textChanged, this, [this, id = lift.id] { OnChangeLiftText(id); });
  }
  connect(m_comment, &QPlainTextEdit::textChanged, this, [this] { OnChangeComment(); });
  connect(static_cast<QPushButton*>(m_controls.at(kSaveButton)), &QPushButton::clicked, this, [this] { OnSave(); });
  connect(static_cast<QPushButton*>(m_controls.at(kReportButton)), &QPushButton::clicked, this, [this] { OnReport(); });
  connect(static_cast<QPushButton*>(m_controls.at(kVibrationButton)), &QPushButton::clicked, this, [this] { OnVibration(); });
}

void CDlgQVReport::SetControlTexts() {
  for (const auto& [id, text] : kControlTexts) {
    QWidget* control = m_controls.at(id);
    if (auto* box = qobject_cast<QGroupBox*>(control)) {
      box->setTitle(TitleText(g_UIText[text]));
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
      button->setText(platform::ToQString(g_UIText[text]));
    } else {
      static_cast<QLabel*>(control)->setText(platform::ToQString(g_UIText[text]));
    }
  }
  for (const FigureRow& row : kFigureRows) Label(row.unit)->clear();
  auto* save = static_cast<CButtonST*>(m_controls.at(kSaveButton));
  save->SetBitmaps(kSaveBitmap, Qt::white);
  save->setToolTip(platform::ToQString(g_UIText[TextId::SaveChanges]));
  auto* report = static_cast<CButtonST*>(m_controls.at(kReportButton));
  report->SetBitmaps(kReportBitmap, Qt::red);
  report->setToolTip(platform::ToQString(g_UIText[TextId::CreateReport]));
}

void CDlgQVReport::ShowResults(bool enable) {
  const bool figures = enable && m_measurement != nullptr && HasTrueFigures(*m_measurement);
  m_controls.at(kSaveButton)->setEnabled(figures);
  m_controls.at(kReportButton)->setEnabled(figures);
  // Without a ride's figures the vibration dialog would show nothing.
  m_controls.at(kVibrationButton)->setEnabled(figures);
  ShowLiftData();
  // An edit is offered only when its record is one that a save writes.
  Edit(kIdEdit)->setEnabled(figures && IdStorable());
  for (const LiftEdit& edit : kLiftEdits) Edit(edit.id)->setEnabled(figures && LiftDataStorable());
  m_comment->setEnabled(figures && LiftDataStorable());
  ShowFigures();
}

bool CDlgQVReport::IdStorable() const { return m_measurement != nullptr && m_measurement->m_index.m_valid; }

bool CDlgQVReport::LiftDataStorable() const { return m_measurement != nullptr && m_measurement->m_liftInfo.m_valid; }

// The page's own filling of the edits raises no change: what it shows is what the records hold.
// An edit whose record is not valid shows nothing rather than another measurement's text.
void CDlgQVReport::ShowLiftData() {
  std::vector<QSignalBlocker> blockers;
  blockers.reserve(kEdits.size());
  for (const int id : kEdits) blockers.emplace_back(m_controls.at(id));
  if (IdStorable()) {
    m_title->setTitle(TitleText(m_measurement->GetTitle()));
    ShowInEdit(*Edit(kIdEdit), m_measurement->m_index.GetID(), kIdLength);
  } else {
    m_title->setTitle(TitleText(g_UIText[TextId::NoMeasurementSelected]));
    Edit(kIdEdit)->clear();
  }
  if (LiftDataStorable()) {
    const CTMLItemLiftInfo& lift = m_measurement->m_liftInfo;
    for (const LiftEdit& edit : kLiftEdits) ShowInEdit(*Edit(edit.id), (lift.*edit.get)(), edit.maxLength);
    m_comment->setPlainText(platform::ToQString(lift.GetComment()));
  } else {
    for (const LiftEdit& edit : kLiftEdits) Edit(edit.id)->clear();
    m_comment->clear();
  }
  m_commentShown = m_comment->toPlainText();
}

// Units need the parameter block, figures the results as well; whatever cannot be shown is
// emptied, so that the page never shows the figures of the measurement shown before.
void CDlgQVReport::ShowFigures() {
  if (m_measurement == nullptr || !m_measurement->m_parameters.m_valid) {
    ClearFigures();
    for (const FigureRow& row : kFigureRows) Label(row.unit)->clear();
    return;
  }
  const FigureTexts figures = ComputeFigureTexts(*m_measurement);
  for (std::size_t k = 0; k < kFigureRows.size(); ++k) Label(kFigureRows[k].unit)->setText(platform::ToQString(figures.figures[k].unit));
  if (!m_measurement->m_results.m_valid) {
    ClearFigures();
    return;
  }
  for (std::size_t k = 0; k < kFigureRows.size(); ++k) {
    Label(kFigureRows[k].value)->setText(platform::ToQString(figures.figures[k].text));
    if (kFigureRows[k].icon != 0) ShowLimitIcon(kFigureRows[k].icon, figures.figures[k].check);
  }
  m_vibration.SetValueTexts(figures.vibration);
  m_vibration.SetUnit(figures.accelerationUnit);
  m_limitSet->setTitle(TitleText(figures.limitSetName));
}

void CDlgQVReport::ClearFigures() {
  for (const FigureRow& row : kFigureRows) {
    Label(row.value)->clear();
    if (row.icon != 0) ShowLimitIcon(row.icon, LimitCheck::NotChecked);
  }
  m_vibration.SetValueTexts({});
  m_vibration.SetUnit({});
  m_limitSet->setTitle(QString());
}

void CDlgQVReport::ShowLimitIcon(int iconId, LimitCheck check) {
  QLabel* icon = Label(iconId);
  if (check == LimitCheck::NotChecked) {
    icon->hide();
    return;
  }
  icon->setPixmap(check == LimitCheck::Kept ? m_okIcon : m_nokIcon);
  icon->show();
}

void CDlgQVReport::OnChangeID() {
  if (m_measurement == nullptr) return;
  const std::u16string text = Edit(kIdEdit)->text().toStdU16String();
  if (text == m_measurement->m_index.GetID()) return;
  m_measurement->m_index.SetExtendedID(text);
  m_measurement->m_modified = true;
  m_title->setTitle(TitleText(m_measurement->GetTitle()));
}

void CDlgQVReport::OnChangeLiftText(int editId) {
  if (m_measurement == nullptr) return;
  const auto edit = std::find_if(std::begin(kLiftEdits), std::end(kLiftEdits), [editId](const LiftEdit& e) { return e.id == editId; });
  CTMLItemLiftInfo& lift = m_measurement->m_liftInfo;
  const std::u16string text = Edit(editId)->text().toStdU16String();
  if (text == (lift.*edit->get)()) return;
  (lift.*edit->set)(text);
  m_measurement->m_modified = true;
}

void CDlgQVReport::OnChangeComment() {
  if (m_measurement == nullptr) return;
  const QString shown = m_comment->toPlainText();
  const std::u16string text = WithCrLf(shown);
  if (text.size() > kCommentLength) {
    // Refused as the record could not keep it; the cursor stays where the typing was.
    const int position = m_comment->textCursor().position() - static_cast<int>(shown.size() - m_commentShown.size());
    const QSignalBlocker blocker(m_comment);
    m_comment->setPlainText(m_commentShown);
    QTextCursor cursor = m_comment->textCursor();
    cursor.setPosition(std::clamp(position, 0, static_cast<int>(m_commentShown.size())));
    m_comment->setTextCursor(cursor);
    return;
  }
  m_commentShown = shown;
  CTMLItemLiftInfo& lift = m_measurement->m_liftInfo;
  if (text == lift.GetComment()) return;
  lift.SetComment(text);
  m_measurement->m_modified = true;
}

// The file is replaced only when its bytes, read again, hold every text the page let the user
// type: a save that would lose one leaves the old file whole and says it failed.
void CDlgQVReport::OnSave() {
  if (m_measurement == nullptr) return;
  const CTMLFile& typed = *m_measurement;
  if (m_measurement->Save({}, [&typed](std::span<const std::uint8_t> bytes) { return BytesHoldEditedTexts(bytes, typed); })) {
    platform::MessageBox(g_UIText[TextId::MeasurementSaved], g_UIText[TextId::CaptionNote], platform::PromptIcon::Information);
    return;
  }
  // What the file lacks is still only in memory: the exit question is to ask about it.
  m_measurement->m_modified = true;
  platform::MessageBox(g_UIText[TextId::MeasurementNotSaved], g_UIText[TextId::CaptionError], platform::PromptIcon::Error);
}

void CDlgQVReport::OnReport() {
  // The button follows the last refresh; the report itself never stands on a default unit table.
  if (m_measurement == nullptr || !HasTrueFigures(*m_measurement)) return;
  const ReportProjectFile project;
  m_report.RunReportJob(project.Path(), *m_measurement, m_mainChart);
}

void CDlgQVReport::OnVibration() { m_vibration.exec(); }

QLabel* CDlgQVReport::Label(int id) const { return static_cast<QLabel*>(m_controls.at(id)); }

QLineEdit* CDlgQVReport::Edit(int id) const { return static_cast<QLineEdit*>(m_controls.at(id)); }

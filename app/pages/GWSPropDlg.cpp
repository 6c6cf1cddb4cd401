// The limit-value set editor: its controls laid out by groups, the limits shown and read in the
// recorder's units, the delete question and the tile redrawn with the set's name.
#include "app/pages/GWSPropDlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "app/pages/EditGWS.h"
#include "app/pages/LimitText.h"
#include "app/pages/TilePixmap.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"
#include "recorder/DeviceImageCatalogue.h"

namespace {

using qv::TextId;

// One limit's row: its edit, the label before it and the unit label after it.
struct LimitRow {
  // Index of the limit in the set: it indexes m_edits and m_unitLabels and picks the enable bit 1
  // << k, and the eleven k values in kGroups cover 0 to 10 once each.
  int k;
  int editId;
  int labelId;
  TextId label;
  int unitId;
};

// Only the first rowCount entries of rows are used; the creep duration group fills one row, and
// every loop over rows stops at rowCount, so its value-initialised second row is never read.
struct LimitGroup {
  int id;
  TextId title;
  int rowCount;
  std::array<LimitRow, 2> rows;
};

// The left column holds the first three groups, the right column the others.
constexpr int kLeftColumnGroups = 3;
// The order here is the layout order: groups 0 to 2 stack in the left column, 3 to 5 in the right.
constexpr std::array<LimitGroup, 6> kGroups = {{
    {1016, TextId::RatedVelocity, 2, {{{10, 1020, 1019, TextId::AtLeast, 1021}, {9, 1023, 1022, TextId::AtMost, 1024}}}},
    {1017, TextId::CreepVelocity, 2, {{{2, 1026, 1025, TextId::AtLeast, 1027}, {1, 1029, 1028, TextId::AtMost, 1030}}}},
    {1044, TextId::CreepDuration, 1, {{{0, 1046, 1045, TextId::AtMost, 1047}}}},
    {1018, TextId::StartAcceleration, 2, {{{4, 1033, 1032, TextId::AtLeast, 1034}, {3, 1036, 1035, TextId::AtMost, 1037}}}},
    {1031, TextId::StopDeceleration, 2, {{{6, 1039, 1038, TextId::AtLeast, 1040}, {5, 1042, 1041, TextId::AtMost, 1043}}}},
    {1048, TextId::JerkLabel, 2, {{{7, 1050, 1049, TextId::AtStart, 1051}, {8, 1053, 1052, TextId::AtStop, 1054}}}},
}};

// Control ids, turned into object names such as "IDC_1011" by Named.
constexpr int kDeleteButton = 1011;
constexpr int kPreview = 1013;
constexpr int kNameLabel = 1014;
constexpr int kNameEdit = 1015;

// How the name is drawn into the tile: black, bold and left-aligned, 12 point Calibri.
constexpr int kNameLeft = 8;
constexpr int kNameTop = 1;
constexpr unsigned kNameStyle = 0x41;
constexpr int kNameTenthsOfPoint = 120;
constexpr std::uint32_t kNameColour = 0x000000;

// The limit edits are wide enough for the largest raw value in the finest unit.
constexpr int kEditCharacters = 12;

QString Text(TextId id) { return platform::ToQString(g_UIText[id]); }
// For example, Name(1020) gives "IDC_1020".
QString Name(int id) { return QString::fromStdString("IDC_" + qv::FormatInt(id)); }

template <typename Widget>
Widget* Named(Widget* widget, int id) {
  widget->setObjectName(Name(id));
  return widget;
}

// The group and row of limit k: the words that name it in a message.
std::u16string LimitName(int k) {
  // Linear search over the table; a k that no row holds gives an empty name.
  for (const LimitGroup& group : kGroups)
    for (int r = 0; r < group.rowCount; ++r)
      if (group.rows[static_cast<std::size_t>(r)].k == k)
        return std::u16string(g_UIText[group.title]) + u" – " + std::u16string(g_UIText[group.rows[static_cast<std::size_t>(r)].label]);
  return {};
}

// The largest value as the edit shows it, or cut to its decimals where the shown digits, typed,
// would be refused: the message offers only what is taken.
std::u16string LargestText(int k, const LimitUnits& units) {
  // If the largest value rounded to the unit's decimals would itself be refused, it is cut down
  // instead: with largest 2.996 and 2 decimals the shown text is "3.00"; if 3.00 does not fit the
  // raw field, floor(299.6) / 100 gives "2.99".
  const double largest = LargestShownLimit(k, units);
  const int decimals = units.UnitOfLimit(k).decimals;
  const std::u16string shown = FormatLimitText(largest, decimals, units.decimalComma);
  const std::optional<float> typed = ParseLimitText(shown);
  if (typed && FitsRawField(*typed, k, units)) return shown;
  const double step = std::pow(10.0, decimals);
  return FormatLimitText(std::floor(largest * step) / step, decimals, units.decimalComma);
}

}  // namespace

// Gives the object name "IDD_175".
CGWSPropDlg::CGWSPropDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(QString::fromStdString("IDD_" + qv::FormatInt(kTemplateId)));
  BuildControls();
}

void CGWSPropDlg::BuildControls() {
  auto* layout = new QVBoxLayout(this);
  m_preview = Named(new QLabel(this), kPreview);
  layout->addWidget(m_preview, 0, Qt::AlignHCenter);

  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(Named(new QLabel(Text(TextId::Name), this), kNameLabel));
  m_nameEdit = Named(new QLineEdit(this), kNameEdit);
  m_nameEdit->setMaxLength(static_cast<int>(GWSDEF::kMaxNameLength));
  nameRow->addWidget(m_nameEdit, 1);
  layout->addLayout(nameRow);
  connect(m_nameEdit, &QLineEdit::textChanged, this, &CGWSPropDlg::OnChangeName);

  auto* columns = new QHBoxLayout;
  std::array<QVBoxLayout*, 2> column = {new QVBoxLayout, new QVBoxLayout};
  // Room for twelve digit zeros in the dialog's font.
  const int editWidth = fontMetrics().horizontalAdvance(QString(kEditCharacters, QChar(u'0')));
  // Every label and unit column as wide as its widest text, so that the edits line up.
  int labelWidth = 0;
  for (const LimitGroup& group : kGroups)
    for (int r = 0; r < group.rowCount; ++r)
      labelWidth = std::max(labelWidth, fontMetrics().horizontalAdvance(Text(group.rows[static_cast<std::size_t>(r)].label)));
  int unitWidth = 0;
  // Walks every TextId from UnitSeconds to UnitFeetPerSecond3, so it relies on the unit texts
  // lying in one unbroken run of the enumeration.
  for (int id = static_cast<int>(TextId::UnitSeconds); id <= static_cast<int>(TextId::UnitFeetPerSecond3); ++id)
    unitWidth = std::max(unitWidth, fontMetrics().horizontalAdvance(Text(static_cast<TextId>(id))));
  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    const LimitGroup& group = kGroups[g];
    auto* box = Named(new QGroupBox(Text(group.title), this), group.id);
    auto* grid = new QGridLayout(box);
    for (int r = 0; r < group.rowCount; ++r) {
      const LimitRow& row = group.rows[static_cast<std::size_t>(r)];
      auto* edit = Named(new CEditGWS(box), row.editId);
      edit->setMinimumWidth(editWidth);
      // The edit is stored by its limit k, not by its place in the layout, so InitDialog and OnOK
      // can loop over k directly.
      m_edits[static_cast<std::size_t>(row.k)] = edit;
      m_unitLabels[static_cast<std::size_t>(row.k)] = Named(new QLabel(box), row.unitId);
      m_unitLabels[static_cast<std::size_t>(row.k)]->setMinimumWidth(unitWidth);
      auto* label = Named(new QLabel(Text(row.label), box), row.labelId);
      label->setMinimumWidth(labelWidth);
      grid->addWidget(label, r, 0);
      grid->addWidget(edit, r, 1);
      grid->addWidget(m_unitLabels[static_cast<std::size_t>(row.k)], r, 2);
    }
    grid->setColumnStretch(0, 1);
    column[g < kLeftColumnGroups ? 0 : 1]->addWidget(box);
  }
  // The stretch below each column keeps the group boxes packed at the top when the columns differ
  // in height.
  for (QVBoxLayout* c : column) {
    c->addStretch(1);
    columns->addLayout(c, 1);
  }
  layout->addLayout(columns);

  auto* buttons = new QHBoxLayout;
  m_deleteButton = Named(new QPushButton(this), kDeleteButton);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("IDC_IDOK"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
  cancel->setObjectName(QStringLiteral("IDC_IDCANCEL"));
  buttons->addWidget(m_deleteButton);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(m_deleteButton, &QPushButton::clicked, this, &CGWSPropDlg::OnDeleteSet);
  connect(ok, &QPushButton::clicked, this, &CGWSPropDlg::OnOK);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  setWindowTitle(Text(TextId::EditLimitSet));
  ok->setText(Text(TextId::Apply));
  m_deleteButton->setText(Text(TextId::DeleteLimitSet));
}

void CGWSPropDlg::InitDialog() {
  // A new set has nothing to delete yet.
  m_deleteButton->setVisible(!m_newSet);
  for (int k = 0; k < GWSDEF::kLimits; ++k) {
    CEditGWS* edit = m_edits[static_cast<std::size_t>(k)];
    const LimitUnit unit = m_units.UnitOfLimit(k);
    edit->SetDecimals(unit.decimals);
    edit->SetDecimalComma(m_units.decimalComma);
    // Reformats any text already in the edit with the new decimals, or empties it; a limit that is
    // disabled or has no shown value is left like that, and an empty edit is what OnOK reads as a
    // limit not in use.
    edit->UpdateText();
    m_unitLabels[static_cast<std::size_t>(k)]->setText(platform::ToQString(unit.label));
    const std::optional<double> shown = ShownLimit(m_set, k, m_units);
    if (m_set.IsEnabled(k) && shown) edit->SetValue(*shown);
  }
  // Without a sample rate the creep duration can be neither shown nor converted: it stays as the
  // set holds it.
  m_edits[0]->setEnabled(m_units.sampleRate > 0);

  if (IsUserSet()) {
    {
      // The blocker keeps setText from drawing the tile; OnChangeName is then called once by hand,
      // so the tile is drawn even when the text did not change.
      const QSignalBlocker quiet(m_nameEdit);
      m_nameEdit->setText(platform::ToQString(m_name));
    }
    OnChangeName(m_nameEdit->text());
  } else {
    // A factory set's name cannot be edited, and its tile is previewed as given.
    m_nameEdit->clear();
    m_nameEdit->setEnabled(false);
  }
  RefreshPreview();
}

int CGWSPropDlg::DoModal() {
  InitDialog();
  return exec();
}

// A new set counts as a user set before it has a number.
bool CGWSPropDlg::IsUserSet() const { return m_newSet || GWSDEF::IsUserSet(m_set.number); }

void CGWSPropDlg::OnOK() {
  // Working on a copy means a refused limit leaves m_set as it was; the enable mask is rebuilt bit
  // by bit from the edits.
  GWSDEF set = m_set;
  set.enableMask = 0;
  for (int k = 0; k < GWSDEF::kLimits; ++k) {
    CEditGWS* edit = m_edits[static_cast<std::size_t>(k)];
    // A disabled edit (the creep duration without a sample rate) keeps the bit and value the set
    // already had.
    if (!edit->isEnabled()) {
      set.enableMask = static_cast<std::uint16_t>(set.enableMask | (m_set.enableMask & (1u << k)));
      continue;
    }
    // A blank edit leaves the bit clear; the copied value stays in limits but is not in use.
    if (IsBlankLimitText(edit->text().toStdU16String())) continue;
    const double value = edit->GetValue();
    // Returning here skips accept, so the dialog stays open on the refused limit.
    if (!edit->IsValid() || !FitsRawField(value, k, m_units)) return RefuseLimit(k);
    set.enableMask = static_cast<std::uint16_t>(set.enableMask | (1u << k));
    set.limits[static_cast<std::size_t>(k)] = value;
  }
  m_set = std::move(set);
  // Read whether or not the name edit is enabled; for a factory set it was cleared in InitDialog.
  m_name = m_nameEdit->text().toStdU16String();
  accept();
}

void CGWSPropDlg::RefuseLimit(int k) {
  const LimitUnit unit = m_units.UnitOfLimit(k);
  const std::u16string text = u"Der Grenzwert „" + LimitName(k) + u"“ ist ungültig.\nErlaubt sind Zahlen von 0 bis " +
                              LargestText(k, m_units) + u" " + unit.label + u".";
  platform::MessageBox(text, g_UIText[TextId::CaptionError], platform::PromptIcon::Error);
  CEditGWS* edit = m_edits[static_cast<std::size_t>(k)];
  edit->setFocus();
  edit->selectAll();
}

void CGWSPropDlg::OnDeleteSet() {
  const platform::PromptAnswer answer =
      platform::MessageBox(g_UIText[TextId::ConfirmDeleteLimitSet], g_UIText[TextId::CaptionQuestion],
                           platform::PromptIcon::Question, platform::PromptButtons::YesNoCancel);
  // Only Yes deletes; No and Cancel both leave the dialog open.
  if (answer != platform::PromptAnswer::Yes) return;
  m_deleteRequested = true;
  accept();
}

void CGWSPropDlg::OnChangeName(const QString& text) {
  // Without a valid language slot, neither the name nor the tile is touched.
  if (m_language < 0 || m_language >= qv::kRecorderLanguages) return;
  std::u16string name = text.toStdU16String();
  // Caps the name at kMaxNameLength characters, like the edit's maximum length.
  if (name.size() > GWSDEF::kMaxNameLength) name.resize(GWSDEF::kMaxNameLength);
  m_set.names[static_cast<std::size_t>(m_language)] = name;
  // Rebuilding the tile from the blank resource on each change keeps the earlier name's pixels
  // from showing under the new one.
  CreateImageFromResource(m_tile, m_language, kBlankTileResource, DeviceImageFileName(kFirstUserTileImage + m_setIndex, m_language),
                          0, 0, kImageWhite);
  DrawImageText(m_tile, m_language, ImageText{name, kNameLeft, kNameTop, kNameStyle, u"Calibri", kNameTenthsOfPoint, kNameColour, false});
  RefreshPreview();
}

void CGWSPropDlg::RefreshPreview() {
  // The tile is previewed over the background image of the same language slot.
  const platform::Bitmap* background = GetImageBitmap(m_background, m_language, nullptr);
  m_preview->setPixmap(TilePixmap(m_tile, m_language, background));
}

// The vibration dialog: three sections of a heading and three rows (label, value, unit).
#include "app/pages/VibAddOnDlg.h"

#include <QLabel>
#include <QPushButton>

#include "app/pages/PageTemplate.h"
#include "base/UITextTable.h"
#include "platform/DialogUnits.h"
#include "platform/QtText.h"

namespace {

// Template 321: per axis a heading and three rows below it; ids count on from the heading.
constexpr int kFirstHeadingId = 1077;
// Each axis has ten ids: the heading, then three per row up to heading + 9, so two axes never
// share an id.
constexpr int kAxisIdStep = 10;
// Dialog-unit tops of the X, Y and Z headings; each axis's rows start kFirstRowOffset below its
// heading and lie kRowStep apart.
constexpr std::array<int, 3> kHeadingTops{7, 65, 122};
constexpr int kFirstRowOffset = 15;
constexpr int kRowStep = 11;
constexpr int kHeadingLeft = 7, kHeadingWidth = 182, kHeadingHeight = 12;
constexpr int kLabelLeft = 14, kLabelWidth = 124;
constexpr int kValueLeft = 156, kValueWidth = 42;
constexpr int kUnitLeft = 212, kUnitWidth = 31;
constexpr int kRowHeight = 9;
constexpr int kOkId = 1;

// Plain text keeps value and unit strings from being read as rich text; vertical centring is added
// to whatever alignment the caller gives.
QLabel* NewLabel(QWidget* parent, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(alignment | Qt::AlignVCenter);
  return label;
}

}  // namespace

CVibAddOnDlg::CVibAddOnDlg(QWidget* parent) : QDialog(parent) {
  SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight);
  // The dialog keeps the pixel size its template gives and cannot be resized.
  setFixedSize(size());
  const platform::DialogUnits units = platform::DialogUnits::OfDialogFont();
  for (std::size_t axis = 0; axis < m_headings.size(); ++axis) {
    // For axis 1 (Y): heading id 1077 + 10 = 1087 at top 65.
    const int heading = kFirstHeadingId + kAxisIdStep * static_cast<int>(axis);
    const int top = kHeadingTops[axis];
    m_headings[axis] = NewLabel(this, Qt::AlignLeft);
    PlaceControl(*m_headings[axis], heading, units, kHeadingLeft, top, kHeadingWidth, kHeadingHeight);
    QFont bold = m_headings[axis]->font();
    bold.setBold(true);
    m_headings[axis]->setFont(bold);
    for (int row = 0; row < 3; ++row) {
      // Value index in FigureTexts::vibration order: axis 1, row 0 gives k = 3.
      const std::size_t k = 3 * axis + static_cast<std::size_t>(row);
      // Label, value and unit take id, id + 1 and id + 2; for axis 1, row 2: 1087 + 1 + 6 = 1094,
      // so 1094 to 1096, at y = 65 + 15 + 22 = 102.
      const int id = heading + 1 + 3 * row;
      const int y = top + kFirstRowOffset + kRowStep * row;
      m_labels[k] = NewLabel(this, Qt::AlignLeft);
      PlaceControl(*m_labels[k], id, units, kLabelLeft, y, kLabelWidth, kRowHeight);
      m_valueLabels[k] = NewLabel(this, Qt::AlignRight);
      PlaceControl(*m_valueLabels[k], id + 1, units, kValueLeft, y, kValueWidth, kRowHeight);
      m_units[k] = NewLabel(this, Qt::AlignLeft);
      PlaceControl(*m_units[k], id + 2, units, kUnitLeft, y, kUnitWidth, kRowHeight);
    }
  }
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  PlaceControl(*ok, kOkId, units, 193, 175, 50, 14);
  // Renamed after PlaceControl, which names it "IDC_1".
  ok->setObjectName(QStringLiteral("IDC_IDOK"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// The unit is converted once and shared by all nine unit labels.
void CVibAddOnDlg::FillTexts() {
  setWindowTitle(platform::ToQString(g_UIText[qv::TextId::VibrationResults]));
  const QString unit = platform::ToQString(m_unit);
  for (std::size_t axis = 0; axis < m_headings.size(); ++axis) {
    m_headings[axis]->setText(platform::ToQString(VibrationAxisHeading(axis)));
  }
  for (std::size_t k = 0; k < m_values.size(); ++k) {
    // The kind label repeats every three values: k = 4 (Y, second row) takes "A95".
    m_labels[k]->setText(platform::ToQString(kVibrationKindLabels[k % 3]));
    m_valueLabels[k]->setText(platform::ToQString(m_values[k]));
    m_units[k]->setText(unit);
  }
}

// The texts are filled before the base shows the dialog, so texts set after construction appear
// each time it opens.
void CVibAddOnDlg::showEvent(QShowEvent* event) {
  FillTexts();
  QDialog::showEvent(event);
}

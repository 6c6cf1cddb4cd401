// The limit edit: its number parsed as a 32-bit float, shown with fixed decimals.
#include "app/pages/EditGWS.h"

#include "app/pages/LimitText.h"
#include "platform/QtText.h"

CEditGWS::CEditGWS(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(this, &QLineEdit::textChanged, this, &CEditGWS::OnChange);
}

void CEditGWS::SetValue(double value) {
  m_value = value;
  m_valid = true;
  Show();
  m_given = value;
}

double CEditGWS::GetValue() {
  // The shown digits are rounded: read back, they would move a limit nobody touched.
  if (m_given) return m_value = *m_given;
  if (const auto parsed = ParseLimitText(text().toStdU16String())) m_value = *parsed;
  return m_value;
}

void CEditGWS::UpdateText() {
  if (!m_valid) return Show();
  // Shown with the edit's decimals, the number stays what was typed.
  SetValue(GetValue());
}

void CEditGWS::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (m_valid) UpdateText();
}

void CEditGWS::Show() {
  m_showing = true;
  setText(m_valid ? platform::ToQString(FormatLimitText(m_value, m_decimals, m_decimalComma)) : QString());
  m_showing = false;
}

void CEditGWS::OnChange(const QString& text) {
  m_valid = ParseLimitText(text.toStdU16String()).has_value();
  // Whatever is typed is read as typed, even digits that read back as the shown ones.
  if (!m_showing) m_given.reset();
}

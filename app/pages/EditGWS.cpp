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
  m_given = Given{text(), value};
}

double CEditGWS::GetValue() {
  const QString typed = text();
  // The shown digits are rounded: read back, they would move a limit nobody touched.
  if (m_given && typed == m_given->text) return m_value = m_given->value;
  if (const auto parsed = ParseLimitText(typed.toStdU16String())) m_value = *parsed;
  return m_value;
}

void CEditGWS::UpdateText() {
  if (m_valid) GetValue();
  Show();
}

void CEditGWS::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  if (m_valid) UpdateText();
}

void CEditGWS::Show() {
  setText(m_valid ? platform::ToQString(FormatLimitText(m_value, m_decimals, m_decimalComma)) : QString());
}

void CEditGWS::OnChange(const QString& text) {
  m_valid = ParseLimitText(text.toStdU16String()).has_value();
}

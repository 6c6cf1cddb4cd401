// The numeric edit of one limit in the limit-value set editor: shows its value with fixed
// decimals and the recorder language's decimal separator, and knows whether its text is a number.
#pragma once

#include <QLineEdit>
#include <QString>
#include <optional>

class CEditGWS : public QLineEdit {
 public:
  explicit CEditGWS(QWidget* parent = nullptr);

  void SetDecimals(int decimals) { m_decimals = decimals; }
  void SetDecimalComma(bool decimalComma) { m_decimalComma = decimalComma; }
  // Shows `value` as a number in use; the rounded digits stand for it until the text changes.
  void SetValue(double value);

  // The value the shown digits stand for while nothing was typed into the edit since it showed
  // them; otherwise the text's number. Returns the value, the last one that parsed.
  double GetValue();
  // Shows the value with the edit's decimals, or empties the edit when its text is no number.
  // The value stays as GetValue gave it: the same typed text gives the same value whether the
  // edit was left before OK or not.
  void UpdateText();
  // The text is a number: for the editor, the limit is in use.
  bool IsValid() const { return m_valid; }

 protected:
  // Leaving the edit shows its number with the edit's decimals. A text that is no number stays
  // as typed, so that the editor can name it instead of dropping it.
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void OnChange(const QString& text);
  void Show();

  int m_decimals = 0;
  double m_value = 0.0;
  // The value behind the digits the edit showed, while nothing else was put into it.
  std::optional<double> m_given;
  bool m_showing = false;  // the edit itself is putting its value's text in
  bool m_valid = false;
  bool m_decimalComma = false;
};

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
  // Shows `value` as a number in use.
  void SetValue(double value);

  // While the text is the one SetValue showed, the value given there, exactly; otherwise the
  // text's number becomes the value. Returns the value, the last one that parsed.
  double GetValue();
  // Shows the text's number with the edit's decimals, or empties the edit when it holds none.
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

  // What SetValue showed, and the value behind its rounded digits.
  struct Given {
    QString text;
    double value;
  };

  int m_decimals = 0;
  double m_value = 0.0;
  std::optional<Given> m_given;
  bool m_valid = false;
  bool m_decimalComma = false;
};

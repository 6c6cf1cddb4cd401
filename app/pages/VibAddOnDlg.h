// The three-axis vibration dialog of the report page: for X, Y and Z the maximum peak-to-peak,
// A95 and maximum 0-to-peak of the last ride shown, in the acceleration unit.
#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "app/report/FigureTexts.h"

class QLabel;

class CVibAddOnDlg : public QDialog {
 public:
  // Dialog template 321: 250 x 196 dialog units.
  static constexpr int kTemplateId = 321;
  static constexpr int kTemplateWidth = 250;
  static constexpr int kTemplateHeight = 196;

  explicit CVibAddOnDlg(QWidget* parent = nullptr);

  void SetUnit(std::u16string unit) { m_unit = std::move(unit); }
  // In the order of FigureTexts::vibration.
  void SetValueTexts(const std::array<std::u16string, kVibrationValueCount>& texts) { m_values = texts; }
  const std::array<std::u16string, kVibrationValueCount>& ValueTexts() const { return m_values; }

  // Puts the caption, headings, labels, the unit and the value texts into the controls; the
  // dialog does so itself whenever it is shown.
  void FillTexts();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::u16string m_unit;
  std::array<std::u16string, kVibrationValueCount> m_values;
  std::array<QLabel*, 3> m_headings{};
  std::array<QLabel*, kVibrationValueCount> m_labels{};
  std::array<QLabel*, kVibrationValueCount> m_valueLabels{};
  std::array<QLabel*, kVibrationValueCount> m_units{};
};

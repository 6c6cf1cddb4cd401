// The settings page: the recorder's language and units once its settings were read, and the
// program's report options, logo and measurement folder.
#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/pages/PageFit.h"

class CBitmapPickerCombo;
class CQVDevice;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;

class CDlgQVSettings : public QWidget {
 public:
  // Dialog template 206: 224 x 300 dialog units.
  static constexpr int kTemplateId = 206;
  static constexpr int kTemplateWidth = 224;
  static constexpr int kTemplateHeight = 300;

  explicit CDlgQVSettings(QWidget* parent = nullptr);

  // The main dialog's objects, not owned.
  void SetDevice(CQVDevice* device) { m_device = device; }
  // Enables the recorder's language and units (true only once its settings were read), shows
  // the parameter copy's units and, once the settings were read, its language list.
  void EnablePage(bool on);
  // Called once the user chose a new measurement folder, for the main dialog to refill the
  // measurements page's list from it.
  void SetMeasFolderChanged(std::function<void()> changed) { m_measFolderChanged = std::move(changed); }

 private:
  enum UnitGroup { kAcceleration, kVelocity, kJerk, kUnitGroups };

  void CreateControls();
  void CreateUnitGroups();
  void FitUnitColumns(const std::vector<QLabel*>& labels);
  QRect LanguageComboPlace() const;
  void FillLanguageCombo();
  void ShowUnits();
  void ShowLogoName(std::u16string_view fileName);
  void ShowMeasFolder();

  void OnUnit(UnitGroup group, int unit);
  void OnLanguageSelected(int index);
  void OnPrintLimits(bool checked);
  void OnChooseLogo();
  void OnCalibrateTouchscreen();
  void OnChooseMeasFolder();

  CQVDevice* m_device = nullptr;
  CBitmapPickerCombo* m_languages = nullptr;
  std::array<QButtonGroup*, kUnitGroups> m_units{};
  QCheckBox* m_printLimits = nullptr;
  QLabel* m_logoName = nullptr;
  QLineEdit* m_measFolder = nullptr;
  std::function<void()> m_measFolderChanged;
  CPageFit m_fit;
};

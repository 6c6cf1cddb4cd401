// The measurements page: the recorder's rides and the saved measurements of the store.
#pragma once

#include <QWidget>

class CQVDevice;
class CChartContainer;
class CTMLFile;

class CDlgQVMeas : public QWidget {
 public:
  // Dialog template 208: 224 x 336 dialog units.
  static constexpr int kTemplateId = 208;
  static constexpr int kTemplateWidth = 224;
  static constexpr int kTemplateHeight = 336;

  explicit CDlgQVMeas(QWidget* parent = nullptr);

  // The main dialog's objects, not owned.
  void SetDevice(CQVDevice* device) { m_device = device; }
  void SetMeasurement(CTMLFile* measurement) { m_measurement = measurement; }
  void SetMainChart(CChartContainer* chart) { m_mainChart = chart; }
  bool HasMeasurement() const { return m_measurement != nullptr; }

  // Rebuilds the list of saved measurements from the store; false when it cannot be listed.
  bool FillSavedList();
  // Re-labels the selected saved entry from the open measurement.
  void UpdateSelectedEntry();

 private:
  CQVDevice* m_device = nullptr;
  CTMLFile* m_measurement = nullptr;
  CChartContainer* m_mainChart = nullptr;
};

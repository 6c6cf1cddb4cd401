// The report page: the open measurement's results, its lift data, and the report.
#pragma once

#include <QWidget>

class CQVDevice;
class CTMLFile;

class CDlgQVReport : public QWidget {
 public:
  // Dialog template 210: 224 x 336 dialog units.
  static constexpr int kTemplateId = 210;
  static constexpr int kTemplateWidth = 224;
  static constexpr int kTemplateHeight = 336;

  explicit CDlgQVReport(QWidget* parent = nullptr);

  // The main dialog's objects, not owned.
  void SetDevice(CQVDevice* device) { m_device = device; }
  void SetMeasurement(CTMLFile* measurement) { m_measurement = measurement; }

  // Refreshes the page from the open measurement; `enable`: its results are valid.
  void ShowResults(bool enable);

 private:
  CQVDevice* m_device = nullptr;
  CTMLFile* m_measurement = nullptr;
};

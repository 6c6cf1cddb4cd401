// The report page: the open measurement's ride figures against the active limit-value set, its
// lift data to edit and save, the vibration dialog, and the ride report.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <map>

#include "app/pages/PageFit.h"
#include "app/pages/VibAddOnDlg.h"
#include "app/report/ReportJob.h"
#include "app/report/FigureTexts.h"

class CChartContainer;
class CQVDevice;
class CTMLFile;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CDlgQVReport : public QWidget {
 public:
  // Dialog template 210: 224 x 359 dialog units.
  static constexpr int kTemplateId = 210;
  static constexpr int kTemplateWidth = 224;
  static constexpr int kTemplateHeight = 359;

  explicit CDlgQVReport(QWidget* parent = nullptr);

  // The main dialog's objects, not owned. The main chart gives the report its chart picture;
  // without one the report draws the measurement's own chart.
  void SetDevice(CQVDevice* device) { m_device = device; }
  void SetMeasurement(CTMLFile* measurement) { m_measurement = measurement; }
  void SetMainChart(CChartContainer* chart) { m_mainChart = chart; }

  // Refreshes the page from the open measurement; `enable`: its results are valid.
  void ShowResults(bool enable);

 private:
  void CreateControls();
  void SetControlTexts();
  // Whether the open measurement has the record that a save writes the ID, or the lift data, into.
  bool IdStorable() const;
  bool LiftDataStorable() const;
  void ShowLiftData();
  void ShowFigures();
  void ClearFigures();
  void ShowLimitIcon(int iconId, LimitCheck check);

  void OnChangeID();
  void OnChangeLiftText(int editId);
  void OnChangeComment();
  void OnSave();
  void OnReport();
  void OnVibration();

  QLabel* Label(int id) const;
  QLineEdit* Edit(int id) const;

  CQVDevice* m_device = nullptr;
  CTMLFile* m_measurement = nullptr;
  CChartContainer* m_mainChart = nullptr;
  QPixmap m_okIcon;
  QPixmap m_nokIcon;
  CReportJob m_report;
  CVibAddOnDlg m_vibration;
  std::map<int, QWidget*> m_controls;  // by control id; children of the page
  QGroupBox* m_title = nullptr;
  QGroupBox* m_limitSet = nullptr;
  QPlainTextEdit* m_comment = nullptr;
  QString m_commentShown;  // the comment edit's last accepted text, kept within its limit
  CPageFit m_fit;
};

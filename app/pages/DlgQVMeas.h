// The measurements page: the recorder's rides and the saved measurements of the store.
#pragma once

#include <QWidget>
#include <cstddef>
#include <filesystem>
#include <string_view>
#include <vector>

#include "app/pages/PageFit.h"

class CButtonST;
class CChartContainer;
class CQVDevice;
class CTMLFile;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
struct DIRFILEDEF;
namespace platform {
class Progress;
}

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
  // Re-labels the open measurement's saved entry with its title, which the report page may
  // have changed.
  void UpdateSelectedEntry();
  // The recorder list from the recorder object's copied entries that are not marked.
  void FillRecorderList();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void OnReadRecorderMeasurements();
  void OnPreviewSelection();
  void OnTransfer();
  void OnMarkForDeletion();
  void OnOpenSaved();
  void OnDeleteSaved();

  bool ReadSettingsOfConnectedRecorder(platform::Progress* progress);
  void ClearRecorderList();
  // The line under the recorder list that says how many names of the recorder were skipped.
  void ShowSkippedNames(std::size_t count);
  // The recorder entry an item of the recorder list stands for; null when the recorder object
  // no longer holds it.
  DIRFILEDEF* RecorderEntry(const QListWidgetItem& item) const;
  // The index into the recorder object's copied entries that an item of the recorder list holds.
  static std::size_t RecorderIndex(const QListWidgetItem& item);
  static void AddActiveSetName(const std::filesystem::path& stored, std::u16string_view name);
  std::vector<QListWidgetItem*> SelectedRecorderItems() const;
  QListWidgetItem* AddSavedEntry(const QString& title, const std::filesystem::path& name);
  const std::filesystem::path* SavedName(const QListWidgetItem& item) const;
  // Asks to save the open measurement when it is modified; false when the open must not go on.
  bool SaveOpenMeasurementFirst();
  // Takes the curves and the title of the ride shown before off the main chart.
  void EmptyMainChart();

  CQVDevice* m_device = nullptr;
  CTMLFile* m_measurement = nullptr;
  CChartContainer* m_mainChart = nullptr;

  // Children of the page.
  QGroupBox* m_savedGroup = nullptr;
  QListWidget* m_savedList = nullptr;
  CButtonST* m_transferButton = nullptr;
  CButtonST* m_deleteSavedButton = nullptr;
  QGroupBox* m_recorderGroup = nullptr;
  QListWidget* m_recorderList = nullptr;
  QLabel* m_skippedNote = nullptr;
  CButtonST* m_readButton = nullptr;
  CButtonST* m_markButton = nullptr;
  CChartContainer* m_preview = nullptr;

  // File names of the saved measurements; a saved entry's data is its index here. Deleting an
  // entry leaves its name, so the other entries' indices stay valid.
  std::vector<std::filesystem::path> m_savedNames;
  CPageFit m_fit;
};

// The limit-value sets page: the active set and the list of all sets, editable once the
// recorder's settings were read.
#pragma once

#include <QWidget>

#include "app/pages/PageFit.h"

class CBitmapPickerCombo;
class CButtonST;
class CQVDevice;
class CQVInternStruct;
class QListWidget;
class QListWidgetItem;

class CDlgQVGWS : public QWidget {
 public:
  // Dialog template 207: 224 x 336 dialog units.
  static constexpr int kTemplateId = 207;
  static constexpr int kTemplateWidth = 224;
  static constexpr int kTemplateHeight = 336;

  explicit CDlgQVGWS(QWidget* parent = nullptr);

  // The main dialog's objects, not owned.
  void SetDevice(CQVDevice* device) { m_device = device; }
  // Enables the page's controls; refills them when the recorder's settings were read.
  void EnablePage(bool enable);

 private:
  void OnSelchangeActiveSet(int index);
  void OnDblclkSetList(QListWidgetItem* item);
  void OnNewSet();
  void FillActiveSetCombo();
  void FillSetList();
  // Runs the editor on set `index` (the set count for a new set) and stores what it gave back.
  void EditLimitSet(int index, bool isNew);
  // The set count of the parameter copy; a count beyond the slots is first repaired to the six
  // factory sets.
  int SetCount();
  CQVInternStruct& Intern();

  CQVDevice* m_device = nullptr;
  CBitmapPickerCombo* m_activeSet = nullptr;
  QListWidget* m_setList = nullptr;
  CButtonST* m_newSetButton = nullptr;
  CPageFit m_fit;
};

// The limit-value sets page: the active set and the list of all sets, editable once the
// recorder's settings were read.
#pragma once

#include <QWidget>

class CQVDevice;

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
  CQVDevice* m_device = nullptr;
};

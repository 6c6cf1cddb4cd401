// The settings page: the recorder's language and units once its settings were read, and the
// program's report options, logo and measurement folder.
#pragma once

#include <QWidget>

class CQVDevice;

class CDlgQVSettings : public QWidget {
 public:
  // Dialog template 206: 224 x 300 dialog units.
  static constexpr int kTemplateId = 206;
  static constexpr int kTemplateWidth = 224;
  static constexpr int kTemplateHeight = 300;

  explicit CDlgQVSettings(QWidget* parent = nullptr);

  // The main dialog's objects, not owned.
  void SetDevice(CQVDevice* device) { m_device = device; }
  // Enables the recorder's language and units (true only once its settings were read).
  void EnablePage(bool on);

 private:
  CQVDevice* m_device = nullptr;
};

// The limit-value set editor: a set's eleven limits in the units the recorder shows, which of
// them are in use, and for a user set its name, drawn into its tile as the user types.
#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <string>

#include "app/pages/LimitUnits.h"
#include "measdata/GWSDef.h"
#include "recorder/ImageDef.h"

class CEditGWS;
class QLabel;
class QLineEdit;
class QPushButton;

class CGWSPropDlg : public QDialog {
 public:
  static constexpr int kTemplateId = 175;

  explicit CGWSPropDlg(QWidget* parent = nullptr);

  // Fills the controls from the members below, which the caller set first.
  void InitDialog();
  // InitDialog, then runs the dialog; Accepted after OK or a confirmed delete.
  int DoModal();

  IMAGEDEF m_background;  // display image 8, over which the tile is previewed
  IMAGEDEF m_tile;        // the set's tile, in the slot of the language
  int m_language = 0;     // the recorder language (0-14): its image slots and the set's name in it
  GWSDEF m_set;           // OK writes its enable mask, the limits in use (in the shown units) and the name
  LimitUnits m_units;
  std::u16string m_name;  // the set's name in the language
  bool m_newSet = false;
  std::uint8_t m_setIndex = 0;  // the set count for a new set
  bool m_deleteRequested = false;

 private:
  void BuildControls();
  void OnOK();
  void OnDeleteSet();
  void OnChangeName(const QString& text);
  void RefreshPreview();
  // Shows the limit's message and keeps the dialog open with the edit in focus.
  void RefuseLimit(int k);
  bool IsUserSet() const;

  std::array<CEditGWS*, GWSDEF::kLimits> m_edits{};     // by limit k
  std::array<QLabel*, GWSDEF::kLimits> m_unitLabels{};  // by limit k
  QLabel* m_preview = nullptr;
  QLineEdit* m_nameEdit = nullptr;
  QPushButton* m_deleteButton = nullptr;
};

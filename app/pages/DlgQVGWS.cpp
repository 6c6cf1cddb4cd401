// The limit-value sets page: the active-set choice, the tiles of all sets, a new set, and the
// editor's result stored in the recorder object's parameter copy.
#include "app/pages/DlgQVGWS.h"

#include <QGroupBox>
#include <QIcon>
#include <QListWidget>
#include <QSignalBlocker>
#include <QString>

#include "app/pages/BitmapPickerCombo.h"
#include "app/pages/GWSPropDlg.h"
#include "app/pages/LimitSetStore.h"
#include "app/pages/PageTemplate.h"
#include "app/pages/TilePixmap.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/ButtonST.h"
#include "platform/DialogUnits.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"
#include "recorder/DeviceImageCatalogue.h"
#include "recorder/QVDevice.h"

namespace {

using qv::TextId;

// Control ids of the page; Placed turns each into the widget's object name, "IDC_" followed by the
// number.
constexpr int kSetListId = 1010;
constexpr int kActiveSetId = 1029;
constexpr int kNewSetId = 1021;
constexpr int kSetsGroupId = 1025;
constexpr int kActiveGroupId = 1028;

// Bitmap id handed to the new-set button's SetBitmaps, with white as its transparent colour.
constexpr int kNewSetPicture = 264;
constexpr int kTileWidth = 275;  // the tile list's pictures
constexpr int kTileHeight = 23;
// Display images: the tile list's background, and the editor's.
constexpr int kSetListBackground = 7;
constexpr int kEditorBackground = 8;

QString Text(TextId id) { return platform::ToQString(g_UIText[id]); }

// Names the widget after its control id and gives it the pixel rectangle that DialogUnits made
// from template units, then returns the same widget, so that creating, naming and placing a
// control fit into one assignment.
template <typename Widget>
Widget* Placed(Widget* widget, int id, const platform::PixelRect& rect) {
  widget->setObjectName(QString::fromStdString("IDC_" + qv::FormatInt(id)));
  widget->setGeometry(rect.x, rect.y, rect.width, rect.height);
  return widget;
}

}  // namespace

// Every control starts disabled and empty; only EnablePage turns them on and fills them.
// m_fit.Keep runs last, once every child has its template geometry.
CDlgQVGWS::CDlgQVGWS(QWidget* parent) : QWidget(parent) {
  SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight);
  const platform::DialogUnits du = platform::DialogUnits::OfDialogFont();
  Placed(new QGroupBox(Text(TextId::ChooseActiveLimitSet), this), kActiveGroupId, du.ToPixels(7, 7, 210, 38));
  Placed(new QGroupBox(Text(TextId::SetLimits), this), kSetsGroupId, du.ToPixels(7, 51, 210, 278));

  m_activeSet = Placed(new CBitmapPickerCombo(this), kActiveSetId, du.ToPixels(14, 20, 196, 14));
  m_activeSet->setEnabled(false);
  // Fills block this signal, so only a choice the user makes reaches OnSelchangeActiveSet.
  connect(m_activeSet, &QComboBox::currentIndexChanged, this, &CDlgQVGWS::OnSelchangeActiveSet);

  m_setList = Placed(new QListWidget(this), kSetListId, du.ToPixels(11, 63, 202, 232));
  m_setList->setIconSize(QSize(kTileWidth, kTileHeight));
  m_setList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_setList->setUniformItemSizes(true);
  m_setList->setEnabled(false);
  connect(m_setList, &QListWidget::itemDoubleClicked, this, &CDlgQVGWS::OnDblclkSetList);

  // Width and height are 0 here because SizeToContent sets the size from the button's bitmap.
  m_newSetButton = Placed(new CButtonST(this), kNewSetId, du.ToPixels(11, 301, 0, 0));
  m_newSetButton->SetBitmaps(kNewSetPicture, Qt::white);
  m_newSetButton->SizeToContent();
  m_newSetButton->setToolTip(Text(TextId::NewLimitSet));
  m_newSetButton->setEnabled(false);
  connect(m_newSetButton, &CButtonST::clicked, this, &CDlgQVGWS::OnNewSet);
  m_fit.Keep(*this);
}

// Callers check m_device first, since this dereferences it.
CQVInternStruct& CDlgQVGWS::Intern() { return m_device->m_intern; }

void CDlgQVGWS::EnablePage(bool enable) {
  m_activeSet->setEnabled(enable);
  m_newSetButton->setEnabled(enable);
  m_setList->setEnabled(enable);
  // The controls follow `enable` in every case, but they are refilled only once the settings were
  // read; until then they keep whatever they showed before.
  if (m_device == nullptr || !m_device->m_settingsRead) return;
  FillActiveSetCombo();
  FillSetList();
}

int CDlgQVGWS::SetCount() {
  CQVInternStruct& intern = Intern();
  intern.RepairLimitSetCount();
  return intern.m_limitSetCount;
}

void CDlgQVGWS::OnSelchangeActiveSet(int index) {
  // The guard compares against the slot count, not the set count, because the combo's row equals
  // the set's slot index.
  if (m_device == nullptr || index < 0 || index >= CTMLItemParameters::kLimitSetSlots) return;
  Intern().m_activeLimitSet = static_cast<std::uint8_t>(index);
  // Changing the active set recomputes the thresholds at once and flags the settings as changed.
  Intern().ComputeThresholds(false);
  m_device->m_settingsChanged = true;
}

void CDlgQVGWS::OnDblclkSetList(QListWidgetItem* item) {
  if (m_device == nullptr || item == nullptr) return;
  const int index = m_setList->row(item);
  // The list is filled in slot order and never sorted, so the row is the set's index into
  // m_limitSets.
  if (index >= 0 && index < SetCount()) EditLimitSet(index, false);
}

void CDlgQVGWS::OnNewSet() {
  if (m_device == nullptr) return;
  if (!m_device->m_settingsRead) {
    platform::MessageBox(g_UIText[TextId::RecorderNotFound], g_UIText[TextId::CaptionNote], platform::PromptIcon::Warning);
    return;
  }
  // With every slot in use, for example a count equal to kLimitSetSlots, no editor opens.
  if (SetCount() >= CTMLItemParameters::kLimitSetSlots) {
    platform::MessageBox(g_UIText[TextId::LimitSetsFull], g_UIText[TextId::CaptionError], platform::PromptIcon::Error);
    return;
  }
  // A new set takes the index just past the last set, which is the set count.
  EditLimitSet(SetCount(), true);
}

void CDlgQVGWS::FillActiveSetCombo() {
  CQVInternStruct& intern = Intern();
  // Filling is no choice of the user's: the active set stays as it is.
  const QSignalBlocker quiet(m_activeSet);
  m_activeSet->clear();
  const int language = intern.m_deviceLanguage;
  for (int i = 0; i < SetCount(); ++i) {
    IMAGEDEF& tile = intern.m_images[intern.m_limitSets[static_cast<std::size_t>(i)].number];
    // Sets without a picture still get an item (nullptr bitmap), so combo rows stay aligned with
    // set indices.
    m_activeSet->InsertBitmapItem(-1, GetImageBitmap(tile, language, nullptr));
  }
  // With no valid active set the combo shows no current item (-1) rather than the first set.
  m_activeSet->setCurrentIndex(intern.ActiveLimitSet() != nullptr ? intern.m_activeLimitSet : -1);
}

void CDlgQVGWS::FillSetList() {
  CQVInternStruct& intern = Intern();
  m_setList->clear();
  const int language = intern.m_deviceLanguage;
  // The background is fetched once and shared by every tile that TilePixmap composes.
  const platform::Bitmap* background = GetImageBitmap(intern.m_images[kSetListBackground], language, nullptr);
  for (int i = 0; i < SetCount(); ++i) {
    IMAGEDEF& image = intern.m_images[intern.m_limitSets[static_cast<std::size_t>(i)].number];
    auto* item = new QListWidgetItem(m_setList);
    item->setIcon(QIcon(TilePixmap(image, language, background)));
  }
  if (intern.ActiveLimitSet() == nullptr) return;
  const QModelIndex active = m_setList->model()->index(intern.m_activeLimitSet, 0);
  // NoUpdate moves the current index to the active set without selecting it, so the list only
  // points to the set and adds no selection.
  m_setList->selectionModel()->setCurrentIndex(active, QItemSelectionModel::NoUpdate);
}

void CDlgQVGWS::EditLimitSet(int index, bool isNew) {
  CQVInternStruct& intern = Intern();
  const int count = SetCount();
  // Editing an existing set needs an index below the count; only a new set may use index == count.
  if (index >= count && !isNew) return;
  const int language = EditLanguage(intern);

  CGWSPropDlg editor(this);
  editor.m_setIndex = static_cast<std::uint8_t>(isNew ? count : index);
  editor.m_language = language;
  editor.m_units = LimitUnits::Of(intern);
  ReloadImage(editor.m_background, language, qv::PathToUtf16(intern.GetImagePath(kEditorBackground, language)));
  if (isNew) {
    // An empty slot as the factory defaults leave it: no limit set, no name.
    editor.m_set.limits.fill(GWSDEF::kNotSet);
    editor.m_set.number = CTMLItemParameters::kFirstUserSetNumber;
    CreateImageFromResource(editor.m_tile, language, kBlankTileResource,
                            DeviceImageFileName(kFirstUserTileImage + editor.m_setIndex, language), 0, 0, kImageWhite);
  } else {
    editor.m_set = intern.m_limitSets[static_cast<std::size_t>(index)];
    ReloadImage(editor.m_tile, language, qv::PathToUtf16(intern.GetImagePath(editor.m_set.number, language)));
  }
  editor.m_name = editor.m_set.names[static_cast<std::size_t>(language)];
  editor.m_newSet = isNew;
  // A cancelled editor leaves the parameter copy and the changed flag untouched.
  if (editor.DoModal() != QDialog::Accepted) return;

  if (editor.m_deleteRequested) {
    DeleteLimitSetAndTile(intern, static_cast<std::size_t>(index));
  } else {
    StoreLimitSet(intern, static_cast<std::size_t>(index), isNew, std::move(editor.m_set), editor.m_tile, language,
                  editor.m_units);
  }
  // Storing and deleting can both change the count and the order of the sets, so both controls are
  // rebuilt from the parameter copy.
  m_device->m_settingsChanged = true;
  FillActiveSetCombo();
  FillSetList();
}

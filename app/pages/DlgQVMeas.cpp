// The measurements page: the recorder's rides and the saved measurements of the store.
#include "app/pages/DlgQVMeas.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <memory>
#include <string>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/MeasurementStore.h"
#include "app/PendingDroppedNote.h"
#include "app/RecorderProgressWindow.h"
#include "app/pages/PageTemplate.h"
#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/TMLActiveSetName.h"
#include "measdata/TMLFile.h"
#include "platform/ButtonST.h"
#include "platform/DialogUnits.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"
#include "platform/SplashScreenEx.h"
#include "recorder/QVDevice.h"

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;
using qv::TextId;

constexpr int kEntryRole = Qt::UserRole;  // an entry's index: into m_copiedFiles, or into the saved names
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

// Control ids of template 208.
enum : int {
  IDC_SAVED_GROUP = 1037,
  IDC_SAVED_LIST = 1048,
  IDC_TRANSFER = 1049,
  IDC_DELETE_SAVED = 1008,
  IDC_RECORDER_GROUP = 1038,
  IDC_RECORDER_LIST = 1047,
  IDC_READ = 1006,
  IDC_MARK = 1007,
  IDC_PREVIEW = 1035,
};

// Template rectangles in dialog units.
struct TemplateRect {
  int x, y, width, height;
};
constexpr TemplateRect kSavedGroup{7, 7, 210, 147};
constexpr TemplateRect kSavedList{10, 17, 203, 132};
constexpr TemplateRect kTransfer{7, 156, 109, 20};
// Reaches to the group's right edge (7 units wider than the template), so that its caption
// wraps onto two lines beside the picture instead of three that the button cannot show.
constexpr TemplateRect kDeleteSaved{120, 156, 97, 20};
constexpr TemplateRect kRecorderGroup{7, 179, 210, 150};
constexpr TemplateRect kRecorderList{10, 191, 203, 76};
constexpr TemplateRect kRead{8, 270, 97, 28};
constexpr TemplateRect kMark{8, 299, 97, 28};
constexpr TemplateRect kPreview{109, 271, 104, 57};
// The line that counts skipped recorder names takes the foot of the recorder list's place.
constexpr int kSkippedNoteHeight = 10;

// Texts of our own, for what the UI text table has no text.
constexpr char16_t kOpenFailed[] = u"Die Messung konnte nicht geöffnet werden.";
constexpr char16_t kCannotShow[] = u"Die Messung kann nicht angezeigt werden, weil ihre Datei unvollständig oder beschädigt ist:\n\n";
constexpr char16_t kDeleteFailed[] = u"Die Messung konnte nicht gelöscht werden.\nSie bleibt unverändert gespeichert.";
constexpr char16_t kOneNameSkipped[] = u"1 Datei mit ungültigem Namen übersprungen";
constexpr char16_t kNamesSkipped[] = u" Dateien mit ungültigem Namen übersprungen";

QString Text(TextId id) { return platform::ToQString(g_UIText[id]); }

PromptAnswer Message(std::u16string_view text, TextId caption, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) {
  return platform::MessageBox(text, g_UIText[caption], icon, buttons);
}

PromptAnswer Message(TextId text, TextId caption, PromptIcon icon, PromptButtons buttons = PromptButtons::Ok) {
  return Message(g_UIText[text], caption, icon, buttons);
}

void NothingSelected() { Message(TextId::NoMeasurementSelected, TextId::CaptionNote, PromptIcon::Information); }

// Both deletions, on the recorder and in the store, need a selection and a yes.
bool ConfirmDeletion(bool anySelected) {
  if (!anySelected) {
    NothingSelected();
    return false;
  }
  return Message(TextId::ConfirmDeleteMeasurements, TextId::CaptionQuestion, PromptIcon::Question, PromptButtons::YesNo) ==
         PromptAnswer::Yes;
}

QRect Pixels(const TemplateRect& rect, int heightCut = 0) {
  const platform::PixelRect pixels =
      platform::DialogUnits::OfDialogFont().ToPixels(rect.x, rect.y, rect.width, rect.height - heightCut);
  return {pixels.x, pixels.y, pixels.width, pixels.height};
}

void Place(QWidget& control, const TemplateRect& rect) { control.setGeometry(Pixels(rect)); }

QString ControlName(int id) { return QString::fromStdString("IDC_" + qv::FormatInt(id)); }

template <typename Control>
Control* MakeControl(QWidget* page, int id, const TemplateRect& rect) {
  auto* control = new Control(page);
  control->setObjectName(ControlName(id));
  Place(*control, rect);
  return control;
}

CButtonST* MakeButton(QWidget* page, int id, const TemplateRect& rect, TextId caption, int bitmap, QColor transparent) {
  CButtonST* button = MakeControl<CButtonST>(page, id, rect);
  button->SetBitmaps(bitmap, transparent);
  button->setText(Text(caption));
  button->setToolTip(Text(caption));
  return button;
}

// A frame whose caption sits on its top line, so that the list placed under the caption keeps
// clear of the frame.
QGroupBox* MakeGroup(QWidget* page, int id, const TemplateRect& rect, TextId caption) {
  QGroupBox* group = MakeControl<QGroupBox>(page, id, rect);
  group->setTitle(Text(caption));
  group->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 0.5em; }"
                                      "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0 2px; }"));
  return group;
}

QListWidget* MakeList(QWidget* page, int id, const TemplateRect& rect, QAbstractItemView::SelectionMode mode) {
  QListWidget* list = MakeControl<QListWidget>(page, id, rect);
  list->setSelectionMode(mode);
  list->setSortingEnabled(true);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  return list;
}

QString Title(const CTMLFile& file) { return platform::ToQString(file.GetTitle()); }

std::filesystem::path TempCopy(const DIRFILEDEF& entry) { return qv::MeasTempFolder() / qv::PathFromUtf16(entry.name); }

}  // namespace

CDlgQVMeas::CDlgQVMeas(QWidget* parent) : QWidget(parent) {
  SizeToTemplate(*this, kTemplateId, kTemplateWidth, kTemplateHeight);
  CreateControls();
  m_fit.Keep(*this);
}

void CDlgQVMeas::CreateControls() {
  m_savedGroup = MakeGroup(this, IDC_SAVED_GROUP, kSavedGroup, TextId::SavedMeasurements);
  m_savedList = MakeList(this, IDC_SAVED_LIST, kSavedList, QAbstractItemView::SingleSelection);
  m_transferButton = MakeButton(this, IDC_TRANSFER, kTransfer, TextId::TransferSelectedMeasurements, 236, kRed);
  m_deleteSavedButton = MakeButton(this, IDC_DELETE_SAVED, kDeleteSaved, TextId::DeleteSelectedMeasurements, 273, kGreen);
  m_recorderGroup = MakeGroup(this, IDC_RECORDER_GROUP, kRecorderGroup, TextId::RecorderMeasurements);
  m_recorderList = MakeList(this, IDC_RECORDER_LIST, kRecorderList, QAbstractItemView::MultiSelection);
  m_skippedNote = new QLabel(this);
  m_skippedNote->setObjectName(QStringLiteral("IDC_SKIPPEDNAMES"));
  m_skippedNote->hide();
  m_readButton = MakeButton(this, IDC_READ, kRead, TextId::ReadRecorderMeasurements, 235, kRed);
  m_markButton = MakeButton(this, IDC_MARK, kMark, TextId::DeleteSelectedMeasurements, 234, kGreen);
  m_preview = new CChartContainer(std::u16string(), this);
  m_preview->setObjectName(ControlName(IDC_PREVIEW));
  Place(*m_preview, kPreview);
  m_preview->hide();

  connect(m_recorderList, &QListWidget::itemSelectionChanged, this, [this] { OnPreviewSelection(); });
  m_recorderList->installEventFilter(this);
  m_savedList->installEventFilter(this);
  connect(m_readButton, &QPushButton::clicked, this, [this] { OnReadRecorderMeasurements(); });
  connect(m_transferButton, &QPushButton::clicked, this, [this] { OnTransfer(); });
  connect(m_markButton, &QPushButton::clicked, this, [this] { OnMarkForDeletion(); });
  connect(m_savedList, &QListWidget::itemDoubleClicked, this, [this] { OnOpenSaved(); });
  connect(m_deleteSavedButton, &QPushButton::clicked, this, [this] { OnDeleteSaved(); });
}

bool CDlgQVMeas::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_recorderList && event->type() == QEvent::FocusOut) m_preview->hide();
  // Enter in the saved list opens the selected ride, as a double click does.
  if (watched == m_savedList && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      OnOpenSaved();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool CDlgQVMeas::FillSavedList() {
  m_savedList->clear();
  m_savedNames.clear();
  const CMeasurementStore store(g_MeasFolder);
  const auto names = store.List();
  if (!names) return false;
  // Sorted once at the end rather than at every insertion.
  m_savedList->setSortingEnabled(false);
  CTMLFile file;
  for (const std::filesystem::path& name : *names)
    if (file.Load(store.Folder() / name, kLoadSavedList)) AddSavedEntry(Title(file), name);
  m_savedList->setSortingEnabled(true);
  m_savedList->sortItems();
  return true;
}

QListWidgetItem* CDlgQVMeas::AddSavedEntry(const QString& title, const std::filesystem::path& name) {
  auto* item = new QListWidgetItem(title);
  item->setData(kEntryRole, static_cast<qulonglong>(m_savedNames.size()));
  m_savedNames.push_back(name);
  m_savedList->addItem(item);
  return item;
}

const std::filesystem::path* CDlgQVMeas::SavedName(const QListWidgetItem& item) const {
  const qulonglong index = item.data(kEntryRole).toULongLong();
  return index < m_savedNames.size() ? &m_savedNames[index] : nullptr;
}

// The open measurement's entry, which is not always the one selected: the user may have
// selected another one since opening it.
void CDlgQVMeas::UpdateSelectedEntry() {
  if (m_measurement == nullptr || !m_measurement->m_index.m_valid) return;
  for (int row = 0; row < m_savedList->count(); ++row) {
    QListWidgetItem* item = m_savedList->item(row);
    const std::filesystem::path* name = SavedName(*item);
    if (name == nullptr || g_MeasFolder / *name != m_measurement->m_path) continue;
    const bool selected = item->isSelected();
    // Taken out and put back so that the sorted list places the new title.
    m_savedList->takeItem(row);
    item->setText(Title(*m_measurement));
    m_savedList->addItem(item);
    if (selected) m_savedList->setCurrentItem(item);
    return;
  }
}

void CDlgQVMeas::OnReadRecorderMeasurements() {
  if (m_device == nullptr) return;
  const std::unique_ptr<CSplashScreenEx> progress = MakeRecorderProgressWindow(this);
  progress->Show();
  const std::u16string heldBefore = m_device->HeldSerial();
  const qv::Pending pending{m_device->m_settingsChanged, m_device->m_markedForDeletion};
  // A read that does not get through to the settings leaves the rides listed, and their copies.
  if (!ReadSettingsOfConnectedRecorder(progress.get())) {
    progress->Hide();
    Message(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
    return;
  }
  const std::filesystem::path temp = qv::MeasTempFolder();
  std::error_code error;
  std::filesystem::create_directories(temp, error);
  qv::RemoveFilesIn(temp);
  const bool read = m_device->ReadMeasurements(temp, CQVDevice::kMeasurementFolder, progress.get());
  progress->Hide();
  // Taking another recorder's settings gave up what was still to be written to the first.
  qv::TellIfPendingWasDropped(pending, heldBefore, m_device->HeldSerial());
  if (!read) {
    // The entries listed before may no longer exist in the recorder object, nor their copies.
    ClearRecorderList();
    ShowSkippedNames(0);
    Message(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
    return;
  }
  ShowSkippedNames(m_device->m_refusedNames.size());
  FillRecorderList();
  // A copy that failed ends the read early: the rides copied are listed, but the user must know
  // that the recorder holds more.
  if (m_device->m_ridesCopied < m_device->m_dirFiles.size())
    Message(TextId::ConnectionFailed, TextId::CaptionNote, PromptIcon::Error);
}

// Settings read earlier in the run are used again only while their recorder is the one
// connected: another recorder's rides are evaluated with their own recorder's calibration. A
// recorder that cannot be told apart may be the one held: its settings, with what is pending for
// them, stay, and the read ends.
bool CDlgQVMeas::ReadSettingsOfConnectedRecorder(platform::Progress* progress) {
  if (!m_device->m_settingsRead) return m_device->ReadParameters(progress);
  switch (m_device->IdentifyConnectedRecorder().match) {
    case CQVDevice::RecorderMatch::kHeld: return true;
    case CQVDevice::RecorderMatch::kOther: return m_device->ReadParameters(progress);
    default: return false;
  }
}

void CDlgQVMeas::ClearRecorderList() {
  m_preview->hide();
  m_recorderList->clear();
}

void CDlgQVMeas::FillRecorderList() {
  ClearRecorderList();
  if (m_device == nullptr) return;
  CTMLFile file;
  for (std::size_t i = 0; i < m_device->m_copiedFiles.size(); ++i) {
    const DIRFILEDEF& entry = m_device->m_copiedFiles[i];
    if (entry.marked || !file.Load(TempCopy(entry), kLoadRecorderList)) continue;
    auto* item = new QListWidgetItem(Title(file));
    item->setData(kEntryRole, static_cast<qulonglong>(i));
    m_recorderList->addItem(item);
  }
}

void CDlgQVMeas::ShowSkippedNames(std::size_t count) {
  m_skippedNote->setVisible(count > 0);
  m_fit.Place(*m_recorderList, Pixels(kRecorderList, count > 0 ? kSkippedNoteHeight : 0));
  if (count == 0) return;
  m_skippedNote->setText(platform::ToQString(
      count == 1 ? std::u16string(kOneNameSkipped) : qv::AsciiToUtf16(qv::FormatInt(static_cast<long long>(count))) + kNamesSkipped));
  m_fit.Place(*m_skippedNote, Pixels({kRecorderList.x, kRecorderList.y + kRecorderList.height - kSkippedNoteHeight,
                                      kRecorderList.width, kSkippedNoteHeight}));
}

std::size_t CDlgQVMeas::RecorderIndex(const QListWidgetItem& item) { return item.data(kEntryRole).toULongLong(); }

DIRFILEDEF* CDlgQVMeas::RecorderEntry(const QListWidgetItem& item) const {
  if (m_device == nullptr) return nullptr;
  const std::size_t index = RecorderIndex(item);
  return index < m_device->m_copiedFiles.size() ? &m_device->m_copiedFiles[index] : nullptr;
}

std::vector<QListWidgetItem*> CDlgQVMeas::SelectedRecorderItems() const {
  std::vector<QListWidgetItem*> items;
  for (int row = 0; row < m_recorderList->count(); ++row)
    if (m_recorderList->item(row)->isSelected()) items.push_back(m_recorderList->item(row));
  return items;
}

void CDlgQVMeas::OnPreviewSelection() {
  m_preview->hide();
  const QListWidgetItem* item = m_recorderList->currentItem();
  if (item == nullptr) return;
  const DIRFILEDEF* entry = RecorderEntry(*item);
  if (entry == nullptr || entry->marked || entry->done) return;
  CTMLFile file;
  if (file.Load(TempCopy(*entry), kLoadAll) && CChartContainer::ShowMeasurement(*m_preview, file)) m_preview->show();
}

// Each ride moves into the store before anything else happens to it, and its recorder entry is
// marked for deletion only once it is there.
void CDlgQVMeas::OnTransfer() {
  const std::vector<QListWidgetItem*> selected = SelectedRecorderItems();
  if (selected.empty()) {
    NothingSelected();
    return;
  }
  const CMeasurementStore store(g_MeasFolder);
  const std::u16string setName = m_device != nullptr ? m_device->m_intern.GetActiveLimitSetName() : std::u16string();
  for (const QListWidgetItem* item : selected) {
    const DIRFILEDEF* entry = RecorderEntry(*item);
    if (entry == nullptr || entry->marked) continue;
    const std::optional<std::filesystem::path> stored = store.TakeIn(TempCopy(*entry));
    if (!stored) continue;
    AddActiveSetName(*stored, setName);
    m_savedList->setCurrentItem(AddSavedEntry(item->text(), stored->filename()));
    m_device->MarkForDeletion(RecorderIndex(*item));
  }
  FillRecorderList();
}

// The stored ride keeps every byte the recorder wrote, records this program does not know or
// cannot read included: the set name is spliced in, and a file it cannot be put into stays as
// it was copied. The file is replaced only once written whole.
void CDlgQVMeas::AddActiveSetName(const std::filesystem::path& stored, std::u16string_view name) {
  if (name.empty()) return;
  const auto bytes = qv::ReadWholeFile(stored, CQVDevice::kMaxRecorderFileSize);
  if (!bytes) return;
  if (const auto named = WithActiveSetName(*bytes, name)) qv::SaveFileAtomic(stored, *named);
}

void CDlgQVMeas::OnMarkForDeletion() {
  const std::vector<QListWidgetItem*> selected = SelectedRecorderItems();
  if (!ConfirmDeletion(!selected.empty())) return;
  for (const QListWidgetItem* item : selected)
    if (RecorderEntry(*item) != nullptr) m_device->MarkForDeletion(RecorderIndex(*item));
  FillRecorderList();
}

bool CDlgQVMeas::SaveOpenMeasurementFirst() {
  if (!m_measurement->m_modified) return true;
  const PromptAnswer answer =
      Message(TextId::SaveOpenMeasurement, TextId::CaptionQuestion, PromptIcon::Question, PromptButtons::YesNoCancel);
  if (answer == PromptAnswer::Cancel) return false;
  if (answer == PromptAnswer::Yes && !m_measurement->Save()) {
    // Opening another measurement now would drop the changes that could not be saved.
    Message(TextId::MeasurementNotSaved, TextId::CaptionError, PromptIcon::Error);
    return false;
  }
  return true;
}

void CDlgQVMeas::OnOpenSaved() {
  const QList<QListWidgetItem*> selected = m_savedList->selectedItems();
  if (selected.isEmpty() || m_measurement == nullptr) return;
  const std::filesystem::path* name = SavedName(*selected.front());
  if (name == nullptr) return;
  const std::filesystem::path path = g_MeasFolder / *name;
  // A file that does not load whole would leave the open measurement half replaced while the
  // chart still shows the ride before: it is tried first, and the open measurement stays.
  if (!CTMLFile().Load(path, kLoadAll)) {
    Message(kOpenFailed, TextId::CaptionError, PromptIcon::Error);
    return;
  }
  if (!SaveOpenMeasurementFirst()) return;
  // The file may have changed while the question stood; the open measurement is half replaced then.
  if (!m_measurement->Load(path, kLoadAll)) {
    EmptyMainChart();
    Message(kOpenFailed, TextId::CaptionError, PromptIcon::Error);
    return;
  }
  m_measurement->Evaluate();
  if (m_mainChart == nullptr) return;
  if (!CChartContainer::ShowMeasurement(*m_mainChart, *m_measurement)) {
    EmptyMainChart();
    // The list shows the ride's title; its file is what the user can look at or remove.
    Message(kCannotShow + qv::PathToUtf16(path), TextId::CaptionError, PromptIcon::Error);
    return;
  }
  m_mainChart->update();
  m_mainChart->setFocus();
}

// The chart keeps nothing of a ride the pages no longer hold: neither its curves nor the title
// that a print of the chart would carry.
void CDlgQVMeas::EmptyMainChart() {
  if (m_mainChart == nullptr) return;
  m_mainChart->ResetContainer();
  m_mainChart->SetContainerName({});
  m_mainChart->update();
}

void CDlgQVMeas::OnDeleteSaved() {
  const QList<QListWidgetItem*> selected = m_savedList->selectedItems();
  if (!ConfirmDeletion(!selected.isEmpty())) return;
  QListWidgetItem* item = selected.front();
  const std::filesystem::path* name = SavedName(*item);
  if (name == nullptr) return;
  if (!CMeasurementStore(g_MeasFolder).MoveToBackup(*name)) {
    Message(kDeleteFailed, TextId::CaptionError, PromptIcon::Error);
    return;
  }
  delete m_savedList->takeItem(m_savedList->row(item));
}

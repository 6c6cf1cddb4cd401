// The limit-value sets page over a parameter copy read from the simulated recorder: the tiles of
// the sets, the active set, new sets with their tile files and names, stored factory sets, and
// deletions, with the editor driven as the user drives it.
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>
#include <set>

#include "app/pages/BitmapPickerCombo.h"
#include "app/pages/DlgQVGWS.h"
#include "app/pages/GWSPropDlg.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "platform/Bitmap.h"
#include "platform/ButtonST.h"
#include "platform/ResourcePixmaps.h"
#include "recorder/DeviceImageCatalogue.h"
#include "recorder/DeviceImages.h"
#include "recorder/ImageDef.h"
#include "recorder/QVDevice.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tools/DisplayImageInstaller.h"

namespace {

using platform::PromptAnswer;
using platform::PromptIcon;

constexpr QRgb kTextColour = 0xFF000000;  // the name is drawn in black; the blank tile has none

// The user-definition folder's tile files, by set number.
std::set<int> TileFiles() {
  std::set<int> numbers;
  for (const auto& entry : std::filesystem::directory_iterator(qv::UserDefinitionFolder())) {
    const std::string name = entry.path().filename().string();
    if (name.size() == 12 && name.starts_with("USRDF") && name.ends_with(".USR")) numbers.insert(std::stoi(name.substr(5, 3)));
  }
  return numbers;
}

// Two pictures alike pixel by pixel: the same size, the same see-through pixels, and the same
// colour wherever they are not see-through.
bool SamePicture(const QImage& a, const QImage& b) {
  if (a.size() != b.size() || a.isNull()) return false;
  const QImage x = a.convertToFormat(QImage::Format_ARGB32);
  const QImage y = b.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < x.height(); ++row)
    for (int column = 0; column < x.width(); ++column) {
      const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
      if (qAlpha(p) != qAlpha(q) || (qAlpha(p) != 0 && p != q)) return false;
    }
  return true;
}

int CountPixels(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
  return count;
}

}  // namespace

class DlgQVGWSQTest : public QObject {
  Q_OBJECT

 private:
  CQVInternStruct& Copy() { return m_device->m_intern; }
  QListWidget* List() { return m_page->findChild<QListWidget*>(QStringLiteral("IDC_1010")); }
  CBitmapPickerCombo* Combo() { return m_page->findChild<CBitmapPickerCombo*>(QStringLiteral("IDC_1029")); }
  CButtonST* NewSetButton() { return m_page->findChild<CButtonST*>(QStringLiteral("IDC_1021")); }

  std::vector<int> SetNumbers() {
    std::vector<int> numbers;
    for (int i = 0; i < Copy().m_limitSetCount; ++i) numbers.push_back(Copy().m_limitSets[static_cast<std::size_t>(i)].number);
    return numbers;
  }

  // Runs `action`, which is to open the editor, and `drive` on the editor once it is shown; the
  // editor must have ended when `action` returns.
  void WithEditor(const std::function<void()>& action, const std::function<void(CGWSPropDlg&)>& drive) {
    m_editorOpened = false;
    QTimer shown;
    shown.setSingleShot(true);
    connect(&shown, &QTimer::timeout, this, [&] {
      auto* editor = dynamic_cast<CGWSPropDlg*>(QApplication::activeModalWidget());
      if (editor == nullptr) return;
      m_editorOpened = true;
      drive(*editor);
      if (editor->isVisible()) editor->reject();  // a drive that failed half-way
    });
    shown.start(0);
    action();
  }
  void DoubleClickSet(int index) {
    QListWidget* list = List();
    const QRect rect = list->visualItemRect(list->item(index));
    // As a mouse gives it: a click, then the second press as a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
  }
  // The text of edit `id` when the editor is opened on set `index` (and cancelled).
  QString ShownInEditor(int index, int id) {
    QString shown;
    WithEditor([this, index] { DoubleClickSet(index); },
               [&shown, id](CGWSPropDlg& editor) { shown = editor.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id))->text(); });
    return m_editorOpened ? shown : QStringLiteral("<no editor>");
  }
  // A new set named `name`, its limits left empty.
  void AddSet(const QString& name) {
    WithEditor([this] { NewSetButton()->click(); },
               [name](CGWSPropDlg& editor) {
                 editor.findChild<QLineEdit*>(QStringLiteral("IDC_1015"))->setText(name);
                 editor.findChild<QPushButton*>(QStringLiteral("IDC_IDOK"))->click();
               });
    QVERIFY(m_editorOpened);
  }
  void DeleteSet(int index) {
    m_prompt->Queue(PromptAnswer::Yes);
    WithEditor([this, index] { DoubleClickSet(index); },
               [](CGWSPropDlg& editor) { editor.findChild<QPushButton*>(QStringLiteral("IDC_1011"))->click(); });
    QVERIFY(m_editorOpened);
  }
  QImage ListPicture(int row) { return List()->item(row)->icon().pixmap(QSize(275, 23)).toImage(); }
  // The picture the combo draws for an item: its bitmap with white see-through.
  QImage ComboPicture(int row) {
    const platform::Bitmap* bitmap = Combo()->ItemBitmap(row);
    return bitmap == nullptr ? QImage() : platform::MaskedBitmapImage(*bitmap, QColor::fromRgb(kImageWhite));
  }
  // Opens set `index`, types `typed` into the edits named by id, goes through every edit as a
  // user tabbing through them would, and presses OK.
  void EditSet(int index, const std::vector<std::pair<int, QString>>& typed = {}) {
    WithEditor([this, index] { DoubleClickSet(index); },
               [&typed](CGWSPropDlg& editor) {
                 for (const auto& [id, text] : typed) editor.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id))->setText(text);
                 for (QLineEdit* edit : editor.findChildren<QLineEdit*>()) {
                   edit->setFocus();
                   QFocusEvent out(QEvent::FocusOut);
                   QApplication::sendEvent(edit, &out);
                 }
                 editor.findChild<QPushButton*>(QStringLiteral("IDC_IDOK"))->click();
               });
    QVERIFY(m_editorOpened);
  }
  // Opens set `index`, goes into edit `id` and types `typed` over its text key by key (nothing
  // when empty), then leaves the edit with Tab and presses OK, or presses OK (Return) in it.
  void TypeAndLeave(int index, int id, const QString& typed, bool tab) {
    WithEditor([this, index] { DoubleClickSet(index); },
               [&](CGWSPropDlg& editor) {
                 editor.activateWindow();
                 QVERIFY(QTest::qWaitForWindowActive(&editor));
                 auto* edit = editor.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id));
                 edit->setFocus();
                 QVERIFY(edit->hasFocus());
                 if (!typed.isEmpty()) {
                   QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
                   QTest::keyClicks(edit, typed);
                 }
                 if (!tab) return QTest::keyClick(edit, Qt::Key_Return);
                 QTest::keyClick(edit, Qt::Key_Tab);
                 QVERIFY(!edit->hasFocus());
                 editor.findChild<QPushButton*>(QStringLiteral("IDC_IDOK"))->click();
               });
    QVERIFY(m_editorOpened);
  }
  void ExpectTheListAndComboShowEverySet() {
    QCOMPARE(List()->count(), int(Copy().m_limitSetCount));
    QCOMPARE(Combo()->count(), int(Copy().m_limitSetCount));
    for (int i = 0; i < List()->count(); ++i) {
      QVERIFY(!List()->item(i)->icon().isNull());
      QVERIFY(Combo()->ItemBitmap(i) != nullptr);
    }
  }

  std::unique_ptr<qvtest::TempFolder> m_root;
  std::filesystem::path m_previousRoot;
  std::vector<IMAGEDEF> m_images;  // the display images as the start-up builds them
  std::unique_ptr<qvtest::ScriptedPrompt> m_prompt;
  std::unique_ptr<qvtest::RecorderRig> m_rig;
  std::unique_ptr<CQVDevice> m_device;
  std::unique_ptr<CDlgQVGWS> m_page;
  bool m_editorOpened = false;

 private slots:
  void initTestCase() {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
    m_root = std::make_unique<qvtest::TempFolder>();
    m_previousRoot = g_DataRoot;
    g_DataRoot = m_root->Path();
    QVERIFY(InstallDisplayImages(g_DataRoot));
    CQVInternStruct intern;
    QVERIFY(CreateDeviceImages(intern, nullptr));
    m_images = intern.m_images;
  }
  void cleanupTestCase() {
    g_DataRoot = m_previousRoot;
    m_root.reset();
  }

  // The recorder's typical block with the six factory sets, read through its link; the
  // limit-set file is made from it, with the factory names in every language.
  void init() {
    std::filesystem::remove_all(qv::UserDefinitionFolder());
    std::filesystem::create_directories(qv::UserDefinitionFolder());
    m_prompt = std::make_unique<qvtest::ScriptedPrompt>();
    m_rig = std::make_unique<qvtest::RecorderRig>();
    m_rig->recorder.firmwareVersion = "1.42";
    std::vector<std::uint8_t> record = qvtest::ParameterRecordBuilder(1102).Typical().Build();
    record.resize(qvtest::SimulatedRecorder::kRecordLength);
    m_rig->recorder.parameterRecord = record;
    m_device = std::make_unique<CQVDevice>(m_rig->Library());
    QVERIFY(m_device->ReadParameters(nullptr));
    Copy().m_images = m_images;
    // The typical record's unit table is made up; a recorder holds the table the program last
    // computed for its sensors, with the raw limits as they are.
    Copy().ComputeThresholds(true);
    QCOMPARE(SetNumbers(), (std::vector<int>{149, 150, 151, 152, 153, 154}));
    m_page = std::make_unique<CDlgQVGWS>();
    m_page->SetDevice(m_device.get());
    m_page->EnablePage(true);
    m_page->show();  // so that the list lays out its tiles where a double click finds them
  }
  void cleanup() {
    m_page.reset();
    m_device.reset();
    m_rig.reset();
    // Gone before the check, so that a failed test leaves no prompt behind for the next.
    const int unexpected = m_prompt->Unexpected();
    m_prompt.reset();
    QCOMPARE(unexpected, 0);
  }

  void showsEverySetsTileInTheListAndTheCombo() {
    QCOMPARE(m_page->objectName(), QStringLiteral("IDD_207"));
    ExpectTheListAndComboShowEverySet();
    QCOMPARE(List()->iconSize(), QSize(275, 23));
    QCOMPARE(Combo()->currentIndex(), int(Copy().m_activeLimitSet));
    QCOMPARE(NewSetButton()->toolTip(), QStringLiteral("Neuen Grenzwertsatz anlegen"));
    // The list's tile is the set's tile decoded over the list's background, the combo's the same
    // picture, and each set's tile is its own.
    const QImage listTile = List()->item(2)->icon().pixmap(QSize(275, 23)).toImage();
    QCOMPARE(listTile.size(), QSize(Combo()->ItemBitmap(2)->width, Combo()->ItemBitmap(2)->height));
    for (int i = 0; i < List()->count(); ++i) {
      QVERIFY2(SamePicture(ListPicture(i), ComboPicture(i)), qPrintable(QStringLiteral("set %1").arg(i)));
      if (i > 0) QVERIFY(!SamePicture(ListPicture(i), ListPicture(i - 1)));
    }
  }

  void theControlsFollowThePageAndFillOnlyOnceSettingsWereRead() {
    m_page->EnablePage(false);
    QVERIFY(!List()->isEnabled() && !Combo()->isEnabled() && !NewSetButton()->isEnabled());
    CDlgQVGWS unread;
    CQVDevice device{m_rig->Library()};
    unread.SetDevice(&device);
    QVERIFY(!unread.findChild<QListWidget*>(QStringLiteral("IDC_1010"))->isEnabled());
    unread.EnablePage(true);
    QVERIFY(unread.findChild<QListWidget*>(QStringLiteral("IDC_1010"))->isEnabled());
    QCOMPARE(unread.findChild<QListWidget*>(QStringLiteral("IDC_1010"))->count(), 0);
    QCOMPARE(unread.findChild<QComboBox*>(QStringLiteral("IDC_1029"))->count(), 0);
  }

  // The choice becomes the active set and the raw limits are computed anew from the limits.
  void choosingASetMakesItActive() {
    m_device->m_settingsChanged = false;
    const std::uint32_t raw = Copy().m_limitSets[3].rawLimits[2];
    Copy().m_limitSets[3].limits[3] = 0.8;
    Combo()->setCurrentIndex(3);
    QCOMPARE(int(Copy().m_activeLimitSet), 3);
    QVERIFY(m_device->m_settingsChanged);
    QVERIFY(Copy().m_limitSets[3].rawLimits[2] != raw);
  }

  void aNewSetRefusedWithoutSettingsOrWhenSixteenExist_data() {
    QTest::addColumn<bool>("settingsRead");
    QTest::addColumn<int>("sets");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<PromptIcon>("icon");
    QTest::newRow("no settings read") << false << 6
                                      << "Es konnte kein angeschlossener Quorvantrix gefunden werden!\nÜberprüfen Sie die Treiberinstallation!"
                                      << "Hinweis" << PromptIcon::Warning;
    QTest::newRow("sixteen sets") << true << 16 << "Die maximale Anzahl an Grenzwertsätzen ist bereits erreicht."
                                  << "Fehler" << PromptIcon::Error;
  }
  void aNewSetRefusedWithoutSettingsOrWhenSixteenExist() {
    QFETCH(bool, settingsRead);
    QFETCH(int, sets);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    QFETCH(PromptIcon, icon);
    while (Copy().m_limitSetCount < sets) QVERIFY(Copy().AppendLimitSet(GWSDEF{}));
    m_device->m_settingsRead = settingsRead;
    m_device->m_settingsChanged = false;
    m_prompt->Queue(PromptAnswer::Ok);
    WithEditor([this] { NewSetButton()->click(); }, [](CGWSPropDlg&) {});
    QVERIFY(!m_editorOpened);
    QCOMPARE(m_prompt->Asked().size(), std::size_t(1));
    QCOMPARE(QString::fromStdU16String(m_prompt->Asked()[0].text), text);
    QCOMPARE(QString::fromStdU16String(m_prompt->Asked()[0].caption), caption);
    QCOMPARE(m_prompt->Asked()[0].icon, icon);
    QCOMPARE(int(Copy().m_limitSetCount), sets);
    QVERIFY(!m_device->m_settingsChanged);
  }

  // The first new set is number 167 with its tile file; after deletions each new set takes a
  // number no set has, so no two sets share a tile file.
  void newSetsGetTheirOwnNumberAndTileFile() {
    m_device->m_settingsChanged = false;
    AddSet(QStringLiteral("Aufzug Nord"));
    QCOMPARE(SetNumbers(), (std::vector<int>{149, 150, 151, 152, 153, 154, 167}));
    QCOMPARE(TileFiles(), (std::set<int>{167}));
    QVERIFY(m_device->m_settingsChanged);
    ExpectTheListAndComboShowEverySet();
    // Every language shows the saved file.
    for (int l = 0; l < qv::kRecorderLanguages; ++l)
      QCOMPARE(Copy().GetImagePath(167, l), qv::UserDefinitionFolder() / "USRDF167.USR");

    AddSet(QStringLiteral("B"));
    AddSet(QStringLiteral("C"));
    QCOMPARE(SetNumbers(), (std::vector<int>{149, 150, 151, 152, 153, 154, 167, 168, 169}));
    DeleteSet(6);
    QCOMPARE(TileFiles(), (std::set<int>{168, 169}));
    AddSet(QStringLiteral("D"));  // slot 8's number 169 is still in use
    QCOMPARE(SetNumbers(), (std::vector<int>{149, 150, 151, 152, 153, 154, 168, 169, 161}));
    DeleteSet(6);  // 168
    AddSet(QStringLiteral("E"));
    QCOMPARE(SetNumbers(), (std::vector<int>{149, 150, 151, 152, 153, 154, 169, 161, 162}));
    QCOMPARE(TileFiles(), (std::set<int>{161, 162, 169}));
    ExpectTheListAndComboShowEverySet();
    QCOMPARE(Copy().m_limitSets[8].names[0], std::u16string(u"E"));
  }

  // The tile the list shows for a new set carries the name typed into the editor; the corners
  // outside its frame, in the tile's transparent colour, are see-through.
  void aNewSetsTileCarriesItsName() {
    AddSet(QString());
    AddSet(QStringLiteral("Aufzug Nord"));
    const auto tile = [this](int row) {
      return List()->item(row)->icon().pixmap(QSize(275, 23)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    QCOMPARE(CountPixels(tile(6), kTextColour), 0);
    QVERIFY(CountPixels(tile(7), kTextColour) > 20);
    QCOMPARE(qAlpha(tile(7).pixel(0, 0)), 0);
    QCOMPARE(qAlpha(tile(7).pixel(10, 10)), 255);
  }

  // The name is the set's in the language it was typed in; the others get at most 49 characters.
  void aLongNameIsCutOnlyInTheOtherLanguages() {
    Copy().m_deviceLanguage = 3;
    const QString name = QStringLiteral("Personenaufzug Haus B, Treppenhaus Ost, Baujahr 1987, Nr. 12");
    QCOMPARE(name.size(), 60);
    AddSet(name);
    const GWSDEF& set = Copy().m_limitSets[6];
    for (int l = 0; l < qv::kRecorderLanguages; ++l) {
      const std::u16string expected = l == 3 ? name.toStdU16String() : name.left(49).toStdU16String();
      QCOMPARE(set.names[static_cast<std::size_t>(l)], expected);
    }
  }

  // A factory set keeps its tile and names; its limit is stored in SI units and as a raw value.
  void editingAFactorySetStoresItsLimitsOnly() {
    Copy().m_velocityUnit = 1;  // f/s
    const GWSDEF before = Copy().m_limitSets[1];
    const std::vector<std::uint8_t> tile = Copy().m_images[150].slot[0].data;
    m_device->m_settingsChanged = false;
    WithEditor([this] { DoubleClickSet(1); },
               [](CGWSPropDlg& editor) {
                 QVERIFY(!editor.findChild<QLineEdit*>(QStringLiteral("IDC_1015"))->isEnabled());
                 editor.findChild<QLineEdit*>(QStringLiteral("IDC_1023"))->setText(QStringLiteral("3.25"));
                 editor.findChild<QPushButton*>(QStringLiteral("IDC_IDOK"))->click();
               });
    QVERIFY(m_editorOpened);
    const GWSDEF& set = Copy().m_limitSets[1];
    QVERIFY(set.IsEnabled(9));
    // Opened again, the editor shows the value as it was typed, and in m/s what it is in SI units.
    QCOMPARE(ShownInEditor(1, 1023), QStringLiteral("3.25"));
    Copy().m_velocityUnit = 0;
    QCOMPARE(ShownInEditor(1, 1023), QStringLiteral("0.99"));
    QCOMPARE(set.names, before.names);
    QCOMPARE(set.number, before.number);
    QCOMPARE(Copy().m_images[150].slot[0].data, tile);
    QVERIFY(TileFiles().empty());
    QVERIFY(m_device->m_settingsChanged);
  }

  // The edits show rounded digits. OK without a change, after going through every edit, keeps
  // every raw limit as it was, in every unit: the factory set 150 keeps 792, 396 and 1645, and a
  // set typed to the hundredth keeps its creep duration of 253 samples and its velocities.
  void okWithoutAChangeKeepsEveryRawLimit_data() {
    QTest::addColumn<int>("acceleration");
    QTest::addColumn<int>("velocity");
    QTest::addColumn<int>("jerk");
    QTest::newRow("m/s² m/s m/s³") << 0 << 0 << 0;
    QTest::newRow("mg f/s f/s³") << 1 << 1 << 1;
    QTest::newRow("g m/s f/s³") << 2 << 0 << 1;
    QTest::newRow("Gal f/s m/s³") << 3 << 1 << 0;
    QTest::newRow("f/s² m/s f/s³") << 4 << 0 << 1;
  }
  void okWithoutAChangeKeepsEveryRawLimit() {
    QFETCH(int, acceleration);
    QFETCH(int, velocity);
    QFETCH(int, jerk);
    Copy().SetDefaults();
    GWSDEF typed;
    typed.number = 167;
    typed.limits = {5.06, 0.123, 0.05, 0.77, 0.33, 0.61, 0.29, 1.13, 1.07, 1.63, 0.97};
    typed.enableMask = 0x7FF;
    QVERIFY(Copy().AppendLimitSet(typed));
    Copy().ComputeThresholds(false);
    QCOMPARE(Copy().m_limitSets[1].rawLimits[2], 792u);
    QCOMPARE(Copy().m_limitSets[1].rawLimits[3], 396u);
    QCOMPARE(Copy().m_limitSets[1].rawLimits[6], 1645u);
    QCOMPARE(Copy().m_limitSets[6].creepDurationRaw, std::uint16_t(253));
    Copy().m_accelerationUnit = static_cast<std::uint8_t>(acceleration);
    Copy().m_velocityUnit = static_cast<std::uint8_t>(velocity);
    Copy().m_jerkUnit = static_cast<std::uint8_t>(jerk);
    m_page->EnablePage(true);
    const std::array<GWSDEF, 16> before = Copy().m_limitSets;

    for (int index : {1, 6}) EditSet(index);

    for (std::size_t i = 0; i < before.size(); ++i) {
      const QByteArray set = QByteArray::number(int(i));
      QVERIFY2(Copy().m_limitSets[i].rawLimits == before[i].rawLimits, set.constData());
      QVERIFY2(Copy().m_limitSets[i].creepDurationRaw == before[i].creepDurationRaw, set.constData());
      QVERIFY2(Copy().m_limitSets[i].enableMask == before[i].enableMask, set.constData());
    }

    // A changed edit takes its typed value; the limits beside it stay where they were.
    EditSet(1, {{1036, QStringLiteral("777")}});
    QVERIFY(Copy().m_limitSets[1].rawLimits[2] != before[1].rawLimits[2]);
    QCOMPARE(Copy().m_limitSets[1].rawLimits[3], 396u);
    QCOMPARE(Copy().m_limitSets[1].rawLimits[6], 1645u);
  }

  // The raw value behind the shown digits is kept only while nothing is typed into its edit;
  // the same typed text stores the same raw value whether the edit is left with Tab before OK or
  // OK is pressed in it. Set 6: a creep duration of 253 samples (5.06 s, shown 5.1) and an
  // acceleration maximum of 1016 counts (0.77 m/s²; 0.7749 m/s² is 1022 counts).
  void theKeptValueEndsWithTheTyping_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::uint32_t>("raw");  // the creep duration or limit 3, as the edit names
    QTest::addColumn<bool>("tab");
    const struct {
      const char* name;
      int edit;
      const char* typed;
      std::uint32_t raw;
    } rows[] = {
        {"nothing typed", 1046, "", 253},
        {"the shown 5.1 typed again", 1046, "5.1", 255},
        {"5,1", 1046, "5,1", 255},
        {"5.10", 1046, "5.10", 255},
        {"5.06, more digits than shown", 1046, "5.06", 253},
        {"acceleration, nothing typed", 1036, "", 1016},
        {"acceleration as shown", 1036, "0.77", 1016},
        {"acceleration with more digits than shown", 1036, "0,7749", 1022},
    };
    for (const auto& row : rows) {
      for (const bool tab : {true, false}) {
        QTest::newRow(QByteArray(row.name).append(tab ? ", Tab" : ", OK").constData())
            << row.edit << QString::fromLatin1(row.typed) << row.raw << tab;
      }
    }
  }
  void theKeptValueEndsWithTheTyping() {
    QFETCH(int, edit);
    QFETCH(QString, typed);
    QFETCH(std::uint32_t, raw);
    QFETCH(bool, tab);
    Copy().m_accelerationUnit = 0;
    GWSDEF set;
    set.limits.fill(GWSDEF::kNotSet);
    set.limits[0] = 5.06;
    set.limits[3] = 0.77;
    set.enableMask = 0x009;
    QVERIFY(Copy().AppendLimitSet(set));
    Copy().ComputeThresholds(false);
    QCOMPARE(Copy().m_limitSets[6].creepDurationRaw, std::uint16_t(253));
    QCOMPARE(Copy().m_limitSets[6].rawLimits[2], 1016u);
    m_page->EnablePage(true);
    QCOMPARE(ShownInEditor(6, 1046), QStringLiteral("5.1"));
    QCOMPARE(ShownInEditor(6, 1036), QStringLiteral("0.77"));

    TypeAndLeave(6, edit, typed, tab);
    const GWSDEF& stored = Copy().m_limitSets[6];
    QVERIFY(m_prompt->Asked().empty());
    // The other limit, not typed into, keeps its raw value.
    if (edit == 1046) {
      QCOMPARE(std::uint32_t(stored.creepDurationRaw), raw);
      QCOMPARE(stored.rawLimits[2], 1016u);
    } else {
      QCOMPARE(stored.rawLimits[2], raw);
      QCOMPARE(stored.creepDurationRaw, std::uint16_t(253));
    }
  }

  // The report page and the report read a 32-bit raw limit as a signed number: the editor takes
  // a value up to the largest signed count, which its message names, and refuses any above
  // with that message, in each unit. Set 1, in the typical record's units.
  void aLimitKeepsToTheSignedRawRange_data() {
    QTest::addColumn<int>("acceleration");
    QTest::addColumn<int>("velocity");
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");  // empty: taken
    QTest::addColumn<std::uint32_t>("raw");
    const QString startMax = QStringLiteral("Der Grenzwert „Beschleunigung beim Anfahren – höchstens“ ist ungültig.\nErlaubt sind Zahlen von 0 bis ");
    const QString stopMax = QStringLiteral("Der Grenzwert „Verzögerung beim Anhalten – höchstens“ ist ungültig.\nErlaubt sind Zahlen von 0 bis ");
    const QString speedMax = QStringLiteral("Der Grenzwert „Nenngeschwindigkeit – höchstens“ ist ungültig.\nErlaubt sind Zahlen von 0 bis ");
    // The largest signed count, 2147483647, is 1627708.954 m/s², 165982659.375 mg or 106805.048 f/s;
    // typed numbers are 32-bit floats, and the largest is the largest float below (1627708.875,
    // 165982656, 106805.046875), the next number above the next float.
    const QString ms2 = startMax + QStringLiteral("1627708.88 m/s².");
    QTest::newRow("m/s²: the largest") << 0 << 0 << 1036 << "1627708.88" << QString() << 2147483543u;
    QTest::newRow("m/s²: the next number above") << 0 << 0 << 1036 << "1627709" << ms2 << 0u;
    QTest::newRow("m/s²: 2000000") << 0 << 0 << 1036 << "2000000" << ms2 << 0u;
    QTest::newRow("m/s²: the unsigned field's largest") << 0 << 0 << 1036 << "3255417.90" << ms2 << 0u;
    QTest::newRow("m/s²: 1000000") << 0 << 0 << 1036 << "1000000" << QString() << 1319329013u;
    const QString mg = stopMax + QStringLiteral("165982656.00 mg.");
    QTest::newRow("mg: the largest") << 1 << 0 << 1042 << "165982656" << QString() << 2147483603u;
    QTest::newRow("mg: the next number above") << 1 << 0 << 1042 << "165982672" << mg << 0u;
    const QString fs = speedMax + QStringLiteral("106805.05 f/s.");
    QTest::newRow("f/s: the largest") << 0 << 1 << 1023 << "106805.05" << QString() << 2147483621u;
    QTest::newRow("f/s: the next number above") << 0 << 1 << 1023 << "106805.06" << fs << 0u;
  }
  void aLimitKeepsToTheSignedRawRange() {
    QFETCH(int, acceleration);
    QFETCH(int, velocity);
    QFETCH(int, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(std::uint32_t, raw);
    Copy().m_accelerationUnit = static_cast<std::uint8_t>(acceleration);
    Copy().m_velocityUnit = static_cast<std::uint8_t>(velocity);
    m_page->EnablePage(true);
    const GWSDEF before = Copy().m_limitSets[1];
    if (!message.isEmpty()) m_prompt->Queue(PromptAnswer::Ok);
    bool stayedOpen = false;
    WithEditor([this] { DoubleClickSet(1); },
               [&](CGWSPropDlg& editor) {
                 auto* field = editor.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(edit));
                 field->setFocus();
                 QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                 QTest::keyClicks(field, typed);
                 editor.findChild<QPushButton*>(QStringLiteral("IDC_IDOK"))->click();
                 stayedOpen = editor.isVisible();
               });
    QVERIFY(m_editorOpened);
    const int limit = edit == 1036 ? 3 : edit == 1042 ? 5 : 9;
    if (message.isEmpty()) {
      QVERIFY(m_prompt->Asked().empty());
      QVERIFY(!stayedOpen);
      QVERIFY(Copy().m_limitSets[1].IsEnabled(limit));
      QCOMPARE(Copy().m_limitSets[1].rawLimits[static_cast<std::size_t>(limit - 1)], raw);
      QVERIFY(raw <= 0x7FFFFFFFu);
      return;
    }
    QVERIFY(stayedOpen);
    QCOMPARE(m_prompt->Asked().size(), std::size_t(1));
    QCOMPARE(QString::fromStdU16String(m_prompt->Asked()[0].text), message);
    QVERIFY(Copy().m_limitSets[1] == before);
  }

  // The recorder's language writes a decimal point; a typed comma is the separator all the same,
  // and "1,1" is not cut to 1.
  void aCommaTypedInAPointLanguageIsTheSeparator() {
    Copy().m_accelerationUnit = 0;
    QVERIFY(!Copy().UsesDecimalComma());
    EditSet(2, {{1036, QStringLiteral("1,1")}});
    EditSet(3, {{1036, QStringLiteral("1.1")}});
    EditSet(4, {{1036, QStringLiteral("1")}});
    QCOMPARE(m_prompt->Asked().size(), std::size_t(0));
    QVERIFY(Copy().m_limitSets[2].IsEnabled(3));
    QCOMPARE(Copy().m_limitSets[2].rawLimits[2], Copy().m_limitSets[3].rawLimits[2]);
    QVERIFY(Copy().m_limitSets[2].rawLimits[2] > Copy().m_limitSets[4].rawLimits[2]);
    QCOMPARE(ShownInEditor(2, 1036), QStringLiteral("1.10"));
  }

  // Sets read from a recorder may share a number: the tile file goes with the last of them.
  void aTileFileSharedBySetsGoesWithTheLastOfThem() {
    IMAGEDEF tile;
    QVERIFY(CreateImageFromResource(tile, 0, kBlankTileResource, u"USRDF170.000", 0, 0, kImageWhite));
    const std::filesystem::path made = qv::UserDefinitionFolder() / "made.usr";
    QVERIFY(SaveImageFile(tile, 0, made));
    const std::optional<std::vector<std::uint8_t>> tileFile = qv::ReadWholeFile(made, 1 << 20);
    QVERIFY(tileFile);
    std::filesystem::remove(made);
    m_rig->recorder.Files().AddFile("FEDRESU/USRDF170.USR", *tileFile);
    qvtest::ParameterRecordBuilder builder(1102);
    builder.Typical().U8(789, 8);
    for (int slot : {6, 7}) builder.U8(69 + 45 * static_cast<std::size_t>(slot), 170).U16(69 + 45 * static_cast<std::size_t>(slot) + 43, 0x008);
    std::vector<std::uint8_t> record = builder.Build();
    record.resize(qvtest::SimulatedRecorder::kRecordLength);
    m_rig->recorder.parameterRecord = record;
    QVERIFY(m_device->ReadParameters(nullptr));
    m_page->EnablePage(true);
    QCOMPARE(SetNumbers(), (std::vector<int>{149, 150, 151, 152, 153, 154, 170, 170}));
    QCOMPARE(TileFiles(), (std::set<int>{170}));

    DeleteSet(6);
    QCOMPARE(SetNumbers(), (std::vector<int>{149, 150, 151, 152, 153, 154, 170}));
    QCOMPARE(TileFiles(), (std::set<int>{170}));
    ExpectTheListAndComboShowEverySet();
    QVERIFY(!ListPicture(6).isNull());

    DeleteSet(6);
    QCOMPARE(SetNumbers(), (std::vector<int>{149, 150, 151, 152, 153, 154}));
    QVERIFY(TileFiles().empty());
  }

  void cancellingTheEditorChangesNothing() {
    const std::array<GWSDEF, 16> before = Copy().m_limitSets;
    m_device->m_settingsChanged = false;
    WithEditor([this] { DoubleClickSet(2); },
               [](CGWSPropDlg& editor) {
                 editor.findChild<QLineEdit*>(QStringLiteral("IDC_1023"))->setText(QStringLiteral("2"));
                 editor.findChild<QPushButton*>(QStringLiteral("IDC_IDCANCEL"))->click();
               });
    QVERIFY(m_editorOpened);
    QVERIFY(Copy().m_limitSets == before);
    QVERIFY(!m_device->m_settingsChanged);
  }

  // The active index names the same set after a deletion, or the first set when the active set
  // itself was deleted; deleting every set leaves it at 0.
  void theActiveSetAfterDeletions_data() {
    QTest::addColumn<int>("active");
    QTest::addColumn<QList<int>>("deletions");
    QTest::addColumn<int>("expected");
    QTest::newRow("a set before it") << 3 << QList<int>{1} << 2;
    QTest::newRow("a set after it") << 3 << QList<int>{5} << 3;
    QTest::newRow("the active set") << 3 << QList<int>{3} << 0;
    QTest::newRow("the last, active") << 5 << QList<int>{5} << 0;
    QTest::newRow("two before it") << 4 << QList<int>{0, 0} << 2;
    QTest::newRow("every set") << 2 << QList<int>{5, 4, 3, 2, 1, 0} << 0;
  }
  void theActiveSetAfterDeletions() {
    QFETCH(int, active);
    QFETCH(QList<int>, deletions);
    QFETCH(int, expected);
    Combo()->setCurrentIndex(active);
    const int activeNumber = Copy().m_limitSets[static_cast<std::size_t>(active)].number;
    for (int index : deletions) DeleteSet(index);
    QCOMPARE(int(Copy().m_limitSetCount), 6 - int(deletions.size()));
    QCOMPARE(int(Copy().m_activeLimitSet), expected);
    if (!deletions.contains(active)) QCOMPARE(int(Copy().m_limitSets[static_cast<std::size_t>(expected)].number), activeNumber);
    ExpectTheListAndComboShowEverySet();
    QCOMPARE(Combo()->currentIndex(), Copy().m_limitSetCount > 0 ? expected : -1);
  }

  // The repaired count is what a write then sends, in a record whose check word holds.
  void aCountBeyondTheSlotsIsRepairedToTheFactorySets() {
    Copy().m_limitSetCount = 20;
    Copy().Encode();  // as read from a recorder that counts 20
    m_page->EnablePage(true);
    QCOMPARE(int(Copy().m_limitSetCount), 6);
    QCOMPARE(List()->count(), 6);
    QVERIFY(m_device->WriteParameters(nullptr));
    const std::vector<std::uint8_t>& held = m_rig->recorder.parameterRecord;
    QCOMPARE(int(held[789]), 6);
    QCOMPARE(int(qvtest::ParameterCheckWord(held, 0, 1039)), held[1039] << 8 | held[1040]);
  }
};

QTEST_MAIN(DlgQVGWSQTest)
#include "DlgQVGWSQTest.moc"

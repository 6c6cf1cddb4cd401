// The settings page offscreen, over a recorder object whose settings were read from the
// simulated recorder: what stays disabled before the read, the units and the language with their
// effects on the parameter copy, the profile values, the logo and folder choices answered by the
// test, and the calibration's messages.
#include <sys/stat.h>

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "app/ProfileKeys.h"
#include "app/pages/BitmapPickerCombo.h"
#include "app/pages/DlgQVSettings.h"
#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/Profile.h"
#include "recorder/DeviceImageCatalogue.h"
#include "recorder/QVDevice.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tools/DisplayImageInstaller.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Touch = qvtest::SimulatedRecorder::RawTouch;

// The recorder's own language list: the image of each language's button.
constexpr std::uint8_t kLanguageImages[15] = {0x15, 0x16, 0x0F, 0x9C, 0x9D, 0xA0, 0xB1, 0xB2,
                                              0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9};
// The image shown by every entry of the language list past the 44th. ReadSettings loads it
// together with the fifteen listed images.
constexpr int kOtherLanguageImage = 21;
// The nine unit radio buttons. Laid out as rows of five, two and two (see
// theUnitButtonsShowTheirWholeTexts), which the unit rows below set as acceleration, velocity and
// jerk.
const int kUnitButtons[] = {1034, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046};

// A recorder's record: acceleration in mg, velocity in f/s, jerk in f/s³, language 1 (German).
Bytes RecorderRecord() {
  // Typical() fills the whole record, then the fifteen language images are written over it.
  qvtest::ParameterRecordBuilder record;
  record.Typical();
  // Entries are four bytes apart, from offset 790 to 790 + 4 * 14 = 846. The test of 50 languages
  // later reads each entry's image back as m_languages[entry][0].
  for (int entry = 0; entry < 15; ++entry) record.U8(790 + 4 * static_cast<std::size_t>(entry), kLanguageImages[entry]);
  return record.Build();
}

// Reads at most 1 << 20 = 1048576 bytes. A missing or unreadable file becomes an empty vector, so
// a comparison with expected bytes fails instead of stopping the test.
Bytes FileBytes(const fs::path& path) { return qv::ReadWholeFile(path, 1 << 20).value_or(Bytes{}); }

// The file itself, not its content: a copy would make a new one.
ino_t Inode(const fs::path& path) {
  struct stat status {};
  // 0 stands for a failed stat, so a file that vanished does not compare equal to the inode it
  // had.
  return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A page over a recorder object, with its own data root (holding the display images), profile,
// message boxes and file dialogs.
class PageRig {
 public:
  // The previous globals are saved in the initialiser list so the destructor can put them back for
  // the next test. The config home is redirected before the profile key is set, so profile reads
  // and writes go to this rig's own folder.
  PageRig() : m_previousRoot(g_DataRoot), m_previousMeasFolder(g_MeasFolder) {
    ::setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
    platform::Profile::SetRegistryKey(u"Quorvantrix", u"Quorvantrix");
    // The data root is set first; the measurement store and user definition folder are asked for
    // after it, then created so the page finds them.
    g_DataRoot = m_root.Path();
    g_MeasFolder = qv::DefaultMeasStore();
    fs::create_directories(qv::UserDefinitionFolder());
    fs::create_directories(g_MeasFolder);
    // Each read of the simulated recorder is answered with this record: units mg, f/s and f/s³ and
    // language 1.
    recorder.parameterRecord = RecorderRecord();
  }
  // Restores only the two globals. The temporary folders and the page go away afterwards with the
  // members.
  ~PageRig() {
    g_DataRoot = m_previousRoot;
    g_MeasFolder = m_previousMeasFolder;
  }
  // A copy's destructor would restore the globals a second time, over whatever a later rig had
  // set.
  PageRig(const PageRig&) = delete;
  PageRig& operator=(const PageRig&) = delete;

  // Replaces any earlier page. The device is handed over before any test shows or clicks the page.
  CDlgQVSettings& MakePage() {
    page = std::make_unique<CDlgQVSettings>();
    page->SetDevice(&device);
    return *page;
  }

  // The recorder's settings read as the read button does, with the language buttons loaded in
  // every language as at start-up.
  bool ReadSettings() {
    // The display images must exist under the data root before ReloadImage can read the files that
    // DeviceImageFileName names.
    if (!InstallDisplayImages(g_DataRoot)) return false;
    std::vector<int> images(std::begin(kLanguageImages), std::end(kLanguageImages));
    images.push_back(kOtherLanguageImage);
    // Sixteen images, each loaded in every recorder language. Button() then finds a bitmap
    // whatever m_deviceLanguage the read sets.
    for (const int image : images) {
      for (int language = 0; language < qv::kRecorderLanguages; ++language) {
        if (!ReloadImage(device.m_intern.m_images[static_cast<std::size_t>(image)], language,
                         DeviceImageFileName(image, language)))
          return false;
      }
    }
    // Success is judged by the device's own flag, not by a return value.
    device.ReadParameters(nullptr);
    return device.m_settingsRead;
  }

  template <class Control>
  Control* Find(int id) const {
    // Every control is looked up by object name: Find<QLabel>(1036) asks for "IDC_1036". findChild
    // gives null when no child has that name and type.
    return page->findChild<Control*>(QStringLiteral("IDC_") + QString::number(id));
  }
  // The language picker, a combo of bitmaps, not of texts.
  CBitmapPickerCombo& Languages() const { return *Find<CBitmapPickerCombo>(1027); }

 private:
  qvtest::TempFolder m_config;
  qvtest::TempFolder m_root;
  fs::path m_previousRoot;
  fs::path m_previousMeasFolder;

 public:
  qvtest::RecorderRig rig;
  // Refers into rig, which is declared just above and so is built first.
  qvtest::SimulatedRecorder& recorder = rig.recorder;
  // Built from rig.Library(), so this member must stay declared after rig.
  CQVDevice device{rig.Library()};
  // Answers the page's message boxes from a queue and records each request, read back through
  // Asked().
  qvtest::ScriptedPrompt prompt;
  // Answers file and folder dialogs from paths queued with QueuePath. It records FileRequests and
  // FolderStarts and counts Unexpected dialogs that had no queued answer.
  qvtest::ScriptedDialogs dialogs;
  // Declared last, so it is destroyed first, while the device it was given still exists.
  std::unique_ptr<CDlgQVSettings> page;
};

// Chooses item `index` of the open list with the mouse, as a user does.
void Choose(CBitmapPickerCombo& combo, int index) {
  // Opens the list the way a user does, so the pick goes through the combo's own popup handling.
  combo.showPopup();
  QAbstractItemView* list = combo.view();
  // QTRY_VERIFY keeps polling and processing events until the popup shows. On failure it returns
  // from this helper only, with the failure recorded for the test.
  QTRY_VERIFY(list->isVisible());
  const QModelIndex item = list->model()->index(index, 0);
  // Scrolls first, because an item outside the visible part (say index 19 of 20) has no rectangle
  // to click.
  list->scrollTo(item);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
  // Waits for the popup to close, so the choice has been handled before the caller checks it.
  QTRY_VERIFY(!list->isVisible());
}

// The bitmap the recorder object holds for `image` in the recorder's language.
const platform::Bitmap* Button(CQVDevice& device, int image) {
  // The page's items are compared with this pointer, so equality means the very same bitmap
  // object.
  return GetImageBitmap(device.m_intern.m_images[static_cast<std::size_t>(image)], device.m_intern.m_deviceLanguage, nullptr);
}

}  // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name.
class DlgQVSettingsQTest : public QObject {
  Q_OBJECT

 private slots:
  // Loaded once for all tests; every expected title, filter and message below is German.
  void initTestCase() { qv::LoadGermanUITexts(g_UIText); }

  // Before the first read, the page's recorder controls stay disabled and empty whatever
  // EnablePage is told.
  void theRecorderSettingsStayDisabledUntilTheFirstRead() {
    PageRig rig;
    CDlgQVSettings& page = rig.MakePage();
    page.show();
    // Tab changes before any read hand the page the recorder's flag, which is still clear.
    for (const bool on : {false, rig.device.m_settingsRead, false, rig.device.m_settingsRead}) {
      page.EnablePage(on);
      QVERIFY(!rig.Languages().isEnabled());
      QCOMPARE(rig.Languages().count(), 0);
      // The message names the id of the button that failed.
      for (const int id : kUnitButtons) QVERIFY2(!rig.Find<QRadioButton>(id)->isEnabled(), qPrintable(QString::number(id)));
    }
    // The program's own options are there all the time.
    for (const int id : {1069, 1070, 1073, 1071}) QVERIFY(rig.Find<QAbstractButton>(id)->isEnabled());
    // The folder field is never editable; it only shows the folder, as
    // theMeasurementFolderChangesOnlyWhenOneIsChosen checks.
    QVERIFY(!rig.Find<QLineEdit>(1075)->isEnabled());

    QVERIFY(rig.ReadSettings());
    page.EnablePage(rig.device.m_settingsRead);
    QVERIFY(rig.Languages().isEnabled());
    QCOMPARE(rig.Languages().count(), 15);
    // Index 1 because the record holds language 1.
    QCOMPARE(rig.Languages().currentIndex(), 1);
    // The list shows the device's own bitmaps in the recorder's language, compared by pointer
    // through Button().
    for (int entry = 0; entry < 15; ++entry) QCOMPARE(rig.Languages().ItemBitmap(entry), Button(rig.device, kLanguageImages[entry]));
    for (const int id : kUnitButtons) QVERIFY(rig.Find<QRadioButton>(id)->isEnabled());
    // The record's units: mg, f/s, f/s³.
    for (const int id : kUnitButtons) QCOMPARE(rig.Find<QRadioButton>(id)->isChecked(), id == 1039 || id == 1044 || id == 1046);

    // A later read that failed disables them again.
    page.EnablePage(false);
    // Disabling after a successful read must undo the enabling, not just the initial state.
    QVERIFY(!rig.Languages().isEnabled());
    for (const int id : kUnitButtons) QVERIFY(!rig.Find<QRadioButton>(id)->isEnabled());
  }

  // Each unit whole beside its indicator, inside the group box, clear of its neighbour and of
  // the labels' text, and each column aligned over the rows.
  void theUnitButtonsShowTheirWholeTexts() {
    PageRig rig;
    CDlgQVSettings& page = rig.MakePage();
    page.show();
    // The unit group box. Each button must lie inside it and right of the labels' widest text end.
    const QRect box = rig.Find<QWidget>(1030)->geometry();
    int labelsEnd = 0;
    for (const int id : {1031, 1032, 1033}) {
      const QLabel& label = *rig.Find<QLabel>(id);
      // End of the text itself, not of the label widget, which may be wider than its text.
      labelsEnd = std::max(labelsEnd, label.x() + label.fontMetrics().horizontalAdvance(label.text()));
    }
    // The same layout as kUnitButtons, split into rows.
    const std::vector<std::vector<int>> rows = {{1034, 1039, 1040, 1041, 1042}, {1043, 1044}, {1045, 1046}};
    for (const std::vector<int>& row : rows) {
      for (std::size_t column = 0; column < row.size(); ++column) {
        const QRadioButton& button = *rig.Find<QRadioButton>(row[column]);
        const QRect place = button.geometry();
        // A width below the size hint would clip the unit's text.
        QVERIFY2(place.width() >= button.sizeHint().width(), qPrintable(button.text()));
        QVERIFY2(box.contains(place), qPrintable(button.text()));
        QVERIFY2(place.left() > labelsEnd, qPrintable(button.text()));
        // Each button starts right of its left neighbour, so neighbours never overlap.
        if (column > 0) QVERIFY(place.left() > rig.Find<QRadioButton>(row[column - 1])->geometry().right());
        // Column alignment is measured against the first row, which has the most columns.
        QCOMPARE(place.left(), rig.Find<QRadioButton>(rows[0][column])->x());
      }
    }
  }

  // Expected unit codes after a click. Example: 1041 "Gal" sets acceleration to 3 and leaves
  // velocity and jerk at the record's 1 and 1.
  void aUnitClickStoresItRecomputesAndMarksTheSettingsChanged_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("acceleration");
    QTest::addColumn<int>("velocity");
    QTest::addColumn<int>("jerk");
    // The record holds mg, f/s and f/s³.
    QTest::newRow("m/s") << 1043 << 1 << 0 << 1;
    // Clicking the unit already checked must still count as a change.
    QTest::newRow("f/s, the unit already set") << 1044 << 1 << 1 << 1;
    QTest::newRow("m/s²") << 1034 << 0 << 1 << 1;
    QTest::newRow("g") << 1040 << 2 << 1 << 1;
    QTest::newRow("Gal") << 1041 << 3 << 1 << 1;
    QTest::newRow("f/s²") << 1042 << 4 << 1 << 1;
    QTest::newRow("m/s³") << 1045 << 1 << 1 << 0;
  }
  void aUnitClickStoresItRecomputesAndMarksTheSettingsChanged() {
    QFETCH(int, button);
    QFETCH(int, acceleration);
    QFETCH(int, velocity);
    QFETCH(int, jerk);
    PageRig rig;
    QVERIFY(rig.ReadSettings());
    CDlgQVSettings& page = rig.MakePage();
    page.show();
    page.EnablePage(true);
    CQVInternStruct& intern = rig.device.m_intern;
    // Two clicks: the second lands on a button that is already checked and must store, recompute
    // and mark again.
    for (int click = 0; click < 2; ++click) {
      // Reset before each click, so the second click has to set the flag by itself.
      rig.device.m_settingsChanged = false;
      // A value no recompute yields, so the check below proves the thresholds were recomputed.
      intern.m_jerkThreshold = {1, -1};
      QTest::mouseClick(rig.Find<QRadioButton>(button), Qt::LeftButton);
      QCOMPARE(int{intern.m_accelerationUnit}, acceleration);
      QCOMPARE(int{intern.m_velocityUnit}, velocity);
      QCOMPARE(int{intern.m_jerkUnit}, jerk);
      QVERIFY(rig.device.m_settingsChanged);
      // A unit change is applied without a restart, unlike a language change.
      QVERIFY(!rig.device.m_restartNeeded);
      // The thresholds of the recorder's sensitivity, and the record encoded with the new units.
      QCOMPARE(intern.m_jerkThreshold, (std::array<std::int16_t, 2>{329, -329}));
      const std::span<const std::uint8_t> record = std::as_const(intern).Data();
      // The record keeps the order velocity, acceleration, jerk at bytes 1004 to 1006, which
      // differs from the field order. The "Gal" row expects {1, 3, 1}.
      QCOMPARE((std::array<int, 3>{record[1004], record[1005], record[1006]}), (std::array<int, 3>{velocity, acceleration, jerk}));
    }
  }

  // Expected language after a pick. In a list of twenty, picks at 15 and 19 are refused and the
  // language stays 1; picks in lists of ten or fifteen are taken.
  void onlyALanguageWithNamesAndTilesIsTaken_data() {
    QTest::addColumn<int>("languageCount");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("language");  // afterwards; the recorder's was 1
    QTest::newRow("the first") << 15 << 0 << 0;
    QTest::newRow("the last of fifteen") << 15 << 14 << 14;
    QTest::newRow("a list of ten") << 10 << 9 << 9;
    QTest::newRow("the sixteenth of twenty") << 20 << 15 << 1;
    QTest::newRow("the last of twenty") << 20 << 19 << 1;
    QTest::newRow("the language already set") << 15 << 1 << 1;
  }
  void onlyALanguageWithNamesAndTilesIsTaken() {
    QFETCH(int, languageCount);
    QFETCH(int, chosen);
    QFETCH(int, language);
    PageRig rig;
    QVERIFY(rig.ReadSettings());
    CQVInternStruct& intern = rig.device.m_intern;
    // Overridden after the read and before the page is made, so the list is built with this many
    // entries.
    intern.m_languageCount = static_cast<std::uint8_t>(languageCount);
    // A taken pick recomputes, and this field then reads 19. A refused pick leaves the 0 in place.
    intern.m_languages[19][3] = 0;  // renumbered by a recompute
    CDlgQVSettings& page = rig.MakePage();
    page.show();
    page.EnablePage(true);
    QCOMPARE(rig.Languages().count(), languageCount);

    Choose(rig.Languages(), chosen);

    // Picking the language already set counts as not taken, so nothing is flagged.
    const bool taken = language != 1;
    QCOMPARE(int{intern.m_deviceLanguage}, language);
    QCOMPARE(rig.Languages().currentIndex(), language);
    QCOMPARE(rig.device.m_settingsChanged, taken);
    // A language change needs a restart, unlike a unit change.
    QCOMPARE(rig.device.m_restartNeeded, taken);
    QCOMPARE(int{intern.m_languages[19][3]}, taken ? 19 : 0);
    // Byte 1008 of the record holds the language, written back only on a taken pick.
    QCOMPARE(int{std::as_const(intern).Data()[1008]}, language);
  }

  // Beyond 44 entries, each extra entry shows kOtherLanguageImage instead of its own image.
  void aLanguageListOfMoreThan44EntriesShowsTheFirstButtonBeyondThem() {
    PageRig rig;
    QVERIFY(rig.ReadSettings());
    CQVInternStruct& intern = rig.device.m_intern;
    intern.m_languageCount = 50;
    // No bitmap is loaded for this image, so entry 20 has none (checked below).
    intern.m_languages[20][0] = 200;  // an image that no language holds
    CDlgQVSettings& page = rig.MakePage();
    page.EnablePage(true);

    CBitmapPickerCombo& languages = rig.Languages();
    QCOMPARE(languages.count(), 50);
    for (int entry = 0; entry < 50; ++entry) {
      // Entries 0 to 43 show their own image from the language table; 44 to 49 all show the other
      // image.
      const int image = entry < 44 ? intern.m_languages[static_cast<std::size_t>(entry)][0] : kOtherLanguageImage;
      QCOMPARE(languages.ItemBitmap(entry), Button(rig.device, image));
    }
    QCOMPARE(languages.ItemBitmap(20), nullptr);
    // The last entry does have a bitmap, because ReadSettings loaded the other image.
    QVERIFY(languages.ItemBitmap(49) != nullptr);
    // The fixed item size of the language picker.
    QCOMPARE(QSize(languages.ItemWidth(), languages.ItemHeight()), QSize(96, 28));
    QCOMPARE(languages.currentIndex(), 1);
  }

  // With nothing stored, limits default to on and the label shows the default logo text. An empty
  // name counts as no logo, and a stored path with a folder is shown as its file name only.
  void profileValuesAreShownWrittenAndReadBack_data() {
    QTest::addColumn<std::optional<int>>("printLimits");
    QTest::addColumn<std::optional<QString>>("logo");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("shown");
    QTest::newRow("nothing stored") << std::optional<int>() << std::optional<QString>() << true << "Standardlogo";
    QTest::newRow("an empty logo") << std::optional<int>(1) << std::optional<QString>("") << true << "Standardlogo";
    QTest::newRow("no limits, a logo") << std::optional<int>(0) << std::optional<QString>("firma.bmp") << false << "firma.bmp";
    QTest::newRow("a logo stored with its folder")
        << std::optional<int>(1) << std::optional<QString>("C:\\Bilder\\firma.jpg") << true << "firma.jpg";
  }
  void profileValuesAreShownWrittenAndReadBack() {
    QFETCH(std::optional<int>, printLimits);
    QFETCH(std::optional<QString>, logo);
    QFETCH(bool, checked);
    QFETCH(QString, shown);
    PageRig rig;
    // Written before the page is made, because the page reads the profile when it is built.
    if (printLimits) QVERIFY(qv::WritePrintLimits(*printLimits));
    if (logo) QVERIFY(platform::Profile::WriteProfileString(u"Report", u"LogoFileName", logo->toStdU16String()));
    CDlgQVSettings& page = rig.MakePage();
    page.show();
    QCOMPARE(rig.Find<QCheckBox>(1069)->isChecked(), checked);
    QCOMPARE(rig.Find<QLabel>(1036)->text(), shown);

    // Each click toggles the box and writes the profile at once. A freshly built temporary page
    // then reads the stored value back.
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(rig.Find<QCheckBox>(1069), Qt::LeftButton);
      checked = !checked;
      QCOMPARE(qv::ReadPrintLimits(), checked ? 1 : 0);
      QCOMPARE(CDlgQVSettings().findChild<QCheckBox*>("IDC_1069")->isChecked(), checked);
    }
  }

  // The chosen logo lies outside the data root and has a non-ASCII name. A file of the same name
  // already in the data root holds other bytes.
  void aChosenLogoIsCopiedIntoTheDataRootAndNamedInTheProfile() {
    PageRig rig;
    qvtest::TempFolder pictures;
    const fs::path chosen = pictures.Path() / "Firmenlogo Müller.bmp";
    const Bytes logo = {'B', 'M', 1, 2, 3, 4, 5};
    QVERIFY(qv::SaveFileAtomic(chosen, logo));
    QVERIFY(qv::SaveFileAtomic(g_DataRoot / "Firmenlogo Müller.bmp", Bytes{9, 9}));  // an older choice
    CDlgQVSettings& page = rig.MakePage();
    page.show();
    // One answer for the one file dialog the button opens.
    rig.dialogs.QueuePath(chosen);

    QTest::mouseClick(rig.Find<QPushButton>(1070), Qt::LeftButton);

    QCOMPARE(rig.dialogs.FileRequests().size(), std::size_t{1});
    const platform::FileDialogRequest& request = rig.dialogs.FileRequests()[0];
    QCOMPARE(request.title, std::u16string(u"Logo wählen"));
    // Five filters in this order, the catch-all first.
    QCOMPARE(request.filters, (std::vector<platform::FileFilter>{{u"Alle Dateitypen", u"*.*"},
                                                               {u"BMP", u"*.bmp"},
                                                               {u"JPG", u"*.jpg"},
                                                               {u"GIF", u"*.gif"},
                                                               {u"JPEG", u"*.jpeg"}}));
    // The older file in the data root is overwritten with the chosen bytes, and the source is left
    // as it was.
    QCOMPARE(FileBytes(g_DataRoot / "Firmenlogo Müller.bmp"), logo);
    QCOMPARE(FileBytes(chosen), logo);
    // The profile keeps the bare file name, without folder. "-" is the default for a missing key.
    QCOMPARE(platform::Profile::GetProfileString(u"Report", u"LogoFileName", u"-"), std::u16string(u"Firmenlogo Müller.bmp"));
    // The label shows as much of the name as its width holds, and the whole name as its tooltip.
    const QLabel& shown = *rig.Find<QLabel>(1036);
    QCOMPARE(shown.toolTip(), QStringLiteral("Firmenlogo Müller.bmp"));
    // Either the whole name fits or it is elided with an ellipsis character.
    QVERIFY(shown.text() == shown.toolTip() || shown.text().contains(QChar(0x2026)));
    QVERIFY(shown.fontMetrics().horizontalAdvance(shown.text()) <= shown.width());
  }

  // A logo already in the data root is neither copied onto itself nor rewritten: its inode stays
  // the same.
  void theLogoAlreadyInTheDataRootIsTakenAsItIs() {
    PageRig rig;
    const fs::path inRoot = g_DataRoot / "logo.png";
    const Bytes logo = {0x89, 'P', 'N', 'G', 7, 7, 7};
    QVERIFY(qv::SaveFileAtomic(inRoot, logo));
    const ino_t file = Inode(inRoot);
    // Not shown: QTest clicks reach hidden widgets as well.
    rig.MakePage();
    // Chosen by its own path, and by another path to it.
    rig.dialogs.QueuePath(inRoot);
    // Names the same file only once ".." is folded, since no folder of that name is created.
    rig.dialogs.QueuePath(g_DataRoot / "Segami" / ".." / "logo.png");

    for (int choice = 0; choice < 2; ++choice) {
      QTest::mouseClick(rig.Find<QPushButton>(1070), Qt::LeftButton);
      QCOMPARE(FileBytes(inRoot), logo);
      QCOMPARE(Inode(inRoot), file);
      QCOMPARE(qv::ReadLogoFileName(), std::u16string(u"logo.png"));
      QCOMPARE(rig.Find<QLabel>(1036)->text(), QStringLiteral("logo.png"));
    }
    // Only the two queued dialogs were opened.
    QCOMPARE(rig.dialogs.Unexpected(), 0);
  }

  // A cancelled dialog, a missing file and a folder all leave the stored name "alt.bmp" in place.
  void aLogoNotChosenOrNotCopiedChangesNothing_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("name");  // in the test's folder
    QTest::newRow("cancelled") << false << "";
    QTest::newRow("a file that is gone") << true << "verschwunden.bmp";
    QTest::newRow("a folder") << true << "Ordner";
  }
  void aLogoNotChosenOrNotCopiedChangesNothing() {
    QFETCH(bool, answered);
    QFETCH(QString, name);
    PageRig rig;
    qvtest::TempFolder pictures;
    // Created so the "a folder" row picks a real directory.
    fs::create_directories(pictures.Path() / "Ordner");
    QVERIFY(qv::WriteLogoFileName(u"alt.bmp"));
    rig.MakePage();
    // The cancelled row answers with no path.
    rig.dialogs.QueuePath(answered ? std::optional<fs::path>(pictures.Path() / name.toStdString()) : std::nullopt);

    QTest::mouseClick(rig.Find<QPushButton>(1070), Qt::LeftButton);

    QCOMPARE(qv::ReadLogoFileName(), std::u16string(u"alt.bmp"));
    QCOMPARE(rig.Find<QLabel>(1036)->text(), QStringLiteral("alt.bmp"));
    // Nothing is copied into the data root. For the cancelled row the name is empty, so the path
    // is the data root itself, which exists; hence the second clause.
    QVERIFY(!fs::exists(g_DataRoot / name.toStdString()) || name.isEmpty());
    QCOMPARE(rig.dialogs.Unexpected(), 0);
    // None of these cases raises a message box.
    QVERIFY(rig.prompt.Asked().empty());
  }

  // A page lower than its template keeps the language selection in its frame once it is
  // filled with the recorder's pictures.
  void theFilledLanguageSelectionFitsAPageLowerThanItsTemplate() {
    // The page is halved in height before it is shown and filled with pictures only afterwards, so
    // the check covers the layout after filling.
    PageRig rig;
    CDlgQVSettings& page = rig.MakePage();
    page.resize(page.width(), page.height() / 2);
    page.show();
    QVERIFY(rig.ReadSettings());
    page.EnablePage(true);
    const QWidget* frame = page.findChild<QWidget*>(QStringLiteral("IDC_1026"));
    QVERIFY(frame != nullptr);
    // The failure message shows the combo's bottom against the frame's bottom.
    QVERIFY2(frame->geometry().contains(rig.Languages().geometry()),
             qPrintable(QStringLiteral("%1 in %2").arg(rig.Languages().geometry().bottom()).arg(frame->geometry().bottom())));
  }

  // The callback counts how often the page reports a new measurement folder.
  void theMeasurementFolderChangesOnlyWhenOneIsChosen() {
    PageRig rig;
    qvtest::TempFolder elsewhere;
    const fs::path before = g_MeasFolder;
    int refills = 0;
    rig.MakePage().SetMeasFolderChanged([&refills] { ++refills; });
    QLineEdit& shown = *rig.Find<QLineEdit>(1075);
    // The field shows the current folder as soon as the page is built.
    QCOMPARE(shown.text(), QString::fromStdString(before.string()));

    // Cancelled: the global, the profile key (still missing, so the default "-") and the field are
    // unchanged, with no callback.
    rig.dialogs.QueuePath(std::nullopt);
    QTest::mouseClick(rig.Find<QPushButton>(1073), Qt::LeftButton);
    QCOMPARE(g_MeasFolder, before);
    QCOMPARE(platform::Profile::GetProfileString(u"Settings", u"MeasFolder", u"-"), std::u16string(u"-"));
    QCOMPARE(shown.text(), QString::fromStdString(before.string()));
    QCOMPARE(refills, 0);

    // A real folder changes the global, the profile and the field with its tooltip, and fires the
    // callback once.
    rig.dialogs.QueuePath(elsewhere.Path());
    QTest::mouseClick(rig.Find<QPushButton>(1073), Qt::LeftButton);
    QCOMPARE(g_MeasFolder, elsewhere.Path());
    QCOMPARE(qv::ReadMeasFolder({}), elsewhere.Path());
    QCOMPARE(shown.text(), QString::fromStdString(elsewhere.Path().string()));
    QCOMPARE(shown.toolTip(), shown.text());
    QCOMPARE(refills, 1);
    QVERIFY(rig.prompt.Asked().empty());

    // A name as Qt gives back a folder whose name is not UTF-8: no such folder exists.
    const fs::path undecoded = elsewhere.Path() / "M\xEF\xBF\xBDller";
    // This path does not exist on disk. The page refuses it with one message naming the path and
    // changes nothing.
    rig.dialogs.QueuePath(undecoded);
    QTest::mouseClick(rig.Find<QPushButton>(1073), Qt::LeftButton);
    QCOMPARE(rig.prompt.Asked().size(), std::size_t{1});
    QCOMPARE(rig.prompt.Asked()[0].text, u"Der Ordner " + qv::PathToUtf16(undecoded) +
                                             u" ist unter diesem Namen nicht zu finden und wird nicht als Messungsordner "
                                             u"verwendet.\nEnthält sein Name nicht lesbare Zeichen, wählen Sie bitte "
                                             u"einen anderen Ordner.");
    QCOMPARE(g_MeasFolder, elsewhere.Path());
    QCOMPARE(qv::ReadMeasFolder({}), elsewhere.Path());
    QCOMPARE(refills, 1);
    QVERIFY(!fs::exists(undecoded));

    // Each dialog starts at the current folder: the first two at the original, the third at the
    // folder chosen in between.
    QCOMPARE(rig.dialogs.FolderStarts(), (std::vector<fs::path>{before, before, elsewhere.Path()}));
    QCOMPARE(rig.dialogs.Unexpected(), 0);
  }

  void theCalibrationButtonReportsTheOutcome_data() {
    // Each entry is the simulated recorder's answer at one target; an empty optional means no
    // touch.
    QTest::addColumn<std::vector<std::optional<Touch>>>("touches");
    QTest::addColumn<bool>("calibrated");
    const std::vector<std::optional<Touch>> good = {Touch{226, 110}, Touch{130, 182}, Touch{34, 38}, Touch{130, 110}};
    QTest::newRow("four good touches") << good << true;
    // A touch at the first target only.
    QTest::newRow("no touch at the second target") << std::vector<std::optional<Touch>>{Touch{226, 110}} << false;
    // Four points on one straight line.
    QTest::newRow("points on one line")
        << std::vector<std::optional<Touch>>{Touch{0, 0}, Touch{1, 1}, Touch{2, 2}, Touch{3, 3}} << false;
  }
  void theCalibrationButtonReportsTheOutcome() {
    QFETCH(std::vector<std::optional<Touch>>, touches);
    QFETCH(bool, calibrated);
    PageRig rig;
    rig.recorder.touches = touches;
    // The simulated recorder's reply to raw command 'd' arrives after 1500 ms, so the calibration
    // runs against a slow reply.
    rig.recorder.rawReplyDelayMs['d'] = 1500;
    rig.MakePage();
    // One Ok answer for the outcome message.
    rig.prompt.Queue(platform::PromptAnswer::Ok);

    QTest::mouseClick(rig.Find<QPushButton>(1071), Qt::LeftButton);

    const platform::PromptRequest expected =
        calibrated ? platform::PromptRequest{u"Kalibrierung erfolgreich abgeschlossen", u"Hinweis",
                                             platform::PromptIcon::Information, platform::PromptButtons::Ok}
                   : platform::PromptRequest{u"Fehler bei der Touchscreen-Kalibrierung!\n\nAbbruch", u"Fehler",
                                             platform::PromptIcon::Error, platform::PromptButtons::Ok};
    // Exactly one message: success with information icon, or error with error icon.
    QCOMPARE(rig.prompt.Asked(), std::vector<platform::PromptRequest>{expected});
    QCOMPARE(rig.recorder.TouchCoefficients(),
             calibrated ? std::optional<Bytes>(Bytes{171, 0, 249, 0, 171, 243}) : std::optional<Bytes>());
    // The recorder is left out of touch mode in both outcomes.
    QVERIFY(!rig.recorder.TouchMode());
    // Calibration does not count as a settings change.
    QVERIFY(!rig.device.m_settingsChanged);
  }
};

// Supplies main, with a QApplication, for this test class. The .moc include below is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(DlgQVSettingsQTest)
#include "DlgQVSettingsQTest.moc"

// The report page on its own: the ride's figures in the measurement's units with OK/NOK icons
// against the active limit-value set, number texts by unit and recorder language, the vibration
// dialog, the lift edits that mark the measurement modified, saving, and a measurement without
// valid results that must not show the figures of the one before.
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <climits>
#include <functional>
#include <memory>

#include "app/pages/DlgQVReport.h"
#include "app/pages/VibAddOnDlg.h"
#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "measdata/TMLFile.h"
#include "platform/Resources.h"
#include "tests/app/ReportPageRig.h"
#include "tests/support/measdata/ReportRide.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

namespace fs = std::filesystem;
using platform::PromptIcon;

// Copies exactly text.size() UTF-16 units, so no terminating zero is needed and a zero character
// inside the text is kept as part of the QString.
QString Q(std::u16string_view text) { return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())); }

// Classifies what a limit-icon label shows. Other means a visible pixmap that matches neither the
// OK image nor the NOK image.
enum class Icon { Hidden, Ok, Nok, Other };

// Used only to word failure messages. The switch covers each enumerator, and Other falls through
// to the same "other" text as any value outside the enum.
const char* Name(Icon icon) {
  switch (icon) {
    case Icon::Hidden: return "hidden";
    case Icon::Ok: return "OK";
    case Icon::Nok: return "NOK";
    case Icon::Other: break;
  }
  return "other";
}

// Rebuilds a resource bitmap as an opaque RGB32 image so that it can be compared pixel for pixel
// with OnWhite's result. A failed load falls back to a default-constructed Bitmap instead of
// failing here. The comparison in IconOf then decides the outcome.
QImage ResourceImage(int id) {
  const platform::Bitmap bitmap = platform::Resources::LoadBitmap(id).value_or(platform::Bitmap());
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) image.setPixel(x, y, 0xFF000000u | bitmap.At(x, y));
  }
  return image;
}

// A shown icon as it looks on white, where its see-through background is the bitmap's own white.
QImage OnWhite(const QPixmap& shown) {
  // The page shows the icon with a see-through background (showsTheRidesFiguresLiftDataAndSet
  // checks alpha 0 at pixel 0,0). Painting it onto white restores the bitmap's own white
  // background, and only then can QImage equality with ResourceImage hold.
  QImage image(shown.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter(&image).drawPixmap(0, 0, shown);
  return image;
}

// The exact prompt every failed save must raise. It is compared as a whole PromptRequest: text,
// caption, icon and buttons.
const platform::PromptRequest kNotSaved{u"Die Messung konnte nicht gespeichert werden.", u"Fehler", PromptIcon::Error,
                                        platform::PromptButtons::Ok};

// The seven limit icons, in the order of the page's rows.
constexpr int kIcons[] = {1056, 1057, 1058, 1059, 1060, 1061, 1062};

}  // namespace

// QtTest runs init before and cleanup after every slot. Each test therefore starts with a new rig,
// a freshly written and loaded ride, and a new page that points at it.
class DlgQVReportQTest : public QObject {
  Q_OBJECT

 private:
  // Supplies the temporary folder and the scripted prompt. It is reset last, after the page and
  // the file that use its folder are gone.
  std::unique_ptr<qvtest::ReportPageRig> m_rig;
  // The page holds only a pointer to this file. It is declared before m_page, so even without
  // cleanup the page is destroyed first.
  std::unique_ptr<CTMLFile> m_file;
  // Created in init and given the measurement before any ShowResults call, which is the order
  // every test relies on.
  std::unique_ptr<CDlgQVReport> m_page;

  // A measurement loaded from a file of the temporary folder and made the report ride.
  std::unique_ptr<CTMLFile> LoadRide(const char* name) {
    // The typical measurement is rewritten on each call. A name reused in a loop, such as
    // "case.tml" or "ride.tml", therefore starts from the same bytes every time, whatever an
    // earlier case saved or changed.
    const fs::path path = m_rig->Path() / name;
    if (!qvtest::TypicalMeasurement().WriteTo(path)) return nullptr;
    auto file = std::make_unique<CTMLFile>();
    // A failed write or load yields nullptr. init checks this with QVERIFY, and the loops
    // dereference it directly.
    if (!file->Load(path, kLoadAll)) return nullptr;
    // The expected figures, icons, set name and lift texts in the tests below are those of the
    // file after this call.
    qvtest::MakeReportRide(*file);
    return file;
  }

  template <typename T>
  T* Control(int id) const {
    // Controls are found by the object name "IDC_<id>". A missing control or a wrong type gives
    // nullptr. The helpers below dereference it unchecked, so a renamed control crashes the test
    // instead of failing it.
    return m_page->findChild<T*>(QStringLiteral("IDC_%1").arg(id));
  }
  QString Text(int id) const { return Control<QLabel>(id)->text(); }
  QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }

  // Hidden takes precedence over the pixmap. A visible label is matched exactly against resource
  // 268 (OK) and resource 269 (NOK), and any other picture counts as Other.
  Icon IconOf(int id) const {
    const QLabel* label = Control<QLabel>(id);
    if (label->isHidden()) return Icon::Hidden;
    const QImage shown = OnWhite(label->pixmap());
    if (shown == ResourceImage(268)) return Icon::Ok;
    if (shown == ResourceImage(269)) return Icon::Nok;
    return Icon::Other;
  }

  // Checks expected[k] against the k-th entry of kIcons, in row order. A QVERIFY2 failure returns
  // only from this helper, which is why the looping tests check QTest::currentTestFailed()
  // afterwards to stop and name the case.
  void ExpectIcons(const std::vector<Icon>& expected) const {
    for (std::size_t k = 0; k < expected.size(); ++k) {
      const Icon icon = IconOf(kIcons[k]);
      QVERIFY2(icon == expected[k], qPrintable(QStringLiteral("icon %1: %2, expected %3").arg(kIcons[k]).arg(Name(icon), Name(expected[k]))));
    }
  }

  // Compares label texts only. Like ExpectIcons, a failure ends only this helper, and the caller
  // continues.
  void ExpectTexts(const std::vector<std::pair<int, QString>>& expected) const {
    for (const auto& [id, text] : expected) QVERIFY2(Text(id) == text, qPrintable(QStringLiteral("%1: \"%2\", expected \"%3\"").arg(id).arg(Text(id), text)));
  }

  // The first CVibAddOnDlg child of the page. The number-text and no-results tests read its value
  // texts without opening the dialog.
  CVibAddOnDlg& Vibration() const { return *m_page->findChild<CVibAddOnDlg*>(); }

 private slots:
  // Loads the German UI texts once for the whole run. This is why every expected caption, title
  // and prompt text is German.
  void initTestCase() { qv::LoadGermanUITexts(g_UIText); }

  // Runs before each test. The rig must exist first because LoadRide writes into its folder, and
  // SetMeasurement is called without ShowResults, so the first test sees the state before any
  // results are shown.
  void init() {
    m_rig = std::make_unique<qvtest::ReportPageRig>();
    m_file = LoadRide("ride.tml");
    QVERIFY(m_file);
    m_page = std::make_unique<CDlgQVReport>();
    m_page->SetMeasurement(m_file.get());
  }

  // Runs after each test. Page, file and rig are released in that order, and the check that no
  // unexpected prompt appeared runs while the rig still exists.
  void cleanup() {
    m_page.reset();
    m_file.reset();
    QCOMPARE(m_rig->prompt.Unexpected(), 0);
    m_rig.reset();
  }

  // Without ShowResults the page keeps its template texts and the placeholder title, and every
  // button and edit starts disabled.
  void startsWithTheTemplatesTextsAndNoMeasurement() {
    QCOMPARE(m_page->objectName(), QStringLiteral("IDD_210"));
    QCOMPARE(Control<QGroupBox>(1055)->title(), QStringLiteral("Keine Messung ausgewählt!"));
    ExpectTexts({{1014, "Bezeichnung"}, {1038, "Fabriknummer"}, {1040, "Strasse"}, {1042, "PLZ/Ort"}, {1043, "Kommentar"},
                 {1016, "Nenngeschwindigkeit"}, {1032, "Dauer mit konst. Geschw."}, {1017, "Geschwindigkeit bei Schleichfahrt"},
                 {1044, "Dauer der Schleichfahrt"}, {1045, "Ruck Anfahren"}, {1046, "Ruck Anhalten"},
                 {1018, "Beschleunigung beim Anfahren"}, {1031, "Verzögerung beim Anhalten"}, {1028, "Fahrtdauer"}});
    QCOMPARE(Control<QPushButton>(1076)->text(), QStringLiteral("3D-Vibrationsergebnisse"));
    QCOMPARE(Control<QPushButton>(1064)->text(), QStringLiteral("Änderungen speichern"));
    QCOMPARE(Control<QPushButton>(1064)->toolTip(), QStringLiteral("Änderungen speichern"));
    QCOMPARE(Control<QPushButton>(1066)->text(), QStringLiteral("Report erzeugen"));
    QCOMPARE(Control<QPushButton>(1066)->toolTip(), QStringLiteral("Report erzeugen"));
    ExpectIcons({Icon::Hidden, Icon::Hidden, Icon::Hidden, Icon::Hidden, Icon::Hidden, Icon::Hidden, Icon::Hidden});
    // Nothing to edit, save, report or show of the vibration before a measurement is shown.
    for (const int id : {1064, 1066, 1076, 1015, 1037, 1039, 1041, 1048, 1049}) QVERIFY(!m_page->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id))->isEnabled());
    // The edits keep to their fields in the records.
    for (const auto& [id, length] : {std::pair{1015, 32}, {1037, 15}, {1039, 255}, {1041, 9}, {1049, 255}}) QCOMPARE(Edit(id)->maxLength(), length);
  }

  // One ShowResults(true) fills each value label beside its unit label. With this ride's figures
  // and set, only the fifth icon, the start-jerk row, is NOK.
  void showsTheRidesFiguresLiftDataAndSet() {
    m_page->ShowResults(true);
    QCOMPARE(Control<QGroupBox>(1055)->title(), Q(m_file->GetTitle()));
    QCOMPARE(Control<QGroupBox>(1065)->title(), Q(qvtest::kReportSetName));
    ExpectTexts({{1019, "1.62"}, {1021, "m/s"},  {1036, "8.4"},  {1033, "s"},    {1020, "0.08"}, {1022, "m/s"},
                 {1023, "1.2"},  {1047, "s"},    {1024, "0.84"}, {1051, "m/s³"}, {1025, "1.27"}, {1052, "m/s³"},
                 {1026, "0.62"}, {1034, "m/s²"}, {1027, "0.58"}, {1035, "m/s²"}, {1030, "14.9"}, {1029, "s"}});
    ExpectIcons({Icon::Ok, Icon::Ok, Icon::Ok, Icon::Ok, Icon::Nok, Icon::Ok, Icon::Ok});
    // On the page's background, not in a white square.
    QCOMPARE(qAlpha(Control<QLabel>(1056)->pixmap().toImage().pixel(0, 0)), 0);
    // The five lift edits and the comment come from the index and lift records of the loaded ride.
    QCOMPARE(Edit(1015)->text(), QStringLiteral("Aufzug 3 Ost"));
    QCOMPARE(Edit(1037)->text(), QStringLiteral("A-4711-09"));
    QCOMPARE(Edit(1039)->text(), QStringLiteral("Königstraße 28"));
    QCOMPARE(Edit(1041)->text(), QStringLiteral("70173"));
    QCOMPARE(Edit(1049)->text(), QStringLiteral("Stuttgart"));
    QCOMPARE(Control<QPlainTextEdit>(1048)->toPlainText(), Q(qvtest::kReportComment));
    // Once figures are shown, save, report, the vibration button and all six editors are enabled.
    for (const int id : {1064, 1066, 1076, 1015, 1037, 1039, 1041, 1048, 1049}) QVERIFY(m_page->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id))->isEnabled());
    // Filling the edits is no change of the measurement.
    QVERIFY(!m_file->m_modified);
  }

  // A recorder may count more sets than the block has slots: the ride's own set, in a slot of
  // the block, still gives its figures, icons and name.
  void aBlockOfTwentySetsShowsTheRideByItsActiveSet() {
    // The saved copy declares 20 sets with set 6 active. Rereading and checking both numbers
    // proves the page really gets such a file.
    QVERIFY(qvtest::SaveWithTwentySets(*m_file, m_rig->Path() / "twenty.tml"));
    CTMLFile reread;
    QVERIFY(reread.Load(m_rig->Path() / "twenty.tml", kLoadAll));
    QCOMPARE(int(reread.m_parameters.m_limitSetCount), 20);
    QCOMPARE(int(reread.m_parameters.m_activeLimitSet), 6);
    m_page->SetMeasurement(&reread);
    // The page is switched to the reread file. Its own valid flag is passed, so the figures shown
    // come from what was actually saved.
    m_page->ShowResults(reread.m_results.m_valid);
    QCOMPARE(Control<QGroupBox>(1065)->title(), Q(qvtest::kReportSetName));
    ExpectTexts({{1019, "1.62"}, {1021, "m/s"},  {1036, "8.4"},  {1033, "s"},    {1020, "0.08"}, {1022, "m/s"},
                 {1023, "1.2"},  {1047, "s"},    {1024, "0.84"}, {1051, "m/s³"}, {1025, "1.27"}, {1052, "m/s³"},
                 {1026, "0.62"}, {1034, "m/s²"}, {1027, "0.58"}, {1035, "m/s²"}, {1030, "14.9"}, {1029, "s"}});
    ExpectIcons({Icon::Ok, Icon::Ok, Icon::Ok, Icon::Ok, Icon::Nok, Icon::Ok, Icon::Ok});
    for (const int id : {1064, 1066}) QVERIFY(Control<QPushButton>(id)->isEnabled());
  }

  // Saving and the report stand on the ride's figures: both the results and the parameter block
  // that gives their units must be valid.
  void saveAndReportOnlyWithResultsAndParameterBlock() {
    // The four combinations of valid results and valid parameter block. The buttons and editors
    // are expected to be enabled only in the "both" case.
    const struct {
      const char* name;
      bool results;
      bool parameters;
    } cases[] = {{"both", true, true}, {"no results", false, true}, {"no parameter block", true, false}, {"neither", false, false}};
    for (const auto& c : cases) {
      m_file->m_results.m_valid = c.results;
      m_file->m_parameters.m_valid = c.parameters;
      // ShowResults receives the same flag as the results record, as the page's caller would pass
      // it.
      m_page->ShowResults(c.results);
      const bool offered = c.results && c.parameters;
      // The vibration button 1076 is left out here. Only save, report and the six editors are tied
      // to both records.
      for (const int id : {1064, 1066, 1015, 1037, 1039, 1041, 1048, 1049}) {
        QVERIFY2(m_page->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id))->isEnabled() == offered,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name)).arg(id)));
      }
    }
  }

  void limitIconsFollowTheActiveSet() {
    using Change = std::function<void(CTMLFile&)>;
    // Builds an edit for limit slot 0: the enable mask, ten raw limits, and a creep duration that
    // defaults to 100 unless a case gives one.
    const auto limits = [](std::uint16_t mask, std::array<std::uint32_t, 10> raw, std::uint16_t creep = 100) {
      return [=](CTMLFile& f) {
        GWSDEF& set = f.m_parameters.m_limitSets[0];
        set.enableMask = mask;
        set.rawLimits = raw;
        set.creepDurationRaw = creep;
      };
    };
    // Builds an edit of the seven raw result figures. Tracing the cases, the third, sixth and
    // seventh arguments are judged by the third, sixth and seventh icons.
    const auto figures = [](std::int32_t velocity, std::int32_t creep, std::uint16_t creepDuration, std::int32_t startJerk,
                            std::int32_t stopJerk, std::int32_t acceleration, std::int32_t deceleration) {
      return [=](CTMLFile& f) {
        CTMLItemResults& r = f.m_results;
        r.m_maxVelocity = velocity;
        r.m_creepVelocity = creep;
        r.m_creepDuration = creepDuration;
        r.m_startJerk = startJerk;
        r.m_stopJerk = stopJerk;
        r.m_accelerationPeak = acceleration;
        r.m_decelerationPeak = deceleration;
      };
    };
    // The ride keeps its own limits except in cases that apply limits(...), which install these
    // values.
    const std::array<std::uint32_t, 10> base{10, 5, 80, 40, 80, 40, 100, 100, 170, 150};
    const Icon H = Icon::Hidden, O = Icon::Ok, N = Icon::Nok;
    struct Case {
      const char* name;
      std::vector<Change> edits;
      std::vector<Icon> icons;
    };
    // Comparing the first two cases shows where the borders lie. For example, velocity 171 breaks
    // while 170 passes and deceleration -81 breaks while -80 passes, so a figure equal to a limit
    // counts as OK on both the upper and the lower side. The mask cases show that bit 0 shows only
    // the creep-duration icon, bits 3 and 4 only the acceleration icon (81 breaks under bit 3, 90
    // passes under bit 4), and bit 5 only the deceleration icon. A deceleration of -392 passes a
    // limit of 392 and -393 breaks it. INT_MIN is expected to break 0x7FFFFFFF, because its
    // magnitude 2147483648 is one above that limit. The creep duration limit 40000 is larger than
    // a signed 16-bit value can hold, and 39999 must still pass.
    const Case cases[] = {
        {"every limit broken", {figures(171, 4, 101, -101, 127, 39, -81)}, {N, N, N, N, N, N, N}},
        {"every figure equal to a limit", {figures(170, 5, 100, 100, -100, 40, -80)}, {O, O, O, O, O, O, O}},
        {"below every minimum", {figures(149, 4, 0, 0, 0, 39, -39)}, {N, N, O, O, O, N, N}},
        {"only bit 3: a peak below limit 4 keeps it", {limits(1u << 3, base), figures(162, 8, 60, 0, 0, 35, 0)}, {H, H, H, H, H, O, H}},
        {"only bit 3: a peak above it breaks it", {limits(1u << 3, base), figures(162, 8, 60, 0, 0, 81, 0)}, {H, H, H, H, H, N, H}},
        {"only bit 4: a peak above limit 3 keeps it", {limits(1u << 4, base), figures(162, 8, 60, 0, 0, 90, 0)}, {H, H, H, H, H, O, H}},
        {"negative deceleration against a positive maximum",
         {limits(1u << 5, {0, 0, 0, 0, 392, 0, 0, 0, 0, 0}), figures(0, 0, 0, 0, 0, 0, -392)}, {H, H, H, H, H, H, O}},
        {"negative deceleration beyond it",
         {limits(1u << 5, {0, 0, 0, 0, 392, 0, 0, 0, 0, 0}), figures(0, 0, 0, 0, 0, 0, -393)}, {H, H, H, H, H, H, N}},
        {"the most negative raw figure", {limits(1u << 5, {0, 0, 0, 0, 0x7FFFFFFF, 0, 0, 0, 0, 0}), figures(0, 0, 0, 0, 0, 0, INT_MIN)},
         {H, H, H, H, H, H, N}},
        {"creep duration compared as unsigned samples", {limits(1u << 0, base, 40000), figures(0, 0, 39999, 0, 0, 0, 0)}, {H, H, O, H, H, H, H}},
        {"no limit enabled", {limits(0, base)}, {H, H, H, H, H, H, H}},
        {"active set index not below the set count", {[](CTMLFile& f) { f.m_parameters.m_activeLimitSet = 6; }}, {H, H, H, H, H, H, H}},
        {"active set index beyond every set", {[](CTMLFile& f) { f.m_parameters.m_activeLimitSet = 200; }}, {H, H, H, H, H, H, H}},
        {"count 20, active 18: beyond the slots though within the count",
         {[](CTMLFile& f) {
           f.m_parameters.m_limitSetCount = 20;
           f.m_parameters.m_activeLimitSet = 18;
         }},
         {H, H, H, H, H, H, H}},
    };
    // Each case gets a freshly written and loaded ride, so one case's edits never carry into the
    // next. SetMeasurement is called again before ShowResults so that the page reads the edited
    // file.
    for (const Case& c : cases) {
      auto file = LoadRide("case.tml");
      for (const Change& change : c.edits) change(*file);
      m_page->SetMeasurement(file.get());
      m_page->ShowResults(true);
      const QByteArray name = c.name;
      ExpectIcons(c.icons);
      // ExpectIcons' failures do not leave this loop on their own, so the first failing case stops
      // the test here and its name is reported.
      if (QTest::currentTestFailed()) QFAIL(name.constData());
    }
  }

  // One rule says whether there is an active set: its index is below the set count (and the
  // slots). The set's name follows it as the icons do, whatever names a slot beyond still holds.
  void theSetsNameFollowsTheActiveSetAsTheIconsDo() {
    // The group box title 1065 and the icons are expected to agree on whether an active set
    // exists.
    const Icon O = Icon::Ok, N = Icon::Nok, H = Icon::Hidden;
    struct Case {
      const char* name;
      int count;
      int active;
      QString title;
      std::vector<Icon> icons;
    };
    const Case cases[] = {
        {"active set 0 of 6", 6, 0, Q(qvtest::kReportSetName), {O, O, O, O, N, O, O}},
        {"active set 5 of 3", 3, 5, QString(), {H, H, H, H, H, H, H}},
        {"active set 2 of 3", 3, 2, QStringLiteral("Dritter"), {H, H, H, H, H, H, H}},
        {"every set deleted", 0, 0, QString(), {H, H, H, H, H, H, H}},
    };
    for (const Case& c : cases) {
      auto file = LoadRide("case.tml");
      CTMLItemParameters& p = file->m_parameters;
      // Slot 5 gets a full copy of the named set 0. The "5 of 3" case then proves that a name in a
      // slot beyond the count is not shown.
      p.m_limitSets[5] = p.m_limitSets[0];  // a whole set with its name, left beyond the count
      p.m_limitSets[2].names[1] = u"Dritter";  // in use, and checking nothing
      // With mask 0, set 2 is a real active set that enables nothing. The case therefore expects
      // its name together with all icons hidden.
      p.m_limitSets[2].enableMask = 0;
      // The casts match the byte-wide count and index fields. All the values used here fit,
      // including the 0 of "every set deleted".
      p.m_limitSetCount = static_cast<std::uint8_t>(c.count);
      p.m_activeLimitSet = static_cast<std::uint8_t>(c.active);
      m_page->SetMeasurement(file.get());
      m_page->ShowResults(true);
      QVERIFY2(Control<QGroupBox>(1065)->title() == c.title, qPrintable(QStringLiteral("%1: \"%2\"").arg(c.name, Control<QGroupBox>(1065)->title())));
      ExpectIcons(c.icons);
      if (QTest::currentTestFailed()) QFAIL(c.name);
    }
  }

  // Each case changes one formatting input and checks the label texts and the vibration dialog's X
  // peak-to-peak text together. This shows that both follow the same unit table and recorder
  // language.
  void numberTextsFollowTheUnitTableAndTheRecorderLanguage() {
    struct Case {
      const char* name;
      std::function<void(CTMLFile&)> edit;
      std::vector<std::pair<int, QString>> texts;
      QString vibration;  // X peak-to-peak
    };
    // Writing the entry for language 1 switches the figures and the vibration to decimal commas,
    // while the same change for language 2 does not. Language 1 is therefore the recorder's
    // language in this ride. With every selected entry set to {2,1,2}, the velocity, acceleration,
    // jerk and vibration texts double exactly (1.62 becomes 3.24, 0.12 becomes 0.24) and the
    // duration 8.4 stays as it is. Entry 0 changes both velocity labels, 1.62 to "162" and 0.08 to
    // "8". Entry 2 changes the acceleration labels and the vibration, for example 0.12 to "0.120".
    const Case cases[] = {
        {"decimal comma of the recorder language", [](CTMLFile& f) { f.m_parameters.m_languages[1][1] = 0x20; },
         {{1019, "1,62"}, {1036, "8,4"}, {1023, "1,2"}, {1025, "1,27"}, {1026, "0,62"}, {1030, "14,9"}}, "0,12"},
        {"decimal comma of another language only", [](CTMLFile& f) { f.m_parameters.m_languages[2][1] = 0x20; },
         {{1019, "1.62"}, {1026, "0.62"}}, "0.12"},
        {"decimal code 0: no point, no decimals",
         [](CTMLFile& f) {
           f.m_parameters.m_units[0] = UNITDEF{1, 1, 0};
           f.m_parameters.m_languages[1][1] = 0x20;
         },
         {{1019, "162"}, {1020, "8"}, {1026, "0,62"}}, "0,12"},
        {"decimal code 3 gives three decimals of tenths", [](CTMLFile& f) { f.m_parameters.m_units[2] = UNITDEF{1, 1, 3}; },
         {{1026, "6.200"}, {1027, "5.800"}, {1019, "1.62"}}, "0.120"},
        {"feet and f/s² by the stored selections",
         [](CTMLFile& f) {
           f.m_parameters.m_velocityUnit = 1;
           f.m_parameters.m_accelerationUnit = 4;
           f.m_parameters.m_jerkUnit = 1;
           for (const int entry : {1, 6, 11, 16, 18}) f.m_parameters.m_units[entry] = UNITDEF{2, 1, 2};
         },
         {{1019, "3.24"}, {1021, "f/s"}, {1026, "1.24"}, {1034, "f/s²"}, {1024, "1.68"}, {1051, "f/s³"}, {1036, "8.4"}}, "0.24"},
        {"a recorder language outside the list", [](CTMLFile& f) { f.m_parameters.m_deviceLanguage = 200; },
         {{1019, "1.62"}}, "0.12"},
    };
    for (const Case& c : cases) {
      auto file = LoadRide("case.tml");
      c.edit(*file);
      m_page->SetMeasurement(file.get());
      m_page->ShowResults(true);
      const QByteArray name = c.name;
      ExpectTexts(c.texts);
      // Index 0 of ValueTexts is the X peak-to-peak value. It is checked on the dialog object
      // directly, without opening it.
      QVERIFY2(Vibration().ValueTexts()[0] == c.vibration.toStdU16String(), name.constData());
      if (QTest::currentTestFailed()) QFAIL(name.constData());
    }
  }

  // Clicking 1076 opens the dialog modally, so mouseClick does not return until the dialog closes.
  // The zero timer fires inside the dialog's own event loop: it reads the labels and clicks OK,
  // and without it the test would hang. A QVERIFY in the lambda returns only from the lambda.
  void vibrationDialogShowsTheNineValuesOrNA() {
    m_page->ShowResults(true);
    QStringList shown;
    QString caption;
    QTimer::singleShot(0, [&] {
      QWidget* dialog = QApplication::activeModalWidget();
      QVERIFY(dialog != nullptr);
      caption = dialog->windowTitle();
      // Each axis has a heading label followed by nine consecutive IDs (name, value and unit for
      // three measures). Three axes therefore give the thirty texts compared below.
      for (const int heading : {1077, 1087, 1097}) {
        shown << dialog->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(heading))->text();
        for (int id = heading + 1; id <= heading + 9; ++id) shown << dialog->findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id))->text();
      }
      dialog->findChild<QPushButton*>(QStringLiteral("IDC_IDOK"))->click();
    });
    QTest::mouseClick(Control<QPushButton>(1076), Qt::LeftButton);
    QCOMPARE(caption, QStringLiteral("3D-Vibrationsergebnisse"));
    const QString unit = QStringLiteral("m/s²");
    // Only Z's 0-to-peak is N/A here, while its other values on the same axis are still shown.
    QCOMPARE(shown, (QStringList{"X-Beschleunigung", "Max. Pk to Pk", "0.12", unit, "A95", "0.08", unit, "Max. 0 to Pk", "0.07", unit,
                                 "Y-Beschleunigung", "Max. Pk to Pk", "0.10", unit, "A95", "0.07", unit, "Max. 0 to Pk", "0.06", unit,
                                 "Z-Beschleunigung", "Max. Pk to Pk", "0.21", unit, "A95", "0.15", unit, "Max. 0 to Pk", "N/A", unit}));

    // No cycles on one axis: nothing of any axis is given.
    m_file->m_results.m_vibration[1].cycleCount = 0;
    // Setting a zero cycle count on axis 1 alone is expected to blank every axis to N/A after
    // showing again.
    m_page->ShowResults(true);
    for (const std::u16string& text : Vibration().ValueTexts()) QCOMPARE(Q(text), QStringLiteral("N/A"));
  }

  // First fills the page from the loaded ride, so any leftover figures from it would be visible
  // after the switch.
  void aMeasurementWithoutValidResultsShowsNothingOfTheOneBefore() {
    m_page->ShowResults(true);
    QCOMPARE(Text(1019), QStringLiteral("1.62"));

    auto other = LoadRide("other.tml");
    other->m_results.m_valid = false;
    // Changing only the acceleration unit selection makes the unit label 1034 read "g". This
    // proves that units still come from this file's parameter block even though its results are
    // invalid.
    other->m_parameters.m_accelerationUnit = 2;
    other->m_index.SetExtendedID(u"Nachbar");
    m_page->SetMeasurement(other.get());
    // Passing false together with m_valid false is the page's path for a measurement without
    // results.
    m_page->ShowResults(false);
    for (const int id : {1019, 1036, 1020, 1023, 1024, 1025, 1026, 1027, 1030}) QCOMPARE(Text(id), QString());
    ExpectIcons({Icon::Hidden, Icon::Hidden, Icon::Hidden, Icon::Hidden, Icon::Hidden, Icon::Hidden, Icon::Hidden});
    QCOMPARE(Control<QGroupBox>(1065)->title(), QString());
    for (const std::u16string& text : Vibration().ValueTexts()) QCOMPARE(Q(text), QString());
    // Its own lift data and units are shown, but nothing can be changed or reported.
    QCOMPARE(Edit(1015)->text(), QStringLiteral("Nachbar"));
    QCOMPARE(Text(1034), QStringLiteral("g"));
    for (const int id : {1064, 1066, 1076, 1015, 1037, 1039, 1041, 1048, 1049}) QVERIFY(!m_page->findChild<QWidget*>(QStringLiteral("IDC_%1").arg(id))->isEnabled());

    // Without a parameter block no unit is left either; without the index and lift records no
    // ID and no lift data.
    other->m_parameters.m_valid = false;
    // The parameter block was invalidated just before. Invalidating the index and the lift records
    // too should clear the units, the title and every lift edit.
    other->m_index.m_valid = false;
    other->m_liftInfo.m_valid = false;
    m_page->ShowResults(false);
    for (const int id : {1021, 1033, 1022, 1047, 1051, 1052, 1034, 1035, 1029}) QCOMPARE(Text(id), QString());
    QCOMPARE(Control<QGroupBox>(1055)->title(), QStringLiteral("Keine Messung ausgewählt!"));
    for (const int id : {1015, 1037, 1039, 1041, 1049}) QCOMPARE(Edit(id)->text(), QString());
    QCOMPARE(Control<QPlainTextEdit>(1048)->toPlainText(), QString());
    // Clearing the edits while showing must not count as a change of the measurement.
    QVERIFY(!other->m_modified);
  }

  // Each case types over a single edit. The result is checked both in the record's getter and in
  // the modified flag.
  void editsStoreTheirTextAndMarkTheMeasurementModified() {
    struct Case {
      int id;
      std::function<std::u16string(const CTMLFile&)> stored;
    };
    const Case cases[] = {
        {1037, [](const CTMLFile& f) { return f.m_liftInfo.GetFactoryNumber(); }},
        {1039, [](const CTMLFile& f) { return f.m_liftInfo.GetStreet(); }},
        {1041, [](const CTMLFile& f) { return f.m_liftInfo.GetPostCode(); }},
        {1049, [](const CTMLFile& f) { return f.m_liftInfo.GetTown(); }},
        {1015, [](const CTMLFile& f) { return f.m_index.GetID(); }},
    };
    for (const Case& c : cases) {
      // The flag is reset in every round, so each edit must set it by itself and not ride on an
      // earlier one.
      m_file->m_modified = false;
      m_page->ShowResults(true);
      QVERIFY(!m_file->m_modified);
      QLineEdit* edit = Edit(c.id);
      // Focus and a full selection make the typed "X9" replace the whole text rather than append
      // to it.
      edit->setFocus();
      edit->selectAll();
      QTest::keyClicks(edit, QStringLiteral("X9"));
      QCOMPARE(Q(c.stored(*m_file)), QStringLiteral("X9"));
      QVERIFY2(m_file->m_modified, qPrintable(QString::number(c.id)));
    }
    // The title follows the ID; an emptied ID shows the one typed on the recorder, the edit stays empty.
    QCOMPARE(Control<QGroupBox>(1055)->title(), Q(m_file->GetTitle()));
    QVERIFY(Control<QGroupBox>(1055)->title().endsWith(QStringLiteral("ID: X9")));
    // Clearing the ID edit stores an empty ID. The title then falls back to the decoded ID from
    // the recorder, while the edit itself stays empty.
    Edit(1015)->clear();
    QCOMPARE(Edit(1015)->text(), QString());
    QVERIFY(Control<QGroupBox>(1055)->title().endsWith(QStringLiteral("ID: ") + Q(m_file->m_index.m_decodedID)));
    // Typing keeps to the field's length.
    Edit(1041)->selectAll();
    // Thirteen digits go into a field of maximum length 9, so only "123456789" reaches the record.
    QTest::keyClicks(Edit(1041), QStringLiteral("1234567890123"));
    QCOMPARE(Q(m_file->m_liftInfo.GetPostCode()), QStringLiteral("123456789"));
  }

  // The record keeps CRLF line breaks while the editor shows a plain newline. Both directions are
  // checked: loading and typing.
  void theCommentKeepsItsLinesAsTheRecordDoesAndItsLimit() {
    m_file->m_liftInfo.SetComment(u"Zeile 1\r\nZeile 2");
    m_page->ShowResults(true);
    auto* comment = Control<QPlainTextEdit>(1048);
    QCOMPARE(comment->toPlainText(), QStringLiteral("Zeile 1\nZeile 2"));
    QVERIFY(!m_file->m_modified);
    comment->moveCursor(QTextCursor::End);
    QTest::keyClick(comment, Qt::Key_Return);
    QTest::keyClicks(comment, QStringLiteral("Z3"));
    QCOMPARE(Q(m_file->m_liftInfo.GetComment()), QStringLiteral("Zeile 1\r\nZeile 2\r\nZ3"));
    QVERIFY(m_file->m_modified);

    // 1023 characters with the line break as two; one more is refused.
    const QString full = QString(1015, QLatin1Char('a')) + QStringLiteral("\nbbbbbb");
    // 1015 a's, a newline and six b's make 1022 characters in the editor. With CRLF that is 1023
    // in the record, the limit.
    comment->setPlainText(full);
    QCOMPARE(m_file->m_liftInfo.GetComment().size(), std::size_t{1023});
    comment->moveCursor(QTextCursor::End);
    // The refused "c" leaves the editor text, the record length and the cursor at the end
    // (position 1022) unchanged.
    QTest::keyClicks(comment, QStringLiteral("c"));
    QCOMPARE(comment->toPlainText(), full);
    QCOMPARE(m_file->m_liftInfo.GetComment().size(), std::size_t{1023});
    QCOMPARE(comment->textCursor().position(), static_cast<int>(full.size()));
  }

  // A 40-character ID is longer than the edit's 32-character limit. It is still shown in full,
  // stored unchanged, and not marked as modified.
  void anIdLongerThanItsEditIsShownWhole() {
    const std::u16string id(40, u'I');
    m_file->m_index.SetExtendedID(id);
    m_page->ShowResults(true);
    QCOMPARE(Edit(1015)->text(), Q(id));
    QCOMPARE(m_file->m_index.GetID(), id);
    QVERIFY(!m_file->m_modified);
  }

  // Every text the user typed is in the file when the page says it was saved.
  void saveTellsWhetherTheMeasurementWasSaved() {
    // Calling setText directly, without typing, must also reach the records and set the modified
    // flag.
    m_page->ShowResults(true);
    const std::pair<int, QString> typed[] = {{1015, "Aufzug 9 West"}, {1037, "B-0815"}, {1039, "Marktplatz 1"},
                                             {1041, "73728"},         {1049, "Esslingen"}};
    for (const auto& [id, text] : typed) Edit(id)->setText(text);
    Control<QPlainTextEdit>(1048)->setPlainText(QStringLiteral("Neue Seile\nGeprüft"));
    QVERIFY(m_file->m_modified);
    // The scripted answer for the success prompt. Asked() counts every prompt, so exactly one must
    // appear.
    m_rig->prompt.Queue(platform::PromptAnswer::Ok);
    QTest::mouseClick(Control<QPushButton>(1064), Qt::LeftButton);
    QCOMPARE(m_rig->prompt.Asked().size(), std::size_t{1});
    QCOMPARE(m_rig->prompt.Asked().back(),
             (platform::PromptRequest{u"Die Messung wurde erfolgreich gespeichert.", u"Hinweis", PromptIcon::Information, platform::PromptButtons::Ok}));
    QVERIFY(!m_file->m_modified);
    CTMLFile saved;
    // The file is reloaded from disk, so the check covers what the save wrote and not what is
    // still in memory.
    QVERIFY(saved.Load(m_rig->Path() / "ride.tml", kLoadAll));
    QCOMPARE(Q(saved.m_index.GetID()), QStringLiteral("Aufzug 9 West"));
    QCOMPARE(Q(saved.m_liftInfo.GetFactoryNumber()), QStringLiteral("B-0815"));
    QCOMPARE(Q(saved.m_liftInfo.GetStreet()), QStringLiteral("Marktplatz 1"));
    QCOMPARE(Q(saved.m_liftInfo.GetPostCode()), QStringLiteral("73728"));
    QCOMPARE(Q(saved.m_liftInfo.GetTown()), QStringLiteral("Esslingen"));
    QCOMPARE(Q(saved.m_liftInfo.GetComment()), QStringLiteral("Neue Seile\r\nGeprüft"));

    // A save that fails says so and keeps the changes marked.
    Edit(1049)->setText(QStringLiteral("Ulm"));
    // The target folder "fehlt" does not exist, so the save fails. The check below also shows that
    // the save does not create the folder.
    m_file->m_path = m_rig->Path() / "fehlt" / "ride.tml";
    m_rig->prompt.Queue(platform::PromptAnswer::Ok);
    QTest::mouseClick(Control<QPushButton>(1064), Qt::LeftButton);
    QCOMPARE(m_rig->prompt.Asked().size(), std::size_t{2});
    QCOMPARE(m_rig->prompt.Asked().back(), kNotSaved);
    QVERIFY(m_file->m_modified);
    QVERIFY(!fs::exists(m_rig->Path() / "fehlt"));
  }

  // The ID edit is offered only with the index record that keeps the ID, the lift edits only with
  // the lift record: typing goes where a save writes it, and the stored texts are what is edited.
  void eachEditIsOfferedOnlyWithTheRecordThatKeepsIt() {
    // With the index record invalid, only the ID edit and the title fall back, while the lift
    // edits stay usable and save normally.
    m_file->m_index.m_valid = false;
    m_page->ShowResults(true);
    QVERIFY(!Edit(1015)->isEnabled());
    QCOMPARE(Edit(1015)->text(), QString());
    QCOMPARE(Control<QGroupBox>(1055)->title(), QStringLiteral("Keine Messung ausgewählt!"));
    QVERIFY(Edit(1039)->isEnabled());
    QCOMPARE(Edit(1039)->text(), QStringLiteral("Königstraße 28"));
    Edit(1039)->setFocus();
    Edit(1039)->end(false);
    QTest::keyClicks(Edit(1039), QStringLiteral("a"));
    QCOMPARE(Q(m_file->m_liftInfo.GetStreet()), QStringLiteral("Königstraße 28a"));
    m_rig->prompt.Queue(platform::PromptAnswer::Ok);
    QTest::mouseClick(Control<QPushButton>(1064), Qt::LeftButton);
    QCOMPARE(m_rig->prompt.Asked().back().text, std::u16string(u"Die Messung wurde erfolgreich gespeichert."));
    CTMLFile saved;
    QVERIFY(saved.Load(m_rig->Path() / "ride.tml", kLoadAll));
    QCOMPARE(Q(saved.m_liftInfo.GetStreet()), QStringLiteral("Königstraße 28a"));

    // The opposite split: the index record is valid again and the lift record is not. This
    // disables all four lift edits and the comment and leaves them empty.
    m_file->m_index.m_valid = true;
    m_file->m_liftInfo.m_valid = false;
    m_page->ShowResults(true);
    QVERIFY(Edit(1015)->isEnabled());
    QCOMPARE(Edit(1015)->text(), QStringLiteral("Aufzug 3 Ost"));
    for (const int id : {1037, 1039, 1041, 1049}) {
      QVERIFY(!Edit(id)->isEnabled());
      QCOMPARE(Edit(id)->text(), QString());
    }
    QVERIFY(!Control<QPlainTextEdit>(1048)->isEnabled());
    QCOMPARE(Control<QPlainTextEdit>(1048)->toPlainText(), QString());
  }

  // A ride with a record of newer firmware and a lift record the program cannot read: typing an
  // ID and saving changes the ID's record only, every other byte stays.
  void aSaveChangesOnlyTheEditedRecord() {
    // The bytes of the typical measurement, parsed in memory, serve as the basis for a file whose
    // extra records the program does not read.
    CTMLFile typical;
    QVERIFY(typical.ParseRecords(qvtest::TypicalMeasurement().Data(), kLoadAll));
    const fs::path path = m_rig->Path() / "newer.tml";
    // Built with the ID "PC-7". The byte comparison at the end rebuilds the same file with "Aufzug
    // 9", so only the ID record may differ.
    QVERIFY(qvtest::RideWithRecordsNotRead(typical, u"PC-7").WriteTo(path));
    auto file = std::make_unique<CTMLFile>();
    QVERIFY(file->Load(path, kLoadAll));
    m_page->SetMeasurement(file.get());
    m_file = std::move(file);
    m_page->ShowResults(true);
    QVERIFY(!Edit(1039)->isEnabled());  // the lift record is not one a save could write
    QLineEdit* id = Edit(1015);
    QVERIFY(id->isEnabled());
    id->setFocus();
    id->selectAll();
    QTest::keyClicks(id, QStringLiteral("Aufzug 9"));
    QVERIFY(m_file->m_modified);
    m_rig->prompt.Queue(platform::PromptAnswer::Ok);
    QTest::mouseClick(Control<QPushButton>(1064), Qt::LeftButton);
    QCOMPARE(m_rig->prompt.Asked().back().text, std::u16string(u"Die Messung wurde erfolgreich gespeichert."));
    // ReadWholeFile reads at most 16 MiB (1 << 24) and returns an optional. Comparing that
    // optional with the rebuilt bytes fails if the read fails.
    QVERIFY(qv::ReadWholeFile(path, 1u << 24) == qvtest::RideWithRecordsNotRead(typical, u"Aufzug 9").Data());
  }

  // A text the file does not keep as typed (the ID and the lift fields end at a zero character)
  // is no success.
  // A save that would lose a typed text replaces nothing: the file keeps every byte it had,
  // also the other texts typed with it.
  void aSaveThatLosesTypedTextSaysSo() {
    // Ten characters with a zero character at index 3. A field that ends at a zero character would
    // keep only "Ess".
    const QString cut = QStringLiteral("Ess") + QChar(0) + QStringLiteral("lingen");
    // A failed read gives empty bytes, which never equal the old file, so a deleted file also
    // fails the check.
    const auto fileOnDisk = [this] { return qv::ReadWholeFile(m_rig->Path() / "ride.tml", 1u << 24).value_or(qvtest::Bytes{}); };
    // The bytes LoadRide writes for every round. Each failed save must leave the file exactly like
    // this.
    const qvtest::Bytes old = qvtest::TypicalMeasurement().Data();
    for (const int id : {1015, 1037, 1039, 1041, 1049}) {
      auto file = LoadRide("ride.tml");
      m_page->SetMeasurement(file.get());
      // SetMeasurement runs before the move, so the page never points at the file that the move
      // destroys.
      m_file = std::move(file);
      m_page->ShowResults(true);
      // A second, harmless text is typed into another lift edit. It must be lost along with the
      // bad one, not saved on its own.
      Edit(id == 1039 ? 1037 : 1039)->setText(QStringLiteral("Neu 7"));
      // The post-code field allows 9 characters, so it gets the first six, "Ess", a zero and "li".
      // That still contains the zero character and fits the field.
      Edit(id)->setText(id == 1041 ? cut.left(6) : cut);
      m_rig->prompt.Queue(platform::PromptAnswer::Ok);
      QTest::mouseClick(Control<QPushButton>(1064), Qt::LeftButton);
      QVERIFY2(m_rig->prompt.Asked().back() == kNotSaved, qPrintable(QString::number(id)));
      QVERIFY(m_file->m_modified);
      QVERIFY2(fileOnDisk() == old, qPrintable(QString::number(id)));
    }
    auto file = LoadRide("ride.tml");
    m_page->SetMeasurement(file.get());
    m_file = std::move(file);
    m_page->ShowResults(true);
    Edit(1039)->setText(QStringLiteral("Neu 7"));
    Control<QPlainTextEdit>(1048)->setPlainText(cut);
    m_rig->prompt.Queue(platform::PromptAnswer::Ok);
    QTest::mouseClick(Control<QPushButton>(1064), Qt::LeftButton);
    QCOMPARE(m_rig->prompt.Asked().back(), kNotSaved);
    // Five failed saves from the loop plus this one for the comment give six prompts in total,
    // each checked against kNotSaved.
    QCOMPARE(m_rig->prompt.Asked().size(), std::size_t{6});
    QVERIFY(fileOnDisk() == old);
  }
};

// Creates the QApplication the widgets need and runs every private slot in order. The moc include
// that follows supplies the Q_OBJECT code for this class.
QTEST_MAIN(DlgQVReportQTest)
#include "DlgQVReportQTest.moc"

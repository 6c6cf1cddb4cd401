// The limit-value set editor on its own: limits shown in the recorder's units and separator,
// edits that set and clear a limit's bit, typed values refused with their field's name, the
// delete question, and a user set's name drawn into its tile at each key stroke.
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

#include "app/pages/EditGWS.h"
#include "app/pages/GWSPropDlg.h"
#include "base/UITextTable.h"
#include "measdata/TMLItemParameters.h"
#include "recorder/DeviceImageCatalogue.h"
#include "tests/support/ScriptedPrompt.h"

namespace {

using platform::PromptAnswer;
using platform::PromptButtons;
using platform::PromptIcon;

constexpr std::uint32_t kTextColour = 0x000000;

// Set 150 of the factory defaults: 5.0 s creep, 0.6 and 0.3 m/s² at the start, 0.5 and 0.3 m/s²
// at the stop, 1.2 m/s³ jerk at both; no velocity limits.
constexpr int kFactorySlot = 1;

int CountPixels(const IMAGEDEF& image, int language, std::uint32_t colour) {
  IMAGEDEF copy = image;
  const platform::Bitmap* bitmap = GetImageBitmap(copy, language, nullptr);
  if (bitmap == nullptr) return 0;
  return static_cast<int>(std::count(bitmap->pixels.begin(), bitmap->pixels.end(), colour));
}

}  // namespace

class GWSPropDlgQTest : public QObject {
  Q_OBJECT

 private:
  // An editor of set `slot` of the factory defaults, as the page prepares one.
  std::unique_ptr<CGWSPropDlg> Editor(bool decimalComma, int slot = kFactorySlot) {
    auto editor = std::make_unique<CGWSPropDlg>();
    editor->m_set = m_block.m_limitSets[static_cast<std::size_t>(slot)];
    editor->m_units = LimitUnits::Of(m_block);
    editor->m_units.decimalComma = decimalComma;
    editor->m_setIndex = static_cast<std::uint8_t>(slot);
    editor->m_name = editor->m_set.names[0];
    return editor;
  }
  // A new set's editor as the page prepares one: empty set, blank tile.
  std::unique_ptr<CGWSPropDlg> NewSetEditor() {
    auto editor = Editor(true);
    editor->m_set = GWSDEF{};
    editor->m_set.limits.fill(GWSDEF::kNotSet);
    editor->m_set.number = CTMLItemParameters::kFirstUserSetNumber;
    editor->m_newSet = true;
    editor->m_setIndex = 6;
    editor->m_name.clear();
    CreateImageFromResource(editor->m_tile, 0, kBlankTileResource, u"USRDF006.000", 0, 0, kImageWhite);
    return editor;
  }

  static CEditGWS* Edit(CGWSPropDlg& editor, int id) {
    return dynamic_cast<CEditGWS*>(editor.findChild<QLineEdit*>(QStringLiteral("IDC_%1").arg(id)));
  }
  static QString Caption(CGWSPropDlg& editor, int id) {
    if (auto* label = editor.findChild<QLabel*>(QStringLiteral("IDC_%1").arg(id))) return label->text();
    if (auto* box = editor.findChild<QGroupBox*>(QStringLiteral("IDC_%1").arg(id))) return box->title();
    return QStringLiteral("<none>");
  }
  static QPushButton* Button(CGWSPropDlg& editor, const QString& name) { return editor.findChild<QPushButton*>(name); }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
  }
  static void Leave(QLineEdit* edit) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
  }
  static void ClickOk(CGWSPropDlg& editor) { Button(editor, QStringLiteral("IDC_IDOK"))->click(); }

  CTMLItemParameters m_block;
  std::unique_ptr<qvtest::ScriptedPrompt> m_prompt;

 private slots:
  void init() {
    qv::LoadGermanUITexts(g_UIText);
    m_block.SetDefaults();
    m_prompt = std::make_unique<qvtest::ScriptedPrompt>();
  }
  void cleanup() { m_prompt.reset(); }

  void showsTheTextsOfTheEditor() {
    auto editor = Editor(false);
    editor->InitDialog();
    QCOMPARE(editor->objectName(), QStringLiteral("IDD_175"));
    QCOMPARE(editor->windowTitle(), QStringLiteral("Grenzwertsatz bearbeiten"));
    QCOMPARE(Button(*editor, QStringLiteral("IDC_IDOK"))->text(), QStringLiteral("Übernehmen"));
    QCOMPARE(Button(*editor, QStringLiteral("IDC_1011"))->text(), QStringLiteral("Grenzwertsatz löschen"));
    const std::pair<int, const char*> captions[] = {
        {1014, "Bezeichnung"}, {1016, "Nenngeschwindigkeit"}, {1019, "mindestens"}, {1022, "höchstens"},
        {1017, "Geschwindigkeit bei Schleichfahrt"}, {1048, "Ruck/Jerk"}, {1049, "beim Anfahren"}, {1052, "beim Anhalten"},
        {1044, "Dauer der Schleichfahrt"}, {1018, "Beschleunigung beim Anfahren"}, {1031, "Verzögerung beim Anhalten"},
        {1021, "m/s"}, {1030, "m/s"}, {1034, "m/s²"}, {1043, "m/s²"}, {1051, "m/s³"}, {1054, "m/s³"}, {1047, "s"},
    };
    for (const auto& [id, text] : captions) QCOMPARE(Caption(*editor, id), QString::fromUtf8(text));
  }

  void showsTheLimitsInUseInTheRecordersUnits_data() {
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<QStringList>("shown");  // edits 1046, 1036, 1033, 1042, 1039, 1050, 1053
    QTest::newRow("point") << false << QStringList{"5.0", "0.60", "0.30", "0.50", "0.30", "1.20", "1.20"};
    QTest::newRow("comma") << true << QStringList{"5,0", "0,60", "0,30", "0,50", "0,30", "1,20", "1,20"};
  }
  void showsTheLimitsInUseInTheRecordersUnits() {
    QFETCH(bool, decimalComma);
    QFETCH(QStringList, shown);
    auto editor = Editor(decimalComma);
    editor->InitDialog();
    const int inUse[] = {1046, 1036, 1033, 1042, 1039, 1050, 1053};
    for (std::size_t i = 0; i < std::size(inUse); ++i) QCOMPARE(Edit(*editor, inUse[i])->text(), shown[static_cast<int>(i)]);
    for (int id : {1020, 1023, 1026, 1029}) {
      QVERIFY(Edit(*editor, id)->text().isEmpty());
      QVERIFY(!Edit(*editor, id)->IsValid());
    }
  }

  // A raw creep duration of 250 samples at 50 per second is 5 seconds; in f/s and mg the
  // limits are shown with those units' decimals.
  void showsCreepDurationAndOtherUnits() {
    m_block.m_accelerationUnit = 1;
    m_block.m_velocityUnit = 1;
    m_block.m_limitSets[kFactorySlot].enableMask |= 1u << 9;
    m_block.m_limitSets[kFactorySlot].rawLimits[8] = static_cast<std::uint32_t>(std::lround(1.0 / *m_block.GetVelocityScaleOf(1)));
    auto editor = Editor(false);
    editor->InitDialog();
    QCOMPARE(Edit(*editor, 1046)->text(), QStringLiteral("5.0"));
    QCOMPARE(Edit(*editor, 1036)->text(), QStringLiteral("61"));    // 0.6 m/s² in mg, no decimals
    QCOMPARE(Edit(*editor, 1023)->text(), QStringLiteral("1.00"));  // the raw value of 1 f/s
    QCOMPARE(Caption(*editor, 1024), QStringLiteral("f/s"));
    QCOMPARE(Caption(*editor, 1037), QStringLiteral("mg"));
  }

  void emptyingAnEditClearsItsBitAndTypingSetsIt() {
    auto editor = Editor(true);
    editor->InitDialog();
    const GWSDEF before = editor->m_set;
    Edit(*editor, 1036)->clear();       // limit 3
    Type(Edit(*editor, 1020), "0,5");   // limit 10
    Type(Edit(*editor, 1029), " 0.25");  // limit 1
    ClickOk(*editor);
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QCOMPARE(editor->m_set.enableMask, std::uint16_t((before.enableMask & ~(1u << 3)) | (1u << 10) | (1u << 1)));
    QCOMPARE(editor->m_set.limits[10], 0.5);
    QCOMPARE(editor->m_set.limits[1], 0.25);
    QCOMPARE(editor->m_set.limits[3], before.limits[3]);  // not in use: kept as the set held it
    QCOMPARE(editor->m_set.limits[0], 5.0);                // in seconds
    QVERIFY(editor->m_set.limits[4] == *ShownLimit(before, 4, editor->m_units));  // shown "0,30", left as it was
    QVERIFY(m_prompt->Asked().empty());
  }

  // Leaving shows the typed number with the edit's decimals; the number stays the one typed, as
  // OK without leaving would read it.
  void showsTypedNumbersWithTheEditsDecimalsOnLeaving_data() {
    QTest::addColumn<bool>("decimalComma");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("value");
    QTest::newRow("point typed, comma shown") << true << "0.5" << "0,50" << 0.5;
    QTest::newRow("comma typed, comma shown") << true << "0,5" << "0,50" << 0.5;
    QTest::newRow("shown with two decimals") << true << "1,2345" << "1,23" << 1.2345;
    QTest::newRow("point language") << false << "0.5" << "0.50" << 0.5;
    QTest::newRow("comma typed, point shown") << false << "0,5" << "0.50" << 0.5;
    QTest::newRow("blanks around it") << false << " 0,75  " << "0.75" << 0.75;
  }
  void showsTypedNumbersWithTheEditsDecimalsOnLeaving() {
    QFETCH(bool, decimalComma);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(double, value);
    auto editor = Editor(decimalComma);
    editor->InitDialog();
    CEditGWS* edit = Edit(*editor, 1023);
    Type(edit, typed);
    QVERIFY(edit->IsValid());
    Leave(edit);
    QCOMPARE(edit->text(), shown);
    QVERIFY(edit->GetValue() == double(float(value)));
    ClickOk(*editor);
    QVERIFY(editor->m_set.limits[9] == double(float(value)));
  }

  // Whatever the recorder's language writes, a typed ',' or '.' is the decimal separator: "0,9"
  // is 0.9 in a point language too, not 0.
  void takesACommaOrAPointInEveryLanguage_data() {
    QTest::addColumn<bool>("decimalComma");
    QTest::newRow("point language") << false;
    QTest::newRow("comma language") << true;
  }
  void takesACommaOrAPointInEveryLanguage() {
    QFETCH(bool, decimalComma);
    auto editor = Editor(decimalComma);
    editor->InitDialog();
    const std::pair<int, const char*> typed[] = {{1036, "0,9"}, {1033, "0.4"}, {1042, "1,5"}, {1023, " 2,25 "}};
    for (const auto& [id, text] : typed) {
      Type(Edit(*editor, id), QString::fromLatin1(text));
      Leave(Edit(*editor, id));
    }
    QCOMPARE(Edit(*editor, 1036)->text(), decimalComma ? QStringLiteral("0,90") : QStringLiteral("0.90"));
    ClickOk(*editor);
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QVERIFY(m_prompt->Asked().empty());
    QCOMPARE(editor->m_set.limits[3], double(0.9f));
    QCOMPARE(editor->m_set.limits[4], double(0.4f));
    QCOMPARE(editor->m_set.limits[5], 1.5);
    QCOMPARE(editor->m_set.limits[9], 2.25);
    QVERIFY(editor->m_set.IsEnabled(9));
  }

  // The edits show rounded digits; OK without a change gives back every limit exactly as it was
  // shown from the raw values, also after the user has gone through every edit, in each unit.
  void okWithoutAChangeGivesBackTheExactLimits_data() {
    QTest::addColumn<int>("acceleration");
    QTest::addColumn<int>("velocity");
    QTest::addColumn<int>("jerk");
    QTest::addColumn<bool>("decimalComma");
    QTest::newRow("m/s² m/s m/s³") << 0 << 0 << 0 << false;
    QTest::newRow("mg f/s f/s³") << 1 << 1 << 1 << true;
    QTest::newRow("g m/s f/s³") << 2 << 0 << 1 << false;
    QTest::newRow("Gal f/s m/s³") << 3 << 1 << 0 << true;
    QTest::newRow("f/s² f/s f/s³") << 4 << 1 << 1 << false;
  }
  void okWithoutAChangeGivesBackTheExactLimits() {
    QFETCH(int, acceleration);
    QFETCH(int, velocity);
    QFETCH(int, jerk);
    QFETCH(bool, decimalComma);
    m_block.m_accelerationUnit = static_cast<std::uint8_t>(acceleration);
    m_block.m_velocityUnit = static_cast<std::uint8_t>(velocity);
    m_block.m_jerkUnit = static_cast<std::uint8_t>(jerk);
    // Every limit in use, none of them a round number in any unit.
    GWSDEF& set = m_block.m_limitSets[kFactorySlot];
    set.enableMask = 0x7FF;
    set.creepDurationRaw = 253;
    set.rawLimits = {37, 11, 792, 396, 661, 397, 1645, 1371, 517, 29};
    auto editor = Editor(decimalComma);
    editor->InitDialog();
    for (QLineEdit* edit : editor->findChildren<QLineEdit*>()) {
      edit->setFocus();
      Leave(edit);
    }
    ClickOk(*editor);
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QCOMPARE(editor->m_set.enableMask, std::uint16_t(0x7FF));
    for (int k = 0; k < GWSDEF::kLimits; ++k) {
      QVERIFY2(editor->m_set.limits[static_cast<std::size_t>(k)] == *ShownLimit(set, k, editor->m_units),
               qPrintable(QStringLiteral("limit %1").arg(k)));
    }
    // A changed edit is read from its text; the others keep their exact values.
    auto changed = Editor(decimalComma);
    changed->InitDialog();
    Type(Edit(*changed, 1036), QStringLiteral("7"));
    ClickOk(*changed);
    QCOMPARE(changed->m_set.limits[3], 7.0);
    QVERIFY(changed->m_set.limits[4] == *ShownLimit(set, 4, changed->m_units));
  }

  // The largest count each field takes, untouched, comes back from OK and the store whole, also
  // for Z sensitivities where the shown value read back lands a rounding step above the count.
  void theLargestCountComesBackWhole_data() {
    QTest::addColumn<int>("sensitivity");
    QTest::addColumn<int>("k");
    QTest::newRow("creep duration, 65535 samples") << 21120 << 0;
    QTest::newRow("acceleration, Z sensitivity 21120") << 21120 << 3;
    QTest::newRow("jerk, Z sensitivity 20154") << 20154 << 7;
    QTest::newRow("velocity, Z sensitivity 20000") << 20000 << 9;
  }
  void theLargestCountComesBackWhole() {
    QFETCH(int, sensitivity);
    QFETCH(int, k);
    m_block.m_sensitivityZ = static_cast<std::uint16_t>(sensitivity);
    m_block.ComputeThresholds(false);
    GWSDEF& set = m_block.m_limitSets[kFactorySlot];
    set.enableMask = static_cast<std::uint16_t>(set.enableMask | (1u << k));
    if (k == 0) {
      set.creepDurationRaw = 65535;
    } else {
      set.rawLimits[static_cast<std::size_t>(k - 1)] = 2147483647u;
    }
    auto editor = Editor(true);
    editor->InitDialog();
    ClickOk(*editor);
    QCOMPARE(m_prompt->Asked().size(), std::size_t(0));
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    GWSDEF stored = editor->m_set;
    LimitsToSI(stored, editor->m_units, m_block);
    QVERIFY(m_block.SetLimitSet(kFactorySlot, stored));
    m_block.ComputeThresholds(false);
    const GWSDEF& back = m_block.m_limitSets[kFactorySlot];
    if (k == 0) {
      QCOMPARE(back.creepDurationRaw, std::uint16_t(65535));
    } else {
      QCOMPARE(back.rawLimits[static_cast<std::size_t>(k - 1)], 2147483647u);
    }
  }

  void readsLimitsAs32BitFloats() {
    auto editor = Editor(false);
    editor->InitDialog();
    Type(Edit(*editor, 1023), "1.23456789");
    ClickOk(*editor);
    QVERIFY(editor->m_set.limits[9] == 1.2345678806304932);
    QVERIFY(editor->m_set.limits[9] == double(1.23456789f));
  }

  // Each value is refused before it can become a raw value: the message names the limit, the
  // dialog stays open with the set as it was, and a good value is then taken.
  void refusesValuesThatCannotBecomeRawValues_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("field");
    QTest::newRow("negative") << 1023 << "-1" << "Nenngeschwindigkeit – höchstens";
    QTest::newRow("not a number") << 1023 << "abc" << "Nenngeschwindigkeit – höchstens";
    QTest::newRow("infinite") << 1036 << "inf" << "Beschleunigung beim Anfahren – höchstens";
    QTest::newRow("NaN") << 1050 << "nan" << "Ruck/Jerk – beim Anfahren";
    QTest::newRow("beyond a float") << 1042 << "1e40" << "Verzögerung beim Anhalten – höchstens";
    QTest::newRow("beyond 32 bits") << 1020 << "99999999" << "Nenngeschwindigkeit – mindestens";
    QTest::newRow("beyond 16 bits of samples") << 1046 << "1310,8" << "Dauer der Schleichfahrt – höchstens";
    QTest::newRow("a unit after the number") << 1023 << "0,75 m/s" << "Nenngeschwindigkeit – höchstens";
    QTest::newRow("a letter after the number") << 1036 << "0,9x" << "Beschleunigung beim Anfahren – höchstens";
    QTest::newRow("a thousands separator") << 1039 << "1.234,5" << "Verzögerung beim Anhalten – mindestens";
    QTest::newRow("two numbers") << 1053 << "1 2" << "Ruck/Jerk – beim Anhalten";
  }
  void refusesValuesThatCannotBecomeRawValues() {
    QFETCH(int, edit);
    QFETCH(QString, typed);
    QFETCH(QString, field);
    auto editor = Editor(true);
    editor->InitDialog();
    const GWSDEF before = editor->m_set;
    Type(Edit(*editor, edit), typed);
    Leave(Edit(*editor, edit));
    QCOMPARE(Edit(*editor, edit)->text().isEmpty(), false);  // kept for the message to name
    ClickOk(*editor);
    QCOMPARE(m_prompt->Asked().size(), std::size_t(1));
    const platform::PromptRequest& box = m_prompt->Asked().front();
    const QString text = QString::fromStdU16String(box.text);
    QVERIFY2(text.startsWith(QStringLiteral("Der Grenzwert „") + field + QStringLiteral("“ ist ungültig.\nErlaubt sind Zahlen von 0 bis ")),
             qPrintable(text));
    QCOMPARE(box.caption, std::u16string(u"Fehler"));
    QCOMPARE(box.icon, PromptIcon::Error);
    QVERIFY(editor->result() != QDialog::Accepted);
    QVERIFY(editor->m_set == before);

    Type(Edit(*editor, edit), "0,5");
    ClickOk(*editor);
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QCOMPARE(m_prompt->Asked().size(), std::size_t(1));
  }

  void namesTheCreepDurationsRange() {
    auto editor = Editor(true);
    editor->InitDialog();
    Type(Edit(*editor, 1046), "1400");
    ClickOk(*editor);
    QCOMPARE(m_prompt->Asked().size(), std::size_t(1));
    QCOMPARE(m_prompt->Asked().front().text,
             std::u16string(u"Der Grenzwert „Dauer der Schleichfahrt – höchstens“ ist ungültig.\n"
                            u"Erlaubt sind Zahlen von 0 bis 1310,7 s."));
  }

  // The message offers the largest value the edit takes: as the edit shows it where that text
  // is taken, else cut to the edit's decimals. At 9 samples per second 65535 samples are
  // 7281.67 s, whose shown 7281,7 s would be 65535.3 samples.
  void theRangeMessageOffersOnlyWhatIsTaken_data() {
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<QString>("largest");
    QTest::addColumn<QString>("above");
    QTest::newRow("50 per second") << 50 << "1310,7" << "1310,8";
    QTest::newRow("9 per second") << 9 << "7281,6" << "7281,7";
  }
  void theRangeMessageOffersOnlyWhatIsTaken() {
    QFETCH(int, sampleRate);
    QFETCH(QString, largest);
    QFETCH(QString, above);
    auto editor = Editor(true);
    editor->m_units.sampleRate = static_cast<std::uint8_t>(sampleRate);
    editor->InitDialog();
    Type(Edit(*editor, 1046), above);
    ClickOk(*editor);
    QCOMPARE(m_prompt->Asked().size(), std::size_t(1));
    QCOMPARE(QString::fromStdU16String(m_prompt->Asked().front().text),
             QStringLiteral("Der Grenzwert „Dauer der Schleichfahrt – höchstens“ ist ungültig.\nErlaubt sind Zahlen von 0 bis ") +
                 largest + QStringLiteral(" s."));
    Type(Edit(*editor, 1046), largest);
    ClickOk(*editor);
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QCOMPARE(m_prompt->Asked().size(), std::size_t(1));
    QVERIFY(editor->m_set.limits[0] == double(largest.replace(QLatin1Char(','), QLatin1Char('.')).toFloat()));
  }

  void deleteAnsweredNoOrCancelKeepsTheDialog_data() {
    QTest::addColumn<PromptAnswer>("answer");
    QTest::newRow("no") << PromptAnswer::No;
    QTest::newRow("cancel") << PromptAnswer::Cancel;
  }
  void deleteAnsweredNoOrCancelKeepsTheDialog() {
    QFETCH(PromptAnswer, answer);
    auto editor = Editor(true);
    editor->InitDialog();
    Type(Edit(*editor, 1023), "0,7");
    m_prompt->Queue(answer);
    Button(*editor, QStringLiteral("IDC_1011"))->click();
    QCOMPARE(m_prompt->Asked(), (std::vector<platform::PromptRequest>{
                                    {u"Soll dieser Grenzwertsatz wirklich gelöscht werden?", u"Frage", PromptIcon::Question,
                                     PromptButtons::YesNoCancel}}));
    QVERIFY(editor->result() != QDialog::Accepted);
    QVERIFY(!editor->m_deleteRequested);
    QCOMPARE(Edit(*editor, 1023)->text(), QStringLiteral("0,7"));
    QCOMPARE(Edit(*editor, 1036)->text(), QStringLiteral("0,60"));
  }

  void deleteAnsweredYesEndsWithoutReadingTheEdits() {
    auto editor = Editor(true);
    editor->InitDialog();
    const GWSDEF before = editor->m_set;
    Edit(*editor, 1036)->clear();
    m_prompt->Queue(PromptAnswer::Yes);
    Button(*editor, QStringLiteral("IDC_1011"))->click();
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QVERIFY(editor->m_deleteRequested);
    QVERIFY(editor->m_set == before);
  }

  void aFactorySetsNameAndTileStayAsTheyAre() {
    auto editor = Editor(true);
    CreateImageFromResource(editor->m_tile, 0, kBlankTileResource, u"grenz002.000", 0, 0, kImageWhite);
    const std::vector<std::uint8_t> tileData = editor->m_tile.slot[0].data;
    editor->InitDialog();
    auto* name = editor->findChild<QLineEdit*>(QStringLiteral("IDC_1015"));
    QVERIFY(!name->isEnabled());
    QVERIFY(name->text().isEmpty());
    QVERIFY(Button(*editor, QStringLiteral("IDC_1011"))->isVisibleTo(editor.get()));
    QCOMPARE(editor->m_tile.slot[0].data, tileData);
    ClickOk(*editor);
    QCOMPARE(editor->m_set.names, m_block.m_limitSets[kFactorySlot].names);
  }

  // A name that begins with U+FEFF is a name like any other: the editor shows it whole, and
  // opening and confirming it changes nothing.
  void aUserSetsNameComesBackWhole() {
    auto editor = Editor(true);
    const std::u16string name = u"\uFEFFEigener Satz";
    editor->m_set.number = CTMLItemParameters::kFirstUserSetNumber;
    editor->m_set.names[0] = name;
    editor->m_name = name;
    editor->InitDialog();
    QCOMPARE(editor->findChild<QLineEdit*>(QStringLiteral("IDC_1015"))->text().size(), qsizetype(name.size()));
    ClickOk(*editor);
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QVERIFY(editor->m_name == name);
    QVERIFY(editor->m_set.names[0] == name);
  }

  // Every key stroke draws the name anew into the blank tile, in black from the left.
  void aNewSetsNameIsDrawnIntoItsTileAtEachKeyStroke() {
    auto editor = NewSetEditor();
    editor->InitDialog();
    QVERIFY(!Button(*editor, QStringLiteral("IDC_1011"))->isVisibleTo(editor.get()));
    QCOMPARE(CountPixels(editor->m_tile, 0, kTextColour), 0);
    auto* name = editor->findChild<QLineEdit*>(QStringLiteral("IDC_1015"));
    QVERIFY(name->isEnabled());
    QTest::keyClicks(name, "A");
    const int one = CountPixels(editor->m_tile, 0, kTextColour);
    QVERIFY(one > 0);
    QTest::keyClicks(name, "B");
    QVERIFY(CountPixels(editor->m_tile, 0, kTextColour) > one);
    QCOMPARE(editor->m_set.names[0], std::u16string(u"AB"));
    QCOMPARE(editor->m_tile.slot[0].width, std::uint16_t(271));
    const QPixmap preview = editor->findChild<QLabel*>(QStringLiteral("IDC_1013"))->pixmap();
    QCOMPARE(preview.size(), QSize(271, 23));
    // The glyphs start at the name's left edge; the frame's first columns stay free of them.
    IMAGEDEF copy = editor->m_tile;
    const platform::Bitmap& tile = *GetImageBitmap(copy, 0, nullptr);
    for (int y = 0; y < tile.height; ++y)
      for (int x = 0; x < 8; ++x) QVERIFY(tile.At(x, y) != kTextColour);

    // A name wider than the tile is cut at its edge; the tile keeps its size.
    name->setText(QString(99, QChar(u'W')));
    QCOMPARE(editor->m_tile.slot[0].width, std::uint16_t(271));
    QCOMPARE(editor->m_set.names[0].size(), std::size_t(99));
    QTest::keyClicks(name, "X");
    QCOMPARE(name->text().size(), 99);
  }

  // Without a sample rate the creep duration shows nothing, divides by nothing, and stays as the
  // set holds it.
  void withoutASampleRateTheCreepDurationStaysAsItWas() {
    auto editor = Editor(true);
    editor->m_units.sampleRate = 0;
    editor->InitDialog();
    CEditGWS* creep = Edit(*editor, 1046);
    QVERIFY(creep->text().isEmpty());
    QVERIFY(!creep->isEnabled());
    ClickOk(*editor);
    QCOMPARE(editor->result(), int(QDialog::Accepted));
    QVERIFY(editor->m_set.IsEnabled(0));
    QCOMPARE(editor->m_set.limits[0], 5.0);
  }
};

QTEST_MAIN(GWSPropDlgQTest)
#include "GWSPropDlgQTest.moc"

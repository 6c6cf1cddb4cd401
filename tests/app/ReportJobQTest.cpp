// The report button's job through a runtime that records every call and answers scripted
// results: the order of the calls and the messages on every path, the project file under a
// name of its own that no path leaves behind, and every variable and field of the report.
#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QtTest>
#include <fstream>
#include <functional>
#include <memory>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/pages/DlgQVReport.h"
#include "app/report/ReportDates.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/TMLFile.h"
#include "platform/Profile.h"
#include "tests/support/CapturedReportPreview.h"
#include "tests/support/ScriptedReportRuntime.h"
#include "tests/app/ReportPageRig.h"
#include "tests/support/measdata/ReportRide.h"

namespace {

namespace fs = std::filesystem;
using platform::PromptIcon;
using Lines = std::vector<std::string>;

// The call names with runs of one call written once as "name*count".
QStringList Compressed(const std::vector<std::string>& calls) {
  QStringList out;
  // Each pass moves end past the run of calls equal to calls[i] and then jumps i there, so
  // {LlPrint, LlPrint, LlPrint, LlPrintGetCurrentPage} gives "LlPrint*3", "LlPrintGetCurrentPage".
  // Equal calls that are not neighbours stay apart, so the order of the calls stays visible.
  for (std::size_t i = 0; i < calls.size();) {
    std::size_t end = i;
    while (end < calls.size() && calls[end] == calls[i]) ++end;
    const QString name = QString::fromStdString(calls[i]);
    out << (end - i == 1 ? name : name + QStringLiteral("*%1").arg(end - i));
    i = end;
  }
  return out;
}

// The variable block as compressed calls: one start, 38 label texts, the logo picture, the logo
// path, three more pictures, then ten text or number definitions. These ten are the nine
// conditions and the print date, which everyVariableInOrder drops before comparing.
const QStringList kVariables{"LlDefineVariableStart",    "LlDefineVariableExtW*38",       "LlDefineVariableExtHandleW",
                             "LlDefineVariableExtW",     "LlDefineVariableExtHandleW*3", "LlDefineVariableExtW*10"};
// One start and 93 field definitions: 38 ride, result and set-name fields, six groups of nine
// limit fields, and the comment. aBlockOfTwentySetsPrintsTheRideByItsActiveSet checks that same
// count of 93.
const QStringList kFields{"LlDefineFieldStart", "LlDefineFieldExtW*93"};

// Concatenates the call lists in order, so each case can build its expected sequence from the
// shared pieces.
QStringList Join(std::initializer_list<QStringList> parts) {
  QStringList joined;
  for (const QStringList& part : parts) joined += part;
  return joined;
}

// From the start of printing to the closed job, with the preview.
const QStringList kPrinting{"LlSetOption",        "LlPrintWithBoxStartW",     "LlSetOptionStringW*3", "LlPrintSetOptionStringW",
                            "LlPrintGetOptionStringW", "LlPrintGetOption",    "LlPrint",              "LlPrintGetCurrentPage"};
// Only a job whose target is read back as the preview's shows and deletes the preview files; the
// other targets in the cases end with LlPrintEnd and LlJobClose.
const QStringList kRecordToPreview{"LlPrintSetBoxTextW", "LlPrintFields", "LlPrintFieldsEnd", "LlPrintEnd",
                                   "LlPreviewDisplayW",  "LlPreviewDeleteFilesW", "LlJobClose"};
// A whole job defines the fields twice: once before printing starts and once more for the record
// as it is printed.
const QStringList kWholeJob = Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, kPrinting, kFields, kRecordToPreview});

// Each helper rebuilds one transcript line byte for byte. Text values carry the 0x10000000 flag
// and numbers the 0x08000000 flag, so a value defined as the other kind fails the comparison even
// when its digits match.
std::string Text(const std::string& identifier, const std::string& value) {
  return "LlDefineVariableExtW(1, " + identifier + ", \"" + value + "\", 0x10000000, null) = 0";
}
std::string Number(const std::string& identifier, int value) {
  return "LlDefineVariableExtW(1, " + identifier + ", \"" + std::to_string(value) + "\", 0x08000000, null) = 0";
}
// Pictures go through the handle call and appear in the transcript by their size, such as bitmap
// 709x311, or as null.
std::string Picture(const std::string& identifier, const std::string& picture) {
  return "LlDefineVariableExtHandleW(1, " + identifier + ", " + picture + ", 0x20000004, 0) = 0";
}
std::string Field(const std::string& identifier, const std::string& value) {
  return "LlDefineFieldExtW(1, " + identifier + ", \"" + value + "\", 0x10000000, null) = 0";
}
std::string NumericField(const std::string& identifier, int value) {
  return "LlDefineFieldExtW(1, " + identifier + ", \"" + std::to_string(value) + "\", 0x08000000, null) = 0";
}

// The lines of the transcript from the first `start` call up to the next call of another kind.
Lines Definitions(const qvtest::ScriptedReportRuntime& runtime, const std::string& start, const std::string& kind) {
  Lines lines;
  const auto& transcript = runtime.Transcript();
  // rfind(x, 0) == 0 is a prefix test, so the start line matches whatever arguments and result
  // follow the call name.
  auto line = std::find_if(transcript.begin(), transcript.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
  // A job that failed before defining anything gives no lines.
  if (line == transcript.end()) return lines;
  // The kind is a prefix too: "LlDefineVariable" takes both ExtW and ExtHandleW lines. The first
  // line of any other call ends the list, so only the first field block of a job is returned.
  for (++line; line != transcript.end() && line->rfind(kind, 0) == 0; ++line) lines.push_back(*line);
  return lines;
}

// Line by line, so that a failure names the first line that differs.
void ExpectLines(const Lines& actual, const Lines& expected) {
  // Running to the longer of the two lists makes a missing or extra line show up against "(none)"
  // on the other side.
  for (std::size_t k = 0; k < std::max(actual.size(), expected.size()); ++k) {
    // QCOMPARE returns from this helper on the first mismatch, so a caller that goes on afterwards
    // must check QTest::currentTestFailed itself.
    QCOMPARE(QString::fromStdString(k < actual.size() ? actual[k] : "(none)"), QString::fromStdString(k < expected.size() ? expected[k] : "(none)"));
  }
}

std::string ValueOf(const Lines& lines, const std::string& identifier) {
  for (const std::string& line : lines) {
    // The identifier is searched between ", " separators, so one name that ends or begins another,
    // such as Ergebnis.Geschwindigkeit and Ergebnis.SchleichGeschwindigkeit, cannot match by
    // mistake.
    const std::size_t at = line.find(", " + identifier + ", ");
    // Skips both separators and the identifier. In LlDefineFieldExtW(1, Ergebnis.GesamtDauer,
    // "14.9", 0x10000000, null) = 0 the tail starts at the quote, and callers compare against that
    // whole tail, flag and result included.
    if (at != std::string::npos) return line.substr(at + identifier.size() + 4);
  }
  // A name that was never defined yields this marker, which no expected tail equals.
  return "(undefined)";
}

// The ride's nine figures, as the limit fields name them.
constexpr const char* kFigureNames[] = {"Geschwindigkeit", "KonstDauer",   "SchleichGeschwindigkeit", "SchleichDauer", "RuckAnfahren",
                                        "RuckAnhalten",    "BeschleunigungAnfahren", "BeschleunigungAnhalten", "GesamtDauer"};

}  // namespace

class ReportJobQTest : public QObject {
  Q_OBJECT

 private:
  // The page is handed a raw pointer to m_file's measurement, and the rig owns the folder the ride
  // is loaded from; cleanup releases them page first.
  std::unique_ptr<qvtest::ReportPageRig> m_rig;
  std::unique_ptr<CTMLFile> m_file;
  std::unique_ptr<CDlgQVReport> m_page;

  // A fresh report ride on the page.
  void FreshRide() {
    m_file = std::make_unique<CTMLFile>();
    // Each call loads the ride anew from the rig's folder, so changes a case made to the previous
    // file do not carry over.
    QVERIFY(qvtest::LoadReportRide(*m_file, m_rig->Path() / "ride.tml"));
    m_page->SetMeasurement(m_file.get());
  }

  // Presses the report button; the runtime and preview that the test installed take the job.
  void Report() {
    // Showing the results first offers the button. The click runs the job before it returns, so
    // the transcript can be read right after.
    m_page->ShowResults(true);
    QTest::mouseClick(m_page->findChild<QPushButton*>(QStringLiteral("IDC_1066")), Qt::LeftButton);
  }

  // Files of the project or its companion anywhere in the test's folders.
  QStringList ProjectFilesLeft() const {
    QStringList left;
    // Walks every folder under the rig, including the data home and a temporary folder placed
    // there, so a project left anywhere in the test's tree is found.
    for (const auto& entry : fs::recursive_directory_iterator(m_rig->Path())) {
      const std::string extension = entry.path().extension().string();
      if (extension == ".lst" || extension == ".lsp") left << QString::fromStdString(entry.path().string());
    }
    return left;
  }

  // The project path that printing was started with; empty when printing did not start.
  static std::string PrintedProject(const qvtest::ScriptedReportRuntime& runtime) {
    for (const std::string& line : runtime.Transcript()) {
      if (line.rfind("LlPrintWithBoxStartW(", 0) != 0) continue;
      const std::size_t first = line.find('"');
      // The project path is the first quoted argument of the printing start; only the first such
      // call counts.
      return line.substr(first + 1, line.find('"', first + 1) - first - 1);
    }
    // Paths that fail before printing starts leave this empty.
    return {};
  }

 private slots:
  void initTestCase() {
    // German texts and a German locale make the messages, labels and dates match the literals
    // below.
    qv::LoadGermanUITexts(g_UIText);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }

  void init() {
    // Each test gets a new rig, page and ride, so what one test's page and ride were left with
    // does not reach the next.
    m_rig = std::make_unique<qvtest::ReportPageRig>();
    m_page = std::make_unique<CDlgQVReport>();
    FreshRide();
  }

  void cleanup() {
    // The page goes first because it still points at the measurement. The measurement goes before
    // the rig whose folder it was loaded from.
    m_page.reset();
    m_file.reset();
    m_rig.reset();
  }

  void callsInOrderAndMessagesOnEveryPath() {
    using platform::PromptRequest;
    // Every expected message is a single OK box; the lambda wraps one into the list that the
    // prompt's record of asked boxes is compared with.
    const auto box = [](std::u16string text, std::u16string caption, PromptIcon icon) {
      return std::vector<PromptRequest>{{std::move(text), std::move(caption), icon, platform::PromptButtons::Ok}};
    };
    // Refused variable and refused field definitions show the same warning.
    const auto definitionFailure = box(u"Error by calling LlDefineLayout", u"Error", PromptIcon::Warning);
    struct Case {
      const char* name;
      std::vector<std::pair<std::string, int>> results;
      std::u16string target;  // read back in place of the one set; empty: as set
      QStringList calls;
      std::vector<PromptRequest> messages;
      bool previewed;
    };
    // Results are queued per call name and used in order, so two LlJobOpen entries answer the
    // first open and the retry. A single -101 leads to a second open and a whole job; -101 twice,
    // or -101 followed by -1, ends in an error box. In the full-pages case each -998 is followed
    // by another LlPrint or LlPrintFields instead of an abort, and the job still reaches the
    // preview.
    const Case cases[] = {
        {"a whole job ends in the preview", {}, u"", kWholeJob, {}, true},
        {"the job cannot be opened", {{"LlJobOpen", -1}}, u"", {"LlJobOpen", "LlJobClose"},
         box(u"Job can't be initialized!", u"Preview Initialization", PromptIcon::Error), false},
        {"the language file is missing twice", {{"LlJobOpen", -101}, {"LlJobOpen", -101}}, u"", {"LlJobOpen", "LlJobClose", "LlJobOpen", "LlJobClose"},
         box(u"Language file not found!\nEnsure that *.lng files can be found in your DLL directory.", u"Preview Initialization", PromptIcon::Error), false},
        {"the language file is missing once", {{"LlJobOpen", -101}}, u"", Join({{"LlJobOpen", "LlJobClose"}, kWholeJob}), {}, true},
        {"the retry cannot open the job", {{"LlJobOpen", -101}, {"LlJobOpen", -1}}, u"", {"LlJobOpen", "LlJobClose", "LlJobOpen", "LlJobClose"},
         box(u"Job can't be initialized!", u"Preview Initialization", PromptIcon::Error), false},
        {"a variable is refused", {{"LlDefineVariableExtW", -3}}, u"", Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, {"LlJobClose"}}),
         definitionFailure, false},
        {"a field is refused", {{"LlDefineFieldExtW", -3}}, u"", Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, {"LlJobClose"}}),
         definitionFailure, false},
        {"no printer", {{"LlPrintWithBoxStartW", -11}}, u"",
         Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, {"LlSetOption", "LlPrintWithBoxStartW", "LlJobClose"}}),
         box(u"Error While Printing\nError-Code: -11\nNo printer installed!", u"Preview", PromptIcon::Warning), false},
        {"printing cannot start", {{"LlPrintWithBoxStartW", -20}}, u"",
         Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, {"LlSetOption", "LlPrintWithBoxStartW", "LlJobClose"}}),
         box(u"Error While Printing\nError-Code: -20", u"Preview", PromptIcon::Warning), false},
        {"the user cancels printing", {{"LlPrintSetBoxTextW", -99}}, u"",
         Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, kPrinting, kFields, {"LlPrintSetBoxTextW", "LlPrintEnd", "LlJobClose"}}), {},
         false},
        {"another output target", {}, u"PRN",
         Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, kPrinting, kFields,
               {"LlPrintSetBoxTextW", "LlPrintFields", "LlPrintFieldsEnd", "LlPrintEnd", "LlJobClose"}}),
         {}, false},
        {"a target that only starts like the preview's", {}, u"PRVX",
         Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, kPrinting, kFields,
               {"LlPrintSetBoxTextW", "LlPrintFields", "LlPrintFieldsEnd", "LlPrintEnd", "LlJobClose"}}),
         {}, false},
        {"full pages continue", {{"LlPrint", -998}, {"LlPrint", -998}, {"LlPrintFields", -998}, {"LlPrintFieldsEnd", -998}}, u"",
         Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, kPrinting.mid(0, 6), {"LlPrint*3", "LlPrintGetCurrentPage"}, kFields,
               {"LlPrintSetBoxTextW", "LlPrintFields", "LlPrint", "LlPrintFields", "LlPrintFieldsEnd*2", "LlPrintEnd", "LlPreviewDisplayW",
                "LlPreviewDeleteFilesW", "LlJobClose"}}),
         {}, true},
        {"the last page is already behind", {{"LlPrintGetOption", 0}}, u"",
         Join({{"LlJobOpen", "LlSetOption*2"}, kVariables, kFields, kPrinting,
               {"LlPrintFieldsEnd", "LlPrintEnd", "LlPreviewDisplayW", "LlPreviewDeleteFilesW", "LlJobClose"}}),
         {}, true},
    };
    // All cases share one rig and page; only the runtime, the preview and the prompt's queue are
    // new for each case.
    for (const Case& c : cases) {
      const QByteArray name = c.name;
      qvtest::ScriptedReportRuntime runtime;
      qvtest::CapturedReportPreview preview;
      m_rig->prompt.Clear();
      for (const auto& [call, result] : c.results) runtime.Queue(call, result);
      if (!c.target.empty()) runtime.QueueTarget(c.target);
      // One OK answer is queued per expected box.
      for (std::size_t k = 0; k < c.messages.size(); ++k) m_rig->prompt.Queue(platform::PromptAnswer::Ok);
      Report();
      // On failure the message names the case and lists the calls actually made, compressed as the
      // table writes them.
      QVERIFY2(Compressed(runtime.Calls()) == c.calls, qPrintable(name + ": " + Compressed(runtime.Calls()).join(", ")));
      QVERIFY2(m_rig->prompt.Asked() == c.messages, name.constData());
      QVERIFY2(m_rig->prompt.Unexpected() == 0, name.constData());
      // Exactly one document reaches the preview on the paths that end in LlPreviewDisplayW, and
      // none on the others.
      QVERIFY2(preview.Documents().size() == (c.previewed ? 1u : 0u), name.constData());
      // Every path, the failed ones included, must remove the project and its companion file.
      QVERIFY2(ProjectFilesLeft().isEmpty(), qPrintable(name + ": " + ProjectFilesLeft().join(", ")));
    }
  }

  // Two jobs in a row must write their projects into the user's data folder under distinct names,
  // never the fixed quorvantrix.lst. The fallback to the temporary folder is checked afterwards.
  void theProjectGetsANameOfItsOwnInTheUsersDataFolder() {
    std::vector<fs::path> projects;
    for (int job = 0; job < 2; ++job) {
      qvtest::ScriptedReportRuntime runtime;
      qvtest::CapturedReportPreview preview;
      Report();
      QCOMPARE(preview.Documents().size(), std::size_t{1});  // the runtime read the whole project
      projects.push_back(PrintedProject(runtime));
    }
    for (const fs::path& project : projects) {
      QCOMPARE(project.parent_path(), m_rig->DataHome());
      QVERIFY(project.filename() != "quorvantrix.lst");
      QCOMPARE(project.extension(), fs::path(".lst"));
    }
    QVERIFY(projects[0] != projects[1]);
    QVERIFY(ProjectFilesLeft().isEmpty());

    // Without a data folder of the user's, the system's temporary folder takes it.
    fs::remove_all(m_rig->DataHome());
    // Replacing the data folder with a plain file leaves no folder to write into, so the job has
    // to fall back to the temporary folder.
    std::ofstream(m_rig->DataHome()) << "no folder";
    const QByteArray systemTemp = qgetenv("TMPDIR");
    fs::create_directories(m_rig->Path() / "tmp");
    // TMPDIR points into the rig so that ProjectFilesLeft also sees whatever the job leaves in the
    // temporary folder.
    qputenv("TMPDIR", QByteArray((m_rig->Path() / "tmp").c_str()));
    qvtest::ScriptedReportRuntime runtime;
    qvtest::CapturedReportPreview preview;
    Report();
    // The environment is restored before any check, so a failing comparison cannot leave TMPDIR
    // pointing into the rig's folder. A variable that was unset before is unset again, not set to
    // an empty value.
    systemTemp.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", systemTemp);
    QCOMPARE(preview.Documents().size(), std::size_t{1});
    QCOMPARE(fs::path(PrintedProject(runtime)).parent_path(), m_rig->Path() / "tmp");
    QVERIFY(ProjectFilesLeft().isEmpty());
  }

  // A PDF saved from the preview is proposed under the name of the ride it reports, one ride
  // after another.
  void theReportIsProposedUnderTheRidesOwnName() {
    std::vector<std::u16string> proposed;
    // The second name has non-ASCII letters, a space and an upper-case extension, and it is built
    // through UTF-16 so the path keeps them. The proposal must drop the extension in both cases.
    for (const char* name : {"M0042.tml", "Aufzug Süd.TML"}) {
      m_file = std::make_unique<CTMLFile>();
      QVERIFY(qvtest::LoadReportRide(*m_file, m_rig->Path() / qv::PathFromUtf16(QString::fromUtf8(name).toStdU16String())));
      m_page->SetMeasurement(m_file.get());
      qvtest::CapturedReportPreview preview;
      Report();
      // Each job makes exactly one save offer.
      QCOMPARE(preview.Offers().size(), std::size_t{1});
      proposed.push_back(preview.Offers().front().fileName);
    }
    QVERIFY(proposed == (std::vector<std::u16string>{u"M0042", u"Aufzug Süd"}));
  }

  void everyVariableInOrder() {
    qvtest::ScriptedReportRuntime runtime;
    qvtest::CapturedReportPreview preview;
    // The job's print date must lie between this reading and the one after the click.
    const QDateTime before = QDateTime::currentDateTime();
    Report();
    const QDateTime after = QDateTime::currentDateTime();
    Lines variables = Definitions(runtime, "LlDefineVariableStart", "LlDefineVariable");
    QVERIFY(!variables.empty());
    // The print date is the time of the job in the user's locale.
    const std::string printDate = ValueOf(variables, "DruckDatum");
    bool dated = false;
    // Every whole second from one before to one after the job is tried, since the formatted time
    // may fall on any second in that window, including one that ticked over during the job.
    for (QDateTime t = before.addSecs(-1); t <= after.addSecs(1); t = t.addSecs(1)) {
      std::string expected = "\"";
      expected += qv::Utf16ToUtf8(FormatReportDateTime(t));
      expected += "\", 0x10000000, null) = 0";
      dated = dated || printDate == expected;
    }
    QVERIFY2(dated, printDate.c_str());
    // The expected list ends with the nine conditions, so the print date must be the last
    // definition. Dropping it leaves only lines that do not depend on the clock.
    variables.pop_back();
    const Lines expected{
        Text("Bezeichner.Aufzugsanlage", "Aufzugsanlage"), Text("Bezeichner.Fabriknummer", "Fabriknummer"),
        Text("Bezeichner.Standort", "Standort"), Text("Bezeichner.Strasse", "Strasse"), Text("Bezeichner.PLZOrt", "PLZ/Ort"),
        Text("Bezeichner.Messung", "Messung"), Text("Bezeichner.Bezeichnung", "Bezeichnung"), Text("Bezeichner.ErzeugtAm", "erzeugt am"),
        Text("Bezeichner.QuorvantrixSN", "Quorvantrix S/N"), Text("Bezeichner.KalibriertAm", "kalibriert am"),
        Text("Bezeichner.Firmware", "Firmware"), Text("Bezeichner.Software", "Software"), Text("Bezeichner.Ergebnisse", "Ergebnisse"),
        Text("Bezeichner.Parameter", "Parameter"), Text("Bezeichner.Wert", "Wert"), Text("Bezeichner.Grenzwerte", "Grenzwerte"),
        Text("Bezeichner.Mindestens", "mindestens"), Text("Bezeichner.Hoechstens", "höchstens"),
        Text("Bezeichner.Geschwindigkeit", "Geschwindigkeit"), Text("Bezeichner.DauerKonst", "Dauer mit konst. Geschw."),
        Text("Bezeichner.SchleichGeschwindigkeit", "Geschwindigkeit bei Schleichfahrt"),
        Text("Bezeichner.DauerSchleich", "Dauer der Schleichfahrt"), Text("Bezeichner.RuckAnfahren", "Ruck Anfahren"),
        Text("Bezeichner.RuckAnhalten", "Ruck Anhalten"), Text("Bezeichner.BeschleunigungAnfahren", "Beschleunigung beim Anfahren"),
        Text("Bezeichner.BeschleunigungAnhalten", "Verzögerung beim Anhalten"), Text("Bezeichner.DauerGesamt", "Fahrtdauer"),
        Text("Bezeichner.Grenzwertsatz", "Grenzwertsatz"), Text("Bezeichner.Kommentar", "Kommentar"),
        Text("Bezeichner.GedrucktAm", "gedruckt am"), Text("Bezeichner.Seite", "Seite"),
        Text("Bezeichner.VibAddOn", "3D-Vibrationsergebnisse"), Text("Bezeichner.VibX", "X-Beschleunigung"),
        Text("Bezeichner.VibY", "Y-Beschleunigung"), Text("Bezeichner.VibZ", "Z-Beschleunigung"),
        Text("Bezeichner.Pk2Pk", "Max. Pk to Pk"), Text("Bezeichner.A95", "A95"), Text("Bezeichner.02Pk", "Max. 0 to Pk"),
        Picture("Bilder.Logo", "bitmap 709x311"), Text("Bilder.LogoPfad", ""), Picture("Bilder.ResultOK", "bitmap 19x19"),
        Picture("Bilder.ResultNOK", "bitmap 19x19"), Picture("Bilder.Chart", "bitmap 2007x827"),
        Number("Bedingung.PrintKommentar", 1), Number("Bedingung.PrintGrenzwerte", 1),
        Number("Bedingung.PrintGWSGeschwindigkeit", 1), Number("Bedingung.PrintGWSSchleichGeschwindigkeit", 1),
        Number("Bedingung.PrintGWSSchleichDauer", 1), Number("Bedingung.PrintGWSRuckAnfahren", 1),
        Number("Bedingung.PrintGWSRuckAnhalten", 1), Number("Bedingung.PrintGWSBeschleunigungAnfahren", 1),
        Number("Bedingung.PrintGWSBeschleunigungAnhalten", 1)};
    ExpectLines(variables, expected);
  }

  void conditionsFollowTheProfileAndTheComment() {
    struct Case {
      const char* name;
      int printLimits;
      std::u16string comment;
      std::string printKommentar;
      std::string printGrenzwerte;
    };
    const Case cases[] = {
        {"limits printed, a comment", 1, u"Kurz.", "\"1\"", "\"1\""},
        {"no limits", 0, u"Kurz.", "\"1\"", "\"0\""},
        {"any other number prints them", 7, u"", "\"0\"", "\"1\""},
    };
    for (const Case& c : cases) {
      // The profile value is written before each job; the comment is set on the ride already on
      // the page.
      QVERIFY(platform::Profile::WriteProfileInt(u"Report", u"PrintLimits", c.printLimits));
      m_file->m_liftInfo.SetComment(c.comment);
      qvtest::ScriptedReportRuntime runtime;
      qvtest::CapturedReportPreview preview;
      Report();
      const Lines variables = Definitions(runtime, "LlDefineVariableStart", "LlDefineVariable");
      // Any non-zero profile value prints the limits, as 7 shows, and an empty comment turns its
      // condition to 0; conditions are number definitions, hence the 0x08000000 flag.
      QCOMPARE(ValueOf(variables, "Bedingung.PrintKommentar"), c.printKommentar + ", 0x08000000, null) = 0");
      QCOMPARE(ValueOf(variables, "Bedingung.PrintGrenzwerte"), c.printGrenzwerte + ", 0x08000000, null) = 0");
    }
  }

  void theLogoPathNamesOnlyAReadablePictureInTheDataRoot() {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::magenta);
    // The data root gets a readable picture, plus a .png file there that is no picture, and a
    // second readable picture outside the root.
    QVERIFY(logo.save(QString::fromStdString((g_DataRoot / "kunde.png").string())));
    std::ofstream(g_DataRoot / "kaputt.png") << "no picture";
    QVERIFY(logo.save(QString::fromStdString((m_rig->Path() / "aussen.png").string())));
    const std::string inRoot = (g_DataRoot / "kunde.png").string();
    // Only the file name counts: whatever folder the profile names, the logo comes from the data root.
    struct Case {
      std::u16string profile;
      std::string logoPath;
    };
    // Only the last path component of the profile entry is looked up in the data root, so
    // kunde.png under a relative or backslash folder still resolves there. aussen.png, given
    // absolute or relative, is not in the root, and ".." names no file. A missing or unreadable
    // file leaves the path empty.
    const Case cases[] = {
        {u"", ""},
        {u"kunde.png", inRoot},
        {u"kaputt.png", ""},
        {u"fehlt.png", ""},
        {u"../../aussen.png", ""},
        {qv::PathToUtf16(m_rig->Path() / "aussen.png"), ""},
        {u"..", ""},
        {u"sub\\kunde.png", inRoot},
    };
    for (const Case& c : cases) {
      QVERIFY(platform::Profile::WriteProfileString(u"Report", u"LogoFileName", c.profile));
      qvtest::ScriptedReportRuntime runtime;
      qvtest::CapturedReportPreview preview;
      Report();
      const Lines variables = Definitions(runtime, "LlDefineVariableStart", "LlDefineVariable");
      // The profile value is the failure message, so a failing case names itself.
      QVERIFY2(ValueOf(variables, "Bilder.LogoPfad") == "\"" + c.logoPath + "\", 0x10000000, null) = 0", qPrintable(QString::fromStdU16String(c.profile)));
      // The standard logo is always defined; the project shows it when the path is empty.
      QCOMPARE(ValueOf(variables, "Bilder.Logo"), std::string("bitmap 709x311, 0x20000004, 0) = 0"));
    }
  }

  void theChartPictureComesFromTheMainChartOrTheMeasurement() {
    // mainChart must show the ride before it can serve as the page's chart.
    CChartContainer mainChart;
    QVERIFY(CChartContainer::ShowMeasurement(mainChart, *m_file));
    struct Case {
      const char* name;
      CChartContainer* chart;
      std::uint8_t sampleRate;  // without one the measurement gives no chart
      std::string picture;
    };
    // Without a main chart the picture comes from the measurement itself, which needs a sample
    // rate. With rate 0 the chart variable is defined as null.
    const Case cases[] = {
        {"main chart", &mainChart, 50, "bitmap 2007x827"},
        {"the measurement's own chart", nullptr, 50, "bitmap 2007x827"},
        {"no chart to be had", nullptr, 0, "null"},
    };
    for (const Case& c : cases) {
      // The later cases set the chart back to null, so the page holds no pointer to mainChart once
      // the test leaves.
      m_page->SetMainChart(c.chart);
      m_file->m_parameters.m_sampleRate = c.sampleRate;
      qvtest::ScriptedReportRuntime runtime;
      qvtest::CapturedReportPreview preview;
      Report();
      const Lines variables = Definitions(runtime, "LlDefineVariableStart", "LlDefineVariable");
      QVERIFY2(ValueOf(variables, "Bilder.Chart") == c.picture + ", 0x20000004, 0) = 0", c.name);
    }
  }

  void everyFieldInOrder() {
    qvtest::ScriptedReportRuntime runtime;
    qvtest::CapturedReportPreview preview;
    Report();
    const Lines fields = Definitions(runtime, "LlDefineFieldStart", "LlDefineFieldExtW");
    Lines expected{
        Field("Aufzugsanlage.Fabriknummer", "A-4711-09"), Field("Aufzugsanlage.Strasse", "Königstraße 28"),
        Field("Aufzugsanlage.PLZ", "70173"), Field("Aufzugsanlage.Ort", "Stuttgart"), Field("Messung.ID", "Aufzug 3 Ost"),
        Field("Messung.ErzeugtAm", "15.03.2012 14:30:05"), Field("Messung.Serial", "56789abc"),
        Field("Messung.KalibriertAm", "15.03.2012"), Field("Messung.Firmware", "1.34"), Field("Messung.Software", "1.34"),
        Field("Ergebnis.Geschwindigkeit", "1.62"), Field("Ergebnis.KonstDauer", "8.4"), Field("Ergebnis.SchleichGeschwindigkeit", "0.08"),
        Field("Ergebnis.SchleichDauer", "1.2"), Field("Ergebnis.RuckAnfahren", "0.84"), Field("Ergebnis.RuckAnhalten", "1.27"),
        Field("Ergebnis.BeschleunigungAnfahren", "0.62"), Field("Ergebnis.BeschleunigungAnhalten", "0.58"),
        Field("Ergebnis.GesamtDauer", "14.9"), Field("Ergebnis.EinheitGeschwindigkeit", "m/s"), Field("Ergebnis.EinheitKonstDauer", "s"),
        Field("Ergebnis.EinheitSchleichGeschwindigkeit", "m/s"), Field("Ergebnis.EinheitSchleichDauer", "s"),
        Field("Ergebnis.EinheitRuckAnfahren", "m/s³"), Field("Ergebnis.EinheitRuckAnhalten", "m/s³"),
        Field("Ergebnis.EinheitBeschleunigungAnfahren", "m/s²"), Field("Ergebnis.EinheitBeschleunigungAnhalten", "m/s²"),
        Field("Ergebnis.EinheitGesamtDauer", "s"), Field("Ergebnis.XPk2Pk", "0.12"), Field("Ergebnis.XA95", "0.08"),
        Field("Ergebnis.X02Pk", "0.07"), Field("Ergebnis.YPk2Pk", "0.10"), Field("Ergebnis.YA95", "0.07"), Field("Ergebnis.Y02Pk", "0.06"),
        Field("Ergebnis.ZPk2Pk", "0.21"), Field("Ergebnis.ZA95", "0.15"), Field("Ergebnis.Z02Pk", "N/A"),
        Field("Grenzwert.Bezeichnung", "Seilaufzug, frequenzgeregelt")};
    const auto& names = kFigureNames;
    // Limits print with their figure's precision, such as 1.50 for a speed and 2.0 for a duration.
    // Empty strings stand for limits the set does not have.
    const char* minimum[] = {"1.50", "", "0.05", "", "", "", "0.40", "0.40", ""};
    const char* maximum[] = {"1.70", "", "0.10", "2.0", "1.00", "1.00", "0.80", "0.80", ""};
    const char* unit[] = {"m/s", "", "m/s", "s", "m/s³", "m/s³", "m/s²", "m/s²", ""};
    const int enableMax[] = {1, 0, 1, 1, 1, 1, 1, 1, 0};
    const int enableMin[] = {1, 0, 1, 0, 0, 0, 1, 1, 0};
    // Outcome is 1 where the result passes its enabled limits, 0 where it fails and -1 where
    // neither limit is enabled. RuckAnhalten 1.27 is above its maximum 1.00 and gives 0;
    // Geschwindigkeit 1.62 lies within 1.50 to 1.70 and gives 1.
    const int outcome[] = {1, -1, 1, 1, 1, 0, 1, 1, -1};
    // The six groups follow the field order: minima, maxima, units, then the two enable flags and
    // the outcome, each for the nine figures in kFigureNames order.
    for (int k = 0; k < 9; ++k) expected.push_back(Field(std::string("Grenzwert.Min") + names[k], minimum[k]));
    for (int k = 0; k < 9; ++k) expected.push_back(Field(std::string("Grenzwert.Max") + names[k], maximum[k]));
    for (int k = 0; k < 9; ++k) expected.push_back(Field(std::string("Grenzwert.Einheit") + names[k], unit[k]));
    for (int k = 0; k < 9; ++k) expected.push_back(NumericField(std::string("Grenzwert.EnableMax") + names[k], enableMax[k]));
    for (int k = 0; k < 9; ++k) expected.push_back(NumericField(std::string("Grenzwert.EnableMin") + names[k], enableMin[k]));
    for (int k = 0; k < 9; ++k) expected.push_back(NumericField(std::string("Grenzwert.Ergebnis") + names[k], outcome[k]));
    expected.push_back(Field("Messung.Kommentar", qv::Utf16ToUtf8(qvtest::kReportComment)));
    ExpectLines(fields, expected);
    // ExpectLines only returns from itself on a mismatch, so the test stops here rather than
    // search the transcript of a job whose fields already differ.
    if (QTest::currentTestFailed()) return;
    // The record is defined again as it is printed, with the same fields.
    const auto& transcript = runtime.Transcript();
    // The inner find locates the first field start, and the outer search, starting one line later,
    // finds the second.
    const auto second = std::find(std::find(transcript.begin(), transcript.end(), "LlDefineFieldStart(1) = 0") + 1, transcript.end(),
                                  "LlDefineFieldStart(1) = 0");
    QVERIFY(second != transcript.end());
    // The lines after the second start must equal the same expected fields, flags and values
    // included.
    QVERIFY(std::equal(expected.begin(), expected.end(), second + 1));
  }

  // A recorder may count more sets than the block has slots: the report takes the ride's own set
  // from its slot, and prints the ride read from its file as it prints it from a block of six.
  void aBlockOfTwentySetsPrintsTheRideByItsActiveSet() {
    // Loads a ride file with everything, puts it on the page and returns the first field block of
    // its report. A file that fails to load gives no lines, which the size and line checks then
    // report.
    const auto fieldsOfFile = [&](const fs::path& path) {
      m_file = std::make_unique<CTMLFile>();
      if (!m_file->Load(path, kLoadAll)) return Lines{};
      m_page->SetMeasurement(m_file.get());
      qvtest::ScriptedReportRuntime runtime;
      Report();
      return Definitions(runtime, "LlDefineFieldStart", "LlDefineFieldExtW");
    };
    // One preview outside the lambda takes both jobs.
    qvtest::CapturedReportPreview preview;
    // The ride loaded by init is saved as the file that is read back as six sets.
    QVERIFY(m_file->Save(m_rig->Path() / "six.tml"));
    const Lines sixSets = fieldsOfFile(m_rig->Path() / "six.tml");
    QCOMPARE(sixSets.size(), std::size_t{93});
    QCOMPARE(ValueOf(sixSets, "Ergebnis.Geschwindigkeit"), std::string("\"1.62\", 0x10000000, null) = 0"));
    QCOMPARE(ValueOf(sixSets, "Grenzwert.MaxGeschwindigkeit"), std::string("\"1.70\", 0x10000000, null) = 0"));

    // A fresh ride, so the twenty-set file is written from the same data as the six-set one.
    FreshRide();
    QVERIFY(qvtest::SaveWithTwentySets(*m_file, m_rig->Path() / "twenty.tml"));
    const Lines twentySets = fieldsOfFile(m_rig->Path() / "twenty.tml");
    // The file that was read back really counts twenty sets.
    QCOMPARE(int(m_file->m_parameters.m_limitSetCount), 20);
    // Every field, the set's limits included, must equal the six-set report line for line.
    ExpectLines(twentySets, sixSets);
  }

  // A ride whose results or parameter block are not valid has no true figure to print: there is
  // no job, even when the button was offered before the record went.
  void noReportWithoutValidResultsAndParameterBlock() {
    // Both invalid records are tried: false spoils the parameter block, true the results.
    for (const bool results : {false, true}) {
      FreshRide();
      m_page->ShowResults(true);
      // The button is checked as offered while the record is still valid; only then is the record
      // spoiled behind it.
      QVERIFY(m_page->findChild<QPushButton*>(QStringLiteral("IDC_1066"))->isEnabled());
      (results ? m_file->m_results.m_valid : m_file->m_parameters.m_valid) = false;
      qvtest::ScriptedReportRuntime runtime;
      qvtest::CapturedReportPreview preview;
      // Clicking directly, not through Report, keeps ShowResults from running again after the
      // record was spoiled, so the click itself must refuse the job.
      QTest::mouseClick(m_page->findChild<QPushButton*>(QStringLiteral("IDC_1066")), Qt::LeftButton);
      // An empty transcript means not even LlJobOpen was called.
      QVERIFY2(runtime.Transcript().empty(), results ? "results" : "parameter block");
      QVERIFY(preview.Documents().empty());
      QCOMPARE(ProjectFilesLeft(), QStringList());
    }
  }

  void fieldsOfARideWithMissingRecordsOrAnotherSet() {
    struct Case {
      const char* name;
      std::function<void(CTMLFile&)> change;
      std::vector<std::pair<std::string, std::string>> values;
    };
    // A set that is no set: nothing enabled, nothing checked.
    std::vector<std::pair<std::string, std::string>> nothingChecked;
    // A set that checks nothing: both limits off and the outcome -1, for each of the nine figures.
    for (const char* name : kFigureNames) {
      nothingChecked.emplace_back(std::string("Grenzwert.EnableMax") + name, "0");
      nothingChecked.emplace_back(std::string("Grenzwert.EnableMin") + name, "0");
      nothingChecked.emplace_back(std::string("Grenzwert.Ergebnis") + name, "-1");
    }
    // No active set: nothing checked, no name, and limit texts of zeros.
    const auto noSet = [&nothingChecked](std::vector<std::pair<std::string, std::string>> limitTexts) {
      std::vector<std::pair<std::string, std::string>> values = nothingChecked;
      values.emplace_back("Grenzwert.Bezeichnung", "");
      values.insert(values.end(), limitTexts.begin(), limitTexts.end());
      return values;
    };
    // Each case changes one thing on a fresh ride and lists only the fields it expects; other
    // fields go unchecked. In the most-negative case, 0x80000000 has the magnitude 2147483648
    // hundredths, which prints as 21474836.48 and leaves Geschwindigkeit 1.62 passing.
    const Case cases[] = {
        {"no version record", [](CTMLFile& f) { f.m_version.m_valid = false; }, {{"Messung.Firmware", "-1.00"}, {"Messung.Software", "1.34"}}},
        {"no date record", [](CTMLFile& f) { f.m_dateTime.m_valid = false; }, {{"Messung.ErzeugtAm", "Invalid DateTime"}}},
        {"a calibration date that is none", [](CTMLFile& f) { f.m_parameters.m_identification[7] = 0x13; },
         {{"Messung.KalibriertAm", "Invalid DateTime"}}},
        // No active set: no name either, whatever a slot beyond the count still holds.
        {"the active set index not below the set count",
         [](CTMLFile& f) {
           // Index 6 is not below the set count, so no set is active and the name put into slot 6
           // must not print. Limits become zeros in their precision, 0.00 and 0.0, while units
           // stay.
           f.m_parameters.m_activeLimitSet = 6;
           f.m_parameters.m_limitSets[6].names[1] = u"Rest";
         },
         {{"Grenzwert.Bezeichnung", ""}, {"Grenzwert.MinGeschwindigkeit", "0.00"}, {"Grenzwert.MaxSchleichDauer", "0.0"},
          {"Grenzwert.EinheitSchleichDauer", "s"}, {"Grenzwert.EnableMaxGeschwindigkeit", "0"}, {"Grenzwert.EnableMinBeschleunigungAnhalten", "0"},
          {"Grenzwert.ErgebnisGeschwindigkeit", "-1"}, {"Grenzwert.ErgebnisRuckAnhalten", "-1"}}},
        {"count 3, active 5",
         [](CTMLFile& f) {
           // Slot 5 gets a full copy of set 0, so the only thing keeping it unused is that 5 is
           // not below the count 3.
           f.m_parameters.m_limitSets[5] = f.m_parameters.m_limitSets[0];
           f.m_parameters.m_limitSetCount = 3;
           f.m_parameters.m_activeLimitSet = 5;
         },
         noSet({{"Grenzwert.MaxGeschwindigkeit", "0.00"}})},
        {"every set deleted",
         [](CTMLFile& f) {
           // With no set left, even index 0 is out of range.
           f.m_parameters.m_limitSetCount = 0;
           f.m_parameters.m_activeLimitSet = 0;
         },
         noSet({{"Grenzwert.MinBeschleunigungAnfahren", "0.00"}})},
        {"count 20, active 18: beyond the slots though within the count",
         [](CTMLFile& f) {
           // Index 18 is below the count 20, but with no slot for it the ride still has no set
           // that checks anything.
           f.m_parameters.m_limitSetCount = 20;
           f.m_parameters.m_activeLimitSet = 18;
         },
         nothingChecked},
        {"negative raw limits print by their magnitude, as they are checked",
         [](CTMLFile& f) {
           // Raw limits here hold hundredths: -150 and -40 print as 1.50 and 0.40. The checks take
           // the same magnitudes, so both results still pass.
           f.m_parameters.m_limitSets[0].rawLimits[9] = static_cast<std::uint32_t>(-150);
           f.m_parameters.m_limitSets[0].rawLimits[3] = static_cast<std::uint32_t>(-40);
         },
         {{"Grenzwert.MinGeschwindigkeit", "1.50"}, {"Grenzwert.ErgebnisGeschwindigkeit", "1"},
          {"Grenzwert.MinBeschleunigungAnfahren", "0.40"}, {"Grenzwert.ErgebnisBeschleunigungAnfahren", "1"}}},
        {"the most negative raw limit",
         [](CTMLFile& f) { f.m_parameters.m_limitSets[0].rawLimits[8] = 0x80000000u; },
         {{"Grenzwert.MaxGeschwindigkeit", "21474836.48"}, {"Grenzwert.ErgebnisGeschwindigkeit", "1"}}},
        {"decimal comma", [](CTMLFile& f) { f.m_parameters.m_languages[1][1] = 0x20; },
         {{"Ergebnis.Geschwindigkeit", "1,62"}, {"Grenzwert.MaxSchleichDauer", "2,0"}, {"Ergebnis.XPk2Pk", "0,12"}}},
    };
    // Limits and their checks are numbers; everything else is text.
    const auto typeOf = [](const std::string& identifier) {
      // Enable and Ergebnis fields are expected with the number flag, as NumericField writes them;
      // every other field carries the text flag.
      const bool numeric = identifier.rfind("Grenzwert.Enable", 0) == 0 || identifier.rfind("Grenzwert.Ergebnis", 0) == 0;
      return std::string(numeric ? "0x08000000" : "0x10000000");
    };
    for (const Case& c : cases) {
      FreshRide();
      c.change(*m_file);
      qvtest::ScriptedReportRuntime runtime;
      qvtest::CapturedReportPreview preview;
      Report();
      const Lines fields = Definitions(runtime, "LlDefineFieldStart", "LlDefineFieldExtW");
      for (const auto& [identifier, value] : c.values) {
        // The failure message names the case, the identifier and the tail that was actually
        // defined.
        QVERIFY2(ValueOf(fields, identifier) == "\"" + value + "\", " + typeOf(identifier) + ", null) = 0",
                 qPrintable(QString::fromLatin1(c.name) + ": " + QString::fromStdString(identifier + " " + ValueOf(fields, identifier))));
      }
    }
  }
};

// QTEST_MAIN creates the QApplication that the page's widgets need and runs each private slot as a
// test function.
QTEST_MAIN(ReportJobQTest)
#include "ReportJobQTest.moc"

// The preview window of a report job: the page on screen, saving it as a PDF and printing it
// through the dialogs a test answers, and only the actions the job offers.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "platform/Report.h"
#include "platform/ReportPreview.h"
#include "tests/support/CapturedReportPreview.h"
#include "tests/support/ReportSample.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"

namespace {

// Extracts the PDF's text with the pdftotext tool, which writes to standard output because of the
// "-" argument; if it does not finish within 30 seconds, the empty string makes every contains()
// check fail.
QString PdfText(const std::filesystem::path& pdf) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
  if (!process.waitForFinished(30000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Runs `inspect` on the preview window once it is open, then closes it.
void WhenThePreviewOpens(std::function<void(QDialog&)> inspect) {
  // `inspect` is captured by copy because this function returns long before the timer fires inside
  // the preview's modal loop.
  QTimer::singleShot(0, [inspect] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    // Closed whatever the inspection finds, so a failure cannot leave the test waiting.
    const auto close = qScopeGuard([dialog] { dialog->findChild<QAction*>(QStringLiteral("close"))->trigger(); });
    QCOMPARE(dialog->objectName(), QStringLiteral("reportPreview"));
    inspect(*dialog);
  });
}

// The sample report's pages, made by a job over the project written into `folder`.
void SampleDocument(const std::filesystem::path& folder, platform::ReportDocument& document) {
  // QVERIFY and QCOMPARE return from this void helper on failure and leave `document` as it was,
  // so the caller sees a failed test.
  const std::filesystem::path project = folder / "quorvantrix.lst";
  QVERIFY(qvtest::WriteReportProject(project));
  // The job's documents are collected in `captured`; exactly one is expected and copied out.
  qvtest::CapturedReportPreview captured;
  QVERIFY(qvtest::RunSampleJob(qvtest::ReportSample(), project));
  QCOMPARE(captured.Documents().size(), std::size_t{1});
  document = captured.Documents().front();
}

// Counts pixels equal to `colour`, alpha included, so the colour must carry full alpha as qRgb
// gives it.
int CountColour(const QImage& image, QRgb colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) == colour ? 1 : 0;
  }
  return count;
}

}  // namespace

class ReportPreviewQTest : public QObject {
  Q_OBJECT

 private slots:
  void thePreviewShowsThePageAndSavesAndPrintsIt() {
    qvtest::TempFolder folder;
    const std::filesystem::path project = folder.Path() / "quorvantrix.lst";
    const std::filesystem::path saved = folder.Path() / "gespeichert.pdf";
    const std::filesystem::path printed = folder.Path() / "gedruckt.pdf";
    QVERIFY(qvtest::WriteReportProject(project));
    qvtest::ScriptedDialogs dialogs;
    // The dialogs answer in queue order: the save dialog gets `saved`, and the print dialog prints
    // into `printed`.
    dialogs.QueuePath(saved);
    dialogs.QueuePrint(qvtest::ScriptedDialogs::PrintAnswer{printed, 1, 1});
    bool inspected = false;
    WhenThePreviewOpens([&](QDialog& dialog) {
      QCOMPARE(dialog.windowTitle(), QStringLiteral("Vorschau - Quorvantrix Report"));
      QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("pageNumber"))->text(), QStringLiteral("Seite 1 von 1"));
      // The page is painted: the logo's navy shows in the window.
      QVERIFY(CountColour(dialog.grab().toImage(), qRgb(0x1B, 0x4F, 0x72)) > 20);
      dialog.findChild<QAction*>(QStringLiteral("savePdf"))->trigger();
      dialog.findChild<QAction*>(QStringLiteral("print"))->trigger();
      inspected = true;
    });
    // The job opens the preview, whose timer-driven inspection saves and prints before the preview
    // is closed; only then does RunSampleJob return.
    QVERIFY(qvtest::RunSampleJob(qvtest::ReportSample(), project));
    QVERIFY(inspected);
    QCOMPARE(dialogs.Unexpected(), 0);
    // Only the save goes through the file dialog; the print answer counts as a print request, and
    // no dialog came up without a queued answer.
    QCOMPARE(dialogs.FileRequests().size(), std::size_t{1});
    const platform::FileDialogRequest& request = dialogs.FileRequests().front();
    QVERIFY(request.fileName == u"z-beschleunigung.pdf");
    QVERIFY(request.defaultSuffix == u"pdf");
    QVERIFY((dialogs.PrintRequests() == std::vector<platform::PrintPages>{{1, 1, 1, 1}}));
    // The saved and the printed PDF must both carry the page footer and a result caption.
    for (const std::filesystem::path& pdf : {saved, printed}) {
      const QString text = PdfText(pdf);
      QVERIFY2(text.contains(QStringLiteral("Seite 1/1")), pdf.c_str());
      QVERIFY2(text.contains(QStringLiteral("Geschwindigkeit bei Schleichfahrt")), pdf.c_str());
    }
  }

  void thePreviewOffersOnlyWhatTheJobAllows() {
    qvtest::TempFolder folder;
    platform::ReportDocument document;
    SampleDocument(folder.Path(), document);
    // An offer's first flag allows printing and its second saving as PDF, as each case's expected
    // actions show; an action not allowed is absent from the window.
    const std::pair<platform::ReportPreviewOffer, QStringList> cases[] = {
        {{false, true, u""}, {QStringLiteral("savePdf")}},
        {{true, false, u""}, {QStringLiteral("print")}},
        {{false, false, u""}, {}},
    };
    for (const auto& [offer, actions] : cases) {
      WhenThePreviewOpens([&actions](QDialog& dialog) {
        for (const QString& name : {QStringLiteral("print"), QStringLiteral("savePdf")}) {
          QCOMPARE(dialog.findChild<QAction*>(name) != nullptr, actions.contains(name));
        }
      });
      QVERIFY(platform::ShowReportPreview(document, offer, nullptr));
    }
    // An empty document has nothing to preview, so the call reports failure.
    QVERIFY(!platform::ShowReportPreview(platform::ReportDocument{}, {}, nullptr));
  }

  // On a system without a printer, printing says so and offers the PDF where the preview may
  // save one; the user's yes leads to the save dialog, a no to nothing.
  void printingWithoutAPrinterOffersThePdf_data() {
    QTest::addColumn<bool>("savePdf");
    // The answer is an int because PromptAnswer has no metatype declared in this file.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("written");
    const QString offer = QStringLiteral("Es ist kein Drucker verfügbar.\nSoll der Report als PDF-Datei gespeichert werden?");
    QTest::newRow("yes") << true << int(platform::PromptAnswer::Yes) << offer << true;
    QTest::newRow("no") << true << int(platform::PromptAnswer::No) << offer << false;
    // Without saving allowed there is no question, only a notice answered with Ok.
    QTest::newRow("no PDF offered") << false << int(platform::PromptAnswer::Ok) << QStringLiteral("Es ist kein Drucker verfügbar.") << false;
  }

  void printingWithoutAPrinterOffersThePdf() {
    QFETCH(bool, savePdf);
    QFETCH(int, answer);
    QFETCH(QString, told);
    QFETCH(bool, written);
    qvtest::TempFolder folder;
    const std::filesystem::path pdf = folder.Path() / "ohne Drucker.pdf";
    platform::ReportDocument document;
    SampleDocument(folder.Path(), document);
    qvtest::ScriptedDialogs dialogs;
    dialogs.SetPrinterAvailable(false);
    // A path is queued only when the save dialog is meant to come up; any other dialog would count
    // in Unexpected().
    if (written) dialogs.QueuePath(pdf);
    qvtest::ScriptedPrompt prompt;
    prompt.Queue(platform::PromptAnswer(answer));
    WhenThePreviewOpens([](QDialog& dialog) { dialog.findChild<QAction*>(QStringLiteral("print"))->trigger(); });
    // The offer's third field names the PDF: "M0042" gives "M0042.pdf" in the save dialog.
    QVERIFY(platform::ShowReportPreview(document, {true, savePdf, u"M0042"}, nullptr));
    QCOMPARE(prompt.Asked().size(), std::size_t{1});
    QCOMPARE(QString::fromStdU16String(prompt.Asked()[0].text), told);
    // Without a printer no print request is made at all.
    QVERIFY(dialogs.PrintRequests().empty());
    QCOMPARE(dialogs.Unexpected(), 0);
    QCOMPARE(dialogs.FileRequests().size(), std::size_t{written ? 1u : 0u});
    QCOMPARE(std::filesystem::exists(pdf), written);
    if (written) {
      QVERIFY(dialogs.FileRequests()[0].fileName == u"M0042.pdf");
      QVERIFY(PdfText(pdf).contains(QStringLiteral("Geschwindigkeit bei Schleichfahrt")));
    }
  }
};

QTEST_MAIN(ReportPreviewQTest)
#include "ReportPreviewQTest.moc"

// The report of an evaluated ride as the user gets it: the report button's job on our reporting
// runtime, its page written as a PDF and read back with the poppler tools: figures with units,
// OK/NOK icons per limit, what "PrintLimits", the comment and missing records change, the logo
// and the chart picture in their places.
#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <fstream>
#include <functional>
#include <memory>

#include "ChartCtrlLib/ChartContainer.h"
#include "app/pages/DlgQVReport.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "measdata/TMLFile.h"
#include "platform/Profile.h"
#include "platform/ReportRender.h"
#include "platform/Resources.h"
#include "tests/support/CapturedReportPreview.h"
#include "tests/support/PdfReading.h"
#include "tests/app/ReportPageRig.h"
#include "tests/support/measdata/ReportRide.h"

namespace {

namespace fs = std::filesystem;

// Passed to ReadPdf as the resolution at which the written PDF is read back into a picture for the
// pixel counts below.
constexpr int kDotsPerInch = 50;
constexpr std::uint32_t kNavy = 0x1B4F72;  // the standard logo's dark blue
// The same colour the customer logo is filled with in the last test, so magenta in the logo area
// can only come from that picture.
constexpr std::uint32_t kMagenta = 0xFF00FF;

// Holds the text and picture read back from the PDF in its base part and the captured document
// beside it; when printing fails, both stay default, and later checks fail on them.
struct Printed : qvtest::PdfContent {
  platform::ReportDocument document;
};

// The line of the PDF's text, its runs of blanks made one, that holds `text`; empty when none does.
QString LineWith(const Printed& printed, const QString& text) {
  // Each line is simplified before matching, so runs of blanks from the PDF layout don't matter,
  // and the first matching line wins; the key must therefore not also occur in an earlier line.
  for (const QString& line : QString::fromStdString(printed.text).split(QLatin1Char('\n'))) {
    if (line.simplified().contains(text)) return line.simplified();
  }
  return {};
}

bool SameBitmap(const platform::Bitmap& a, int resource) {
  const std::optional<platform::Bitmap> b = platform::Resources::LoadBitmap(resource);
  // b is tested first, so a resource that can't be loaded gives false instead of a dereference.
  return b && a.width == b->width && a.height == b->height && a.pixels == b->pixels;
}

}  // namespace

// init gives each slot a fresh rig, page and ride. cleanup then fails the slot if any message box
// was asked for.
class ReportPdfQTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<qvtest::ReportPageRig> m_rig;
  // The page and main chart get raw pointers to this file, so cleanup resets the page before it.
  std::unique_ptr<CTMLFile> m_file;
  std::unique_ptr<CChartContainer> m_mainChart;
  std::unique_ptr<CDlgQVReport> m_page;

  // The report ride, shown in the main chart as the measurements page shows an opened ride.
  void FreshRide() {
    // A new file each time, so a case's change (cleared comment, invalid records) doesn't carry
    // into the next case.
    m_file = std::make_unique<CTMLFile>();
    QVERIFY(qvtest::LoadReportRide(*m_file, m_rig->Path() / "ride.tml"));
    m_mainChart = std::make_unique<CChartContainer>();
    QVERIFY(CChartContainer::ShowMeasurement(*m_mainChart, *m_file));
    // Set again after every FreshRide because the earlier file and chart have been replaced.
    m_page->SetMeasurement(m_file.get());
    m_page->SetMainChart(m_mainChart.get());
  }

  // The report button pressed, its preview's page written as a PDF and read back.
  Printed Print() {
    // Created before the click so it collects the document the report button produces.
    qvtest::CapturedReportPreview preview;
    m_page->ShowResults(true);
    QTest::mouseClick(m_page->findChild<QPushButton*>(QStringLiteral("IDC_1066")), Qt::LeftButton);
    Printed printed;
    // Exactly one document is expected; otherwise the returned Printed has no pages and the
    // page-count checks fail.
    if (preview.Documents().size() != 1) return printed;
    printed.document = preview.Documents().front();
    const fs::path pdf = m_rig->Path() / "report.pdf";
    if (!platform::WriteReportPdf(printed.document, pdf)) return printed;
    // Assigns only the base part, so the document stored just above is kept.
    static_cast<qvtest::PdfContent&>(printed) = qvtest::ReadPdf(pdf, kDotsPerInch);
    return printed;
  }

 private slots:
  void initTestCase() {
    // German texts and locale, so captions and dates match the German strings expected; the
    // figures still print with a point ("8.4 s"), as the expected lines show.
    qv::LoadGermanUITexts(g_UIText);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  }

  void init() {
    // A fresh rig means fresh temporary folders and thus a fresh configuration home, so profile
    // values one slot writes (PrintLimits, LogoFileName) don't reach the next.
    m_rig = std::make_unique<qvtest::ReportPageRig>();
    m_page = std::make_unique<CDlgQVReport>();
    FreshRide();
  }

  void cleanup() {
    m_page.reset();
    m_mainChart.reset();
    m_file.reset();
    // No slot answers a message box, so any prompt raised while printing fails the slot here.
    QVERIFY(m_rig->prompt.Asked().empty());
    m_rig.reset();
  }

  void figuresWithUnitsLimitsAndMeasurementOnOnePage() {
    const Printed printed = Print();
    QCOMPARE(printed.document.pages.size(), std::size_t{1});
    // Caption, figure, unit, then the limits at least and at most with their unit again.
    const std::pair<QString, QString> lines[] = {
        {"Dauer mit konst. Geschw.", "Dauer mit konst. Geschw. 8.4 s"},
        {"Geschwindigkeit bei Schleichfahrt", "Geschwindigkeit bei Schleichfahrt 0.08 m/s 0.05 0.10 m/s"},
        {"Dauer der Schleichfahrt", "Dauer der Schleichfahrt 1.2 s 2.0 s"},
        {"Ruck Anfahren", "Ruck Anfahren 0.84 m/s³ 1.00 m/s³"},
        {"Ruck Anhalten", "Ruck Anhalten 1.27 m/s³ 1.00 m/s³"},
        {"Beschleunigung beim Anfahren", "Beschleunigung beim Anfahren 0.62 m/s² 0.40 0.80 m/s²"},
        {"Verzögerung beim Anhalten", "Verzögerung beim Anhalten 0.58 m/s² 0.40 0.80 m/s²"},
        {"Fahrtdauer", "Fahrtdauer 14.9 s"},
        {"X-Beschleunigung Max. Pk", "X-Beschleunigung Max. Pk to Pk 0.12 m/s²"},
        {"Z-Beschleunigung Max. 0", "Z-Beschleunigung Max. 0 to Pk N/A m/s²"},
    };
    // Keys are chosen to be unique: "Z-Beschleunigung Max. 0" separates the 0-to-peak line from
    // the peak-to-peak one. Ruck Anhalten, 1.27 over its 1.00 limit, is the only figure out of its
    // limits.
    for (const auto& [key, line] : lines) QCOMPARE(LineWith(printed, key), line);
    // "Geschwindigkeit" alone would also match longer captions, so the key includes the figure.
    QCOMPARE(LineWith(printed, "Geschwindigkeit 1.62"), QStringLiteral("Geschwindigkeit 1.62 m/s 1.50 1.70 m/s"));
    for (const char* text : {"A-4711-09", "Königstraße 28", "70173", "Stuttgart", "Aufzug 3 Ost", "15.03.2012 14:30:05", "56789abc",
                             "15.03.2012", "Seilaufzug, frequenzgeregelt", "Kommentar", "Probefahrt nach Wartung des Antriebs.", "Seite 1/1"}) {
      QVERIFY2(printed.Shows(text), text);
    }
    // The value must show only in shortened form: its last eight characters, never all twelve.
    QVERIFY(!printed.Shows("123456789abc"));
    QCOMPARE(LineWith(printed, "Firmware"), QStringLiteral("Firmware 1.34"));
    QCOMPARE(LineWith(printed, "Software"), QStringLiteral("Software 1.34"));
  }

  void anIconPerCheckedLimitOkOrNok() {
    const Printed printed = Print();
    // Seven limited results in the table below; Dauer mit konst. Geschw., Fahrtdauer and the
    // vibration figures have no limits and get no icon.
    QCOMPARE(printed.Pictures(19, 19), 7);
    // Each icon stands in the line of its result's caption.
    const std::pair<std::u16string, int> expected[] = {{u"Geschwindigkeit", 268},       {u"Geschwindigkeit bei Schleichfahrt", 268},
                                                       {u"Dauer der Schleichfahrt", 268}, {u"Ruck Anfahren", 268},
                                                       {u"Ruck Anhalten", 269},          {u"Beschleunigung beim Anfahren", 268},
                                                       {u"Verzögerung beim Anhalten", 268}};
    const platform::ReportPage& page = printed.document.pages.at(0);
    for (const auto& [caption, icon] : expected) {
      // Whole-run equality, so "Geschwindigkeit" finds its own caption and not the longer ones
      // that start with it.
      const auto text = std::find_if(page.texts.begin(), page.texts.end(), [&](const platform::ReportTextRun& run) { return run.text == caption; });
      QVERIFY(text != page.texts.end());
      const double middle = text->rect.top + text->rect.height / 2;
      const auto picture = std::find_if(page.pictures.begin(), page.pictures.end(), [&](const platform::ReportPicture& p) {
        // Width 19 keeps the logo and chart out; an icon belongs to a caption when its vertical
        // span holds the caption's middle.
        return p.bitmap->width == 19 && p.rect.top < middle && p.rect.Bottom() > middle;
      });
      QVERIFY2(picture != page.pictures.end(), qPrintable(QString::fromStdU16String(caption)));
      QVERIFY2(SameBitmap(*picture->bitmap, icon), qPrintable(QString::fromStdU16String(caption)));
    }
  }

  void printLimitsCommentAndMissingRecordsChangeThePage() {
    struct Case {
      const char* name;
      int printLimits;
      std::function<void(CTMLFile&)> change;
      std::vector<QString> shown;
      std::vector<QString> hidden;
      int icons;
    };
    // Case 1 with PrintLimits 0 drops the limit columns and every icon; case 2 clears the comment;
    // case 3 invalidates the version and date records.
    const Case cases[] = {
        {"no limits", 0, [](CTMLFile&) {}, {"Geschwindigkeit 1.62 m/s", "Kommentar", "3D-Vibrationsergebnisse"},
         {"Grenzwerte", "mindestens", "höchstens", "1.50", "1.70", "Seilaufzug"}, 0},
        {"no comment", 1, [](CTMLFile& f) { f.m_liftInfo.SetComment(u""); }, {"mindestens", "Seilaufzug"}, {"Kommentar", "Probefahrt"}, 7},
        {"no version and no date record",
         1,
         [](CTMLFile& f) {
           // The expected texts show what the page prints then: "Firmware -1.00" and "erzeugt am
           // Invalid DateTime".
           f.m_version.m_valid = false;
           f.m_dateTime.m_valid = false;
         },
         {"Firmware -1.00", "erzeugt am Invalid DateTime", "Software 1.34"}, {"15.03.2012 14:30:05"}, 7},
    };
    for (const Case& c : cases) {
      FreshRide();
      // Written after FreshRide and before Print, into the rig's temporary configuration.
      QVERIFY(platform::Profile::WriteProfileInt(u"Report", u"PrintLimits", c.printLimits));
      c.change(*m_file);
      const Printed printed = Print();
      // simplified turns line breaks into blanks, so an expected text may span two lines of the
      // page.
      const QString flat = QString::fromStdString(printed.text).simplified();
      for (const QString& text : c.shown) QVERIFY2(flat.contains(text), qPrintable(QString::fromLatin1(c.name) + ": " + text));
      for (const QString& text : c.hidden) QVERIFY2(!flat.contains(text), qPrintable(QString::fromLatin1(c.name) + ": " + text));
      QVERIFY2(printed.Pictures(19, 19) == c.icons, c.name);
    }
  }

  void logoAndChartPictureInTheirPlaces() {
    const Printed printed = Print();
    QVERIFY(!printed.page.IsNull());
    // The standard logo at the top right and nowhere left of it.
    QVERIFY(printed.Count(136.6, 7.3, 195.1, 33.0, kNavy, 24) > 300);
    QCOMPARE(printed.Count(0, 0, 136.0, 33.0, kNavy, 24), 0);
    // The chart picture in the table's last line, its black frame along its top edge.
    const platform::ReportPage& page = printed.document.pages.at(0);
    // The chart is recognised by its pixel width alone; its height is checked next.
    const auto chart = std::find_if(page.pictures.begin(), page.pictures.end(), [](const platform::ReportPicture& p) { return p.bitmap->width == 2007; });
    QVERIFY(chart != page.pictures.end());
    QCOMPARE(chart->bitmap->height, 827);
    // Within the table: from x 25 to 203.4 mm, and below 150 mm but above 34.1 + 249.7 = 283.8 mm.
    QVERIFY(chart->rect.left >= 25.0 && chart->rect.Right() <= 25.0 + 178.4);
    QVERIFY(chart->rect.top > 150.0 && chart->rect.Bottom() <= 34.1 + 249.7);
    // A band 0.3 mm high, starting 0.2 mm under the top edge, and 1 mm in from each side.
    const double frameRow = chart->rect.top + 0.2;
    const int dark = printed.Count(chart->rect.left + 1, frameRow, chart->rect.Right() - 1, frameRow + 0.3, 0x000000, 90);
    // For a 100 mm wide chart at 2 pixels per millimetre: width = 98 × 2 = 196, and at least 176
    // dark pixels are required.
    const int width = static_cast<int>((chart->rect.width - 2) * printed.pixelsPerMillimetre);
    QVERIFY2(dark >= width * 9 / 10, qPrintable(QStringLiteral("%1 of %2").arg(dark).arg(width)));
    // Curves inside the frame: pixels that are neither background nor frame.
    const int white = printed.Count(chart->rect.left + 2, chart->rect.top + 2, chart->rect.Right() - 2,
                                    chart->rect.top + chart->rect.height * 0.75, 0xFFFFFF, 8);
    // The pixel area of the upper three quarters, less 2 mm on each side; under 98 % white means
    // something was drawn there.
    const int all = static_cast<int>((chart->rect.width - 4) * (chart->rect.height * 0.75 - 2) * printed.pixelsPerMillimetre *
                                     printed.pixelsPerMillimetre);
    QVERIFY2(white < all * 98 / 100, qPrintable(QStringLiteral("%1 of %2 white").arg(white).arg(all)));
  }

  void aCustomersLogoOrTheStandardLogoWhenItCannotBeRead() {
    QImage logo(300, 100, QImage::Format_RGB32);
    logo.fill(QColor(0xFF, 0x00, 0xFF));
    QVERIFY(logo.save(QString::fromStdString((g_DataRoot / "kunde.png").string())));
    // Text in a .png name, so the file exists but can't be read as a picture; fehlt.png is never
    // written.
    std::ofstream(g_DataRoot / "kaputt.png") << "no picture";
    struct Case {
      const char16_t* name;
      int customer;  // 300 × 100 pictures
      int standard;  // 709 × 311 pictures
    };
    for (const Case& c : {Case{u"kunde.png", 1, 0}, Case{u"kaputt.png", 0, 1}, Case{u"fehlt.png", 0, 1}}) {
      QVERIFY(platform::Profile::WriteProfileString(u"Report", u"LogoFileName", c.name));
      const Printed printed = Print();
      const QByteArray name = QString::fromStdU16String(c.name).toUtf8();
      QVERIFY2(printed.Pictures(300, 100) == c.customer, name.constData());
      QVERIFY2(printed.Pictures(709, 311) == c.standard, name.constData());
      // A readable customer logo replaces the standard one; an unreadable or missing one falls
      // back to it, and the two area checks must agree with the picture counts.
      QVERIFY2((printed.Count(136.6, 7.1, 195.1, 33.0, kMagenta, 8) > 300) == (c.customer == 1), name.constData());
      QVERIFY2((printed.Count(136.6, 7.3, 195.1, 33.0, kNavy, 24) > 300) == (c.standard == 1), name.constData());
    }
  }
};

QTEST_MAIN(ReportPdfQTest)
#include "ReportPdfQTest.moc"

// Printing charts to A4 PDF files read back with pdftotext: pages, title lines, the table of
// curves and tracked points with its continuation, font sizes at any printer resolution, and
// a job that cannot start; the table's rows and columns on their own.
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>
#include <cstdlib>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartPrint.h"
#include "ChartCtrlLib/DocumentFont.h"
#include "ChartCtrlLib/LabelTable.h"
#include "base/UITextTable.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"

namespace {

// Title of every container built here; the tests look for the whole string, or for its last word
// "Titelzeile" alone, in the printed text and in pdftotext's word boxes.
const char16_t* const kTitle = u"Fahrt 12.03.2012 Titelzeile";

// Curve x runs from 0 to 9.95 in steps of 0.05, and y = amplitude·sin(i/10) stays within
// [-amplitude, amplitude]; with the default 200 points the sine covers about three periods (i/10
// up to 19.9).
std::vector<PointT<double>> Wave(double amplitude, int points = 200) {
  std::vector<PointT<double>> wave;
  for (int i = 0; i < points; ++i) wave.push_back({i / 20.0, amplitude * std::sin(i / 10.0)});
  return wave;
}

// Curve i gets amplitude 1 + i, so six curves reach ±6, and colour opaque black OR 0x3311·(i+1);
// for example, i = 0 gives 0xFF003311. The name table holds six entries, so at most six curves can
// be asked for.
std::unique_ptr<CChartContainer> Container(int curves) {
  auto chart = std::make_unique<CChartContainer>(kTitle);
  const char16_t* names[] = {u"Erste", u"Zweite", u"Dritte", u"Vierte", u"Fuenfte", u"Sechste"};
  for (int i = 0; i < curves; ++i) {
    const int id = chart->AddChart(Wave(1.0 + i), 0, 2.0f, 0.0f, 0xFF000000u | (0x3311u * (i + 1)), false, names[i]);
    chart->SetChartUnitText(id, u"m/s²", false);
  }
  // The range [-7, 7] holds even the sixth curve's amplitude of 6; an empty container keeps
  // whatever range it starts with.
  if (curves > 0) {
    chart->m_yMin = -7;
    chart->m_yMax = 7;
  }
  return chart;
}

// Result of one print job: printed is PrintContainer's return value, pages is the -layout text
// split at form feeds, and bbox holds the word boxes that WordHeight searches.
struct PrintedPdf {
  bool printed = false;
  QStringList pages;  // text per page
  QString bbox;       // pdftotext -bbox output
};

// Runs pdftotext with output "-" (standard output) and waits up to 30 seconds; a timeout or a
// program that does not start yields an empty string, which Print turns into no pages.
QString Run(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("pdftotext"), arguments);
  if (!process.waitForFinished(30000)) return {};
  return QString::fromUtf8(process.readAllStandardOutput());
}

// Prints the container to an A4 PDF in a temporary folder and reads the file back twice. The
// printer keeps its own resolution unless a positive one is passed. The 96 passed to
// PrintContainer is the screen resolution, as in the pen test below.
PrintedPdf Print(CChartContainer& copy, QPrinter::PrinterMode mode = QPrinter::HighResolution, int resolution = 0) {
  qvtest::TempFolder folder;
  const QString file = QString::fromStdString((folder.Path() / "chart.pdf").string());
  QPrinter printer(mode);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
  printer.setPageSize(QPageSize(QPageSize::A4));
  if (resolution > 0) printer.setResolution(resolution);
  PrintedPdf pdf;
  pdf.printed = PrintContainer(printer, copy, 96);
  QString text = Run({QStringLiteral("-layout"), file, QStringLiteral("-")});
  // pdftotext ends every page with a form feed; dropping the last one keeps split from adding an
  // empty entry, so a two-page file yields two pages.
  if (text.endsWith(QChar('\f'))) text.chop(1);
  // Empty text, for example from no file or a failed run, leaves pages empty instead of holding
  // one empty page.
  if (!text.isEmpty()) pdf.pages = text.split(QChar('\f'));
  pdf.bbox = Run({QStringLiteral("-bbox"), file, QStringLiteral("-")});
  return pdf;
}

// Height in points of the first word `word` in pdftotext's boxes.
double WordHeight(const QString& bbox, const QString& word) {
  // Matches the word element whose text is exactly the escaped word and captures its yMin and
  // yMax. The height is yMax − yMin; for example, yMin="100.5" and yMax="113.5" give 13. The
  // function returns -1 when the word is absent, which fails every range check below.
  const QRegularExpression pattern(QString::fromLatin1(R"re(yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">%1<)re")
                                       .arg(QRegularExpression::escape(word)));
  const QRegularExpressionMatch match = pattern.match(bbox);
  return match.hasMatch() ? match.captured(2).toDouble() - match.captured(1).toDouble() : -1.0;
}

// A printer whose second page cannot be started.
class FailingPrinter : public QPrinter {
 public:
  using QPrinter::QPrinter;
  // While true, newPage reports failure, so any job that needs a second page breaks off there;
  // when false, the call goes to QPrinter.
  bool failNewPage = true;
  bool newPage() override { return failNewPage ? false : QPrinter::newPage(); }
};

// A page of 300 dots per inch that keeps the pen of every stroke drawn on it.
class PenRecorder : public QPaintEngine {
 public:
  // AllFeatures keeps QPainter from emulating anything itself. begin and end always succeed, so
  // painting starts without a real device. Each path, line set and polygon records the current
  // pen, skipping NoPen, and pixmaps are ignored.
  PenRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
  using QPaintEngine::drawLines;
  using QPaintEngine::drawPolygon;
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState& state) override {
    if (state.state() & QPaintEngine::DirtyPen) m_pen = state.pen();
  }
  void drawPath(const QPainterPath&) override { Record(); }
  void drawLines(const QLineF*, int) override { Record(); }
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override { Record(); }
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  Type type() const override { return QPaintEngine::User; }

  // Colour must match in all four channels and width to within 1e-6; the style is compared only as
  // solid or not, so Qt::CustomDashLine matches any dashed pen.
  bool Stroked(QRgb colour, double width, Qt::PenStyle style) const {
    return std::any_of(strokes.begin(), strokes.end(), [&](const QPen& pen) {
      return pen.color().rgba() == colour && std::fabs(pen.widthF() - width) < 1e-6 &&
             (pen.style() == Qt::SolidLine) == (style == Qt::SolidLine);
    });
  }
  std::vector<QPen> strokes;

 private:
  void Record() {
    if (m_pen.style() != Qt::NoPen) strokes.push_back(m_pen);
  }
  QPen m_pen;
};

// An A4 page at 300 dpi: 2480 × 3508 pixels is 210 × 297 mm. The engine is mutable because
// paintEngine() is const.
class RecordingPage : public QPaintDevice {
 public:
  QPaintEngine* paintEngine() const override { return &engine; }
  mutable PenRecorder engine;

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth: return 2480;
      case PdmHeight: return 3508;
      case PdmWidthMM: return 210;
      case PdmHeightMM: return 297;
      case PdmDpiX:
      case PdmDpiY:
      case PdmPhysicalDpiX:
      case PdmPhysicalDpiY: return 300;
      case PdmDepth: return 32;
      case PdmNumColors: return INT_MAX;
      case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
      default: return 1;
    }
  }
};

}  // namespace

class ChartPrintQTest : public QObject {
  Q_OBJECT

 private slots:
  // Row texts such as "Y-Raster" and "PoI:" compared below come from these German UI texts.
  void initTestCase() { qv::LoadGermanUITexts(g_UIText); }

  // Six curves need a second page; with no curve there is still one page, holding the title and an
  // empty frame.
  void pagesCarryTheTitleAndEveryCurvesRow_data() {
    QTest::addColumn<int>("curves");
    QTest::addColumn<int>("pages");
    QTest::newRow("one curve") << 1 << 1;
    QTest::newRow("six curves") << 6 << 2;
    QTest::newRow("no curve: title and an empty frame") << 0 << 1;
  }
  // Pages are joined without a separator. Each curve's grid row ("Y-Raster") appears once, and
  // each name appears exactly once over all pages. Range boxes ("X = ") appear only when a curve
  // exists. The original chart is kept to list the names, while the clone is printed.
  void pagesCarryTheTitleAndEveryCurvesRow() {
    QFETCH(int, curves);
    QFETCH(int, pages);
    auto chart = Container(curves);
    const PrintedPdf pdf = Print(*chart->CloneContainer(true, {}));
    QVERIFY(pdf.printed);
    QCOMPARE(pdf.pages.size(), pages);
    for (const QString& page : pdf.pages) QVERIFY2(page.contains(QString::fromStdU16String(kTitle)), qPrintable(page));
    const QString all = pdf.pages.join(QString());
    QCOMPARE(all.count(QStringLiteral("Y-Raster")), curves);
    QCOMPARE(all.contains(QStringLiteral("X = ")), curves > 0);  // range boxes only with a chart
    for (const auto& [id, curve] : chart->m_charts) {
      QCOMPARE(all.count(QString::fromStdU16String(curve->m_name)), 1);
    }
  }

  // At 96 dpi a screen pixel is 3.125 document units: grid and curves follow it, the axes
  // keep their width of 2 units.
  void pensAreScaledFromScreenPixelsToDocumentUnits() {
    auto chart = Container(1);
    auto copy = chart->CloneContainer(true, {});
    RecordingPage page;
    {
      // The painter lives in an inner scope so that painting ends before the recorded pens are
      // read.
      QPainter graphics(&page);
      LabelRows rows;
      // The scale 300/96 = 3.125 turns a 1-pixel grid pen into 3.125 units and the 2-pixel curve
      // pen into 6.25 units.
      DrawPrintedChart(graphics, *copy, RectF{200, 400, 2000, 2000}, 300.0f / 96, 1.0f, rows);
      QCOMPARE(rows.size(), std::size_t{1});
    }
    const PenRecorder& pens = page.engine;
    QVERIFY(pens.Stroked(copy->m_gridColor, 3.125, Qt::CustomDashLine));
    QVERIFY(pens.Stroked(copy->GetChart(0)->m_color, 6.25, Qt::SolidLine));
    QVERIFY(pens.Stroked(copy->m_axesColor, 2.0, Qt::SolidLine));
    // Guards against the grid also being stroked at its unscaled one-pixel width.
    QVERIFY(!pens.Stroked(copy->m_gridColor, 1.0, Qt::CustomDashLine));
  }

  void aSelectedCurveIsPrintedAlone() {
    auto chart = Container(3);
    // Local scaling is switched on before selecting, and SelectChart's result becomes the selected
    // id; with that, only the second curve, "Zweite", may reach the page.
    chart->m_localScaling = true;
    chart->m_selectedChartId = chart->SelectChart(1, false);
    const PrintedPdf pdf = Print(*chart->CloneContainer(true, {}));
    const QString all = pdf.pages.join(QString());
    QVERIFY(all.contains(QStringLiteral("Zweite")));
    QVERIFY(!all.contains(QStringLiteral("Erste")) && !all.contains(QStringLiteral("Dritte")));
  }

  // Tracked points add rows; rows that spill onto the next page name their curve again.
  void trackedPointsContinueOnANewPageUnderTheirCurvesName() {
    // Tracking is set on the copy, which is then printed directly, so the points are not lost to a
    // clone.
    auto chart = Container(1);
    auto copy = chart->CloneContainer(true, {});
    copy->m_tracking = true;
    copy->m_trackX = 1.0;
    // Twelve points at x = 1 with y from 0 to 2.75, all under curve id 0; there are too many rows
    // for the first page.
    for (int i = 0; i < 12; ++i) copy->m_trackedPoints.emplace(0, PointT<double>{1.0, 0.25 * i});
    const PrintedPdf pdf = Print(*copy);
    QCOMPARE(pdf.pages.size(), 2);
    const QString all = pdf.pages.join(QString());
    QCOMPARE(all.count(QStringLiteral("PoI:")), 12);
    for (const QString& page : pdf.pages) {
      QVERIFY(page.contains(QString::fromStdU16String(kTitle)));
      // Each page names the curve once: the continued rows on page two repeat "Erste", and no page
      // repeats it twice.
      QCOMPARE(page.count(QStringLiteral("Erste")), 1);
    }
  }

  // 13-point title and 7-point range boxes, whatever the printer's resolution.
  void fontsKeepTheirSizeAtAnyResolution() {
    auto chart = Container(1);
    // The same chart is printed at high resolution, at high resolution forced down to 300 dpi, and
    // at screen resolution; the title's height must agree within half a point across all three.
    const PrintedPdf high = Print(*chart->CloneContainer(true, {}), QPrinter::HighResolution);
    const PrintedPdf low = Print(*chart->CloneContainer(true, {}), QPrinter::HighResolution, 300);
    const PrintedPdf screen = Print(*chart->CloneContainer(true, {}), QPrinter::ScreenResolution);
    const double title = WordHeight(high.bbox, QStringLiteral("Titelzeile"));
    QVERIFY2(title > 10 && title < 20, QByteArray::number(title));
    QVERIFY(std::fabs(WordHeight(low.bbox, QStringLiteral("Titelzeile")) - title) < 0.5);
    QVERIFY(std::fabs(WordHeight(screen.bbox, QStringLiteral("Titelzeile")) - title) < 0.5);
    // A lone "X" is taken from the range boxes. Its 5–11 point band fits the 7-point box font, and
    // it is compared only between the two high-resolution jobs.
    const double box = WordHeight(high.bbox, QStringLiteral("X"));
    QVERIFY2(box > 5 && box < 11, QByteArray::number(box));
    QVERIFY(std::fabs(WordHeight(low.bbox, QStringLiteral("X")) - box) < 0.5);
  }

  void aJobThatCannotStartReportsIt() {
    auto chart = Container(2);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the job cannot start; both the 96 and the 0 resolution
    // arguments must report false.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/chart.pdf"));
    QVERIFY(!PrintContainer(printer, *chart->CloneContainer(true, {}), 96));
    QVERIFY(!PrintContainer(printer, *chart->CloneContainer(true, {}), 0));
  }

  // The job reports the break and lets go of the printer, which takes the next job.
  void aJobThatBreaksOffReleasesThePrinter() {
    qvtest::TempFolder folder;
    // Six curves need two pages, so FailingPrinter breaks the job at the second page.
    auto chart = Container(6);
    FailingPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString((folder.Path() / "broken.pdf").string()));
    QVERIFY(!PrintContainer(printer, *chart->CloneContainer(true, {}), 96));
    // After the break the printer is no longer painting; the same object is then reused for a
    // complete job into a new file.
    QVERIFY(printer.paintingActive() == false);
    printer.failNewPage = false;
    printer.setOutputFileName(QString::fromStdString((folder.Path() / "next.pdf").string()));
    QVERIFY(PrintContainer(printer, *chart->CloneContainer(true, {}), 96));
  }

  // The print command asks for one page through the print dialog; a cancelled dialog prints nothing.
  void thePrintCommandPrintsWhatTheDialogChose() {
    qvtest::TempFolder folder;
    auto chart = Container(2);
    chart->resize(600, 400);
    // Queued answers are consumed in order: first a cancelled print dialog, then one giving the
    // file and pages 1 to 1.
    qvtest::ScriptedDialogs dialogs;
    dialogs.QueuePrint(std::nullopt);
    dialogs.QueuePrint(qvtest::ScriptedDialogs::PrintAnswer{folder.Path() / "chosen.pdf", 1, 1});
    chart->PrintCharts();
    // The cancelled dialog must leave the folder empty, and the second call must print into
    // chosen.pdf.
    QVERIFY(std::filesystem::is_empty(folder.Path()));
    chart->PrintCharts();
    QCOMPARE(dialogs.PrintRequests().size(), std::size_t{2});
    QVERIFY(dialogs.PrintRequests()[0] == (platform::PrintPages{1, 1, 1, 1}));
    const QString text = Run({QString::fromStdString((folder.Path() / "chosen.pdf").string()), QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Titelzeile")), qPrintable(text));
    // Zero means no dialog was opened beyond the queued ones.
    QCOMPARE(dialogs.Unexpected(), 0);
  }

  // Without a printer the user is told so and may have the page as a PDF file instead, every
  // page of it; a file that cannot be written is named in an error.
  void withoutAPrinterTheChartsMayGoIntoAPdf_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("file");  // the save dialog's answer; empty: not asked or cancelled
    QTest::addColumn<bool>("written");
    QTest::newRow("yes") << int(platform::PromptAnswer::Yes) << "charts.pdf" << true;
    QTest::newRow("no") << int(platform::PromptAnswer::No) << "" << false;
    QTest::newRow("yes, then cancelled") << int(platform::PromptAnswer::Yes) << "" << false;
    QTest::newRow("a folder that is not there") << int(platform::PromptAnswer::Yes) << "missing/charts.pdf" << false;
  }

  // With no printer the prompt comes first. On Yes the save dialog is queued, with the path or
  // with nullopt for a cancel. A missing folder adds an error box, which is answered with Ok.
  void withoutAPrinterTheChartsMayGoIntoAPdf() {
    QFETCH(int, answer);
    QFETCH(QString, file);
    QFETCH(bool, written);
    qvtest::TempFolder folder;
    auto chart = Container(6);
    chart->resize(600, 400);
    qvtest::ScriptedDialogs dialogs;
    dialogs.SetPrinterAvailable(false);
    // This path is used only when the file name is not empty; it also fills the expected error
    // text.
    const std::filesystem::path pdf = folder.Path() / file.toStdString();
    const bool dialog = answer == int(platform::PromptAnswer::Yes);
    if (dialog) dialogs.QueuePath(file.isEmpty() ? std::nullopt : std::optional(pdf));
    qvtest::ScriptedPrompt prompt;
    prompt.Queue(platform::PromptAnswer(answer));
    const bool fails = file.startsWith(QStringLiteral("missing"));
    if (fails) prompt.Queue(platform::PromptAnswer::Ok);

    chart->PrintCharts();

    std::vector<platform::PromptRequest> told{{u"No printer is available.\nSave the chart(s) as a PDF file instead?", {},
                                               platform::PromptIcon::Question, platform::PromptButtons::YesNo}};
    // The error names the full path that could not be written.
    if (fails) told.push_back({u"Can't write the file\n" + pdf.u16string(), {}, platform::PromptIcon::Error, platform::PromptButtons::Ok});
    QVERIFY(prompt.Asked() == told);
    QVERIFY(dialogs.PrintRequests().empty());
    QCOMPARE(dialogs.FileRequests().size(), std::size_t{dialog ? 1u : 0u});
    if (dialog) {
      QVERIFY(dialogs.FileRequests()[0].fileName == u"Charts.pdf");
      QVERIFY(dialogs.FileRequests()[0].defaultSuffix == u"pdf");
    }
    QCOMPARE(dialogs.Unexpected(), 0);
    // A "no", a cancel or a failed write leaves the folder empty.
    if (!written) {
      QVERIFY(std::filesystem::is_empty(folder.Path()));
      return;
    }
    const QString text = Run({QString::fromStdString(pdf.string()), QStringLiteral("-")});
    QVERIFY2(text.contains(QStringLiteral("Titelzeile")), qPrintable(text));
    // "Sechste" belongs to the sixth curve, so finding it shows that the table rows reached the
    // file along with the title.
    QVERIFY2(text.contains(QStringLiteral("Sechste")), qPrintable(text));
  }

  void theDateIsWrittenInEnglishLocalTime() {
    // With TZ set to UTC and reread by tzset, local time equals UTC for the rest of the process.
    // 946688461 is 946684800 (midnight, 1 January 2000) plus 3661 seconds; the 01:01:01 is shown
    // without seconds.
    qputenv("TZ", "UTC");
    tzset();
    QVERIFY(FormatPrintDate(1331821805) == u"Thu, Mar 15, 2012, 14:30");
    QVERIFY(FormatPrintDate(946688461) == u"Sat, Jan 01, 2000, 01:01");
  }

  // The grid step is given in the curve's own units: 0.125 with multiplier 0.5 reads 0.25.
  void rowsOfACurve_data() {
    QTest::addColumn<int>("tracked");
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<QStringList>("expected");  // name|grid|point|x|y per row
    QTest::newRow("untracked curve: name and grid")
        << 0 << 1.0 << QStringList{QStringLiteral("Velo|Y-Raster 0.125 m/s|||")};
    QTest::newRow("grid step in the curve's own units")
        << 0 << 0.5 << QStringList{QStringLiteral("Velo|Y-Raster 0.25 m/s|||")};
    QTest::newRow("two tracked points: the first row carries name and grid")
        << 2 << 1.0
        << QStringList{QStringLiteral("Velo|Y-Raster 0.125 m/s|PoI: |X = 1.25 s|Y = -0.5 m/s"),
                       QStringLiteral("||PoI: |X = 2.25 s|Y = 0.5 m/s")};
  }
  void rowsOfACurve() {
    QFETCH(int, tracked);
    QFETCH(double, multiplier);
    QFETCH(QStringList, expected);
    CChart curve;
    // The curve has id 3, dash style 2, width 1.5 and a colour of alpha 0x40; the rows must carry
    // the colour as opaque 0xFFFF00FF.
    curve.SetAttributes(3, u"Velo", 2, 1.5f, 0.0f, 0x40FF00FFu);
    curve.m_multiplier = multiplier;
    curve.SetUnitText(u"m/s");
    // The point under id 4 belongs to another curve and must add no row.
    std::multimap<int, PointT<double>> points{{3, {1.25, -0.5}}, {3, {2.25, 0.5}}, {4, {9, 9}}};
    if (tracked == 0) points.clear();
    // A row already under key 1 must survive, which is why the size check below adds one.
    LabelRows rows{{1, LabelRow{}}};
    MakeLabelRows(points, rows, curve, 4, 0.125, u"s");
    QCOMPARE(rows.size(), static_cast<std::size_t>(expected.size() + 1));
    // This curve's rows are read in iteration order, starting at the entry under its id 3.
    auto it = rows.find(3);
    for (const QString& line : expected) {
      const LabelRow& row = it->second;
      const QString got = QStringList{QString::fromStdU16String(row.name), QString::fromStdU16String(row.grid),
                                      QString::fromStdU16String(row.point), QString::fromStdU16String(row.x),
                                      QString::fromStdU16String(row.y)}
                              .join(QChar('|'));
      QCOMPARE(got, line);
      QCOMPARE(row.color, 0xFFFF00FFu);
      QCOMPARE(row.dashStyle, 2);
      QCOMPARE(row.penWidth, 1.5f);
      ++it;
    }
  }

  // An area 1500 wide holds the table centred; 150 is too narrow, so the table starts at the
  // area's left edge and the Y column ends at its right edge.
  void theTableIsCentredOrEndsAtTheAreasRightEdge_data() {
    QTest::addColumn<float>("width");
    QTest::addColumn<bool>("centred");
    QTest::newRow("wide area: centred") << 1500.0f << true;
    QTest::newRow("narrow area: from the left, Y column at the right edge") << 150.0f << false;
  }
  void theTableIsCentredOrEndsAtTheAreasRightEdge() {
    QFETCH(float, width);
    QFETCH(bool, centred);
    QImage image(800, 200, QImage::Format_RGB32);
    QPainter graphics(&image);
    CChart curve;
    curve.SetAttributes(0, u"Geschwindigkeit", 0, 2.0f, 0.0f, 0xFF0000FFu);
    curve.SetUnitText(u"m/s");
    LabelRows rows;
    MakeLabelRows({{0, {1.5, 2.5}}}, rows, curve, 4, 0.5, u"s");
    const RectF area{40.0f, 10.0f, width, 100.0f};
    ColumnLayout layout;
    // The font is 8 points. yEnd is where the Y column's widest text, plus a 6-unit gap, ends, and
    // left lies 6 units before the sample line.
    LayoutLabelTable(graphics, rows, layout, 2.0f, 8.0f, area);
    const QFontMetricsF metrics = DocumentMetrics(graphics, DocumentFont(graphics, 8.0, true));
    const float yEnd = layout.y + static_cast<float>(metrics.horizontalAdvance(QStringLiteral("Y = 2.5 m/s"))) + 6.0f;
    const float left = layout.sampleStart - 6.0f;
    QCOMPARE(layout.sampleEnd - layout.sampleStart, 40.0f);
    // The sample line is 40 long, so a gap of 52 means the name column starts 6 after the line
    // ends: 6 + 40 + 6.
    QCOMPARE(layout.name - left, 52.0f);
    QVERIFY(layout.point < layout.x && layout.x < layout.y);
    if (centred) {
      QVERIFY(layout.grid < layout.point);
      // When centred, the gap on the left and the gap on the right are equal to within 0.01.
      QVERIFY(std::fabs((left - area.x) - (area.Right() - yEnd)) < 0.01f);
    } else {
      // Narrow: the table starts at area.x = 40 and ends at area.Right() = 190.
      QCOMPARE(left, area.x);
      QVERIFY(std::fabs(yEnd - area.Right()) < 0.01f);
    }
  }
};

QTEST_MAIN(ChartPrintQTest)
#include "ChartPrintQTest.moc"

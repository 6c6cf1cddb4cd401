// The chart's save command: which curves reach the file, when no dialog opens, cancelling, the
// file name's extension, a file that cannot be written, and curves that share a name.
#include <QCoreApplication>
#include <QXmlStreamReader>
#include <QtTest>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "ChartCtrlLib/ChartContainer.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"

namespace {

// The error box expected whenever nothing visible can be saved or the chosen extension is not
// accepted.
const QString kSaveFailed = QStringLiteral(
    "Save Failed\n Select the visible chart to save it\nor remove the selection to save all visible charts\nand try again");

// Three points starting at firstX; the first point's X tells the curves apart in a saved file.
std::vector<PointT<double>> Points(double firstX) {
  return {{firstX, 1.0}, {firstX + 1, 2.0}, {firstX + 2, 0.5}};
}

struct SavedFile {
  QStringList names;
  QStringList firstX;  // the first point's X of each curve
  QString total;
};

// Reads the whole file as UTF-8 and looks only at start elements: Chart names in file order, the X
// of each Pnt with Idx 0, and ChartNmb's Total. A missing file or an XML error ends the loop with
// what was gathered.
SavedFile ReadSaved(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  QXmlStreamReader reader(QString::fromStdString(text));
  SavedFile saved;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QXmlStreamAttributes attributes = reader.attributes();
    if (reader.name() == QStringLiteral("Chart")) saved.names << attributes.value(QStringLiteral("Name")).toString();
    if (reader.name() == QStringLiteral("Pnt") && attributes.value(QStringLiteral("Idx")) == QStringLiteral("0")) {
      saved.firstX << attributes.value(QStringLiteral("X")).toString();
    }
    if (reader.name() == QStringLiteral("ChartNmb")) saved.total = attributes.value(QStringLiteral("Total")).toString();
  }
  return saved;
}

// Local scaling is switched on before SelectChart, and its result becomes the selected id, in the
// same way as the print test does it.
void Select(CChartContainer& chart, int id) {
  chart.m_localScaling = true;
  chart.m_selectedChartId = chart.SelectChart(id, false);
}

// Each prompt text is listed in order; a box without the error icon gets a marker first, so the
// comparison fails.
QStringList Texts(const qvtest::ScriptedPrompt& prompt) {
  QStringList texts;
  for (const platform::PromptRequest& request : prompt.Asked()) {
    if (request.icon != platform::PromptIcon::Error) texts << QStringLiteral("(not an error box)");
    texts << QString::fromStdU16String(request.text);
  }
  return texts;
}

}  // namespace

class ChartSaveQTest : public QObject {
  Q_OBJECT

 private slots:
  // Columns: selected curve id or -1; hidden ids; the dialog's answer; whether a dialog opens; the
  // curve names written; the expected error texts.
  void theCommandSavesTheSelectedOrEveryVisibleCurve_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QList<int>>("hidden");
    QTest::addColumn<QString>("chosen");  // the dialog's answer; empty: cancelled
    QTest::addColumn<bool>("dialog");
    QTest::addColumn<QStringList>("written");  // curve names in the file; empty: no file
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("nothing selected, the second curve hidden")
        << -1 << QList<int>{1} << "charts.xml" << true << QStringList{"Erste", "Dritte"} << QStringList{};
    QTest::newRow("a selected curve alone") << 1 << QList<int>{} << "charts.xml" << true << QStringList{"Zweite"}
                                            << QStringList{};
    QTest::newRow("a selected hidden curve: no dialog")
        << 1 << QList<int>{1} << "charts.xml" << false << QStringList{} << QStringList{kSaveFailed};
    QTest::newRow("every curve hidden: no dialog")
        << -1 << QList<int>{0, 1, 2} << "charts.xml" << false << QStringList{} << QStringList{kSaveFailed};
    QTest::newRow("cancelled") << -1 << QList<int>{} << "" << true << QStringList{} << QStringList{};
    // Upper-case ".XML" is refused just like ".txt": the dialog opens, but nothing is written and
    // the save error is shown.
    QTest::newRow("upper-case extension") << -1 << QList<int>{} << "charts.XML" << true << QStringList{}
                                          << QStringList{kSaveFailed};
    QTest::newRow("another extension") << -1 << QList<int>{} << "charts.txt" << true << QStringList{}
                                       << QStringList{kSaveFailed};
    // One message, naming the file and why; nothing about choosing curves.
    QTest::newRow("a folder that is not there")
        << -1 << QList<int>{} << "missing/charts.xml" << true << QStringList{}
        << QStringList{QStringLiteral("Can't write the file\n%1/missing/charts.xml\n") +
                       QString::fromStdString(std::make_error_code(std::errc::no_such_file_or_directory).message())};
  }
  void theCommandSavesTheSelectedOrEveryVisibleCurve() {
    QFETCH(int, selected);
    QFETCH(QList<int>, hidden);
    QFETCH(QString, chosen);
    QFETCH(bool, dialog);
    QFETCH(QStringList, written);
    QFETCH(QStringList, messages);
    qvtest::TempFolder folder;
    CChartContainer chart;
    // The first points' X values are 0, 10 and 20, because m_charts grows with each call; the
    // curves are expected under ids 0, 1 and 2.
    for (const char16_t* name : {u"Erste", u"Zweite", u"Dritte"}) {
      chart.AddChart(Points(10.0 * static_cast<double>(chart.m_charts.size())), 0, 2.0f, 0.0f, 0xFF000000u, false, name);
    }
    if (selected != -1) Select(chart, selected);
    for (int id : hidden) chart.GetChart(id)->m_visible = false;
    qvtest::ScriptedDialogs dialogs;
    const std::filesystem::path path = folder.Path() / chosen.toStdString();
    if (dialog) dialogs.QueuePath(chosen.isEmpty() ? std::nullopt : std::optional(path));
    qvtest::ScriptedPrompt prompt;
    // One Ok is queued for each expected box so that every box is answered.
    for (int i = 0; i < messages.size(); ++i) prompt.Queue(platform::PromptAnswer::Ok);

    chart.OnCommand(IDM_SAVECHARTS);

    QCOMPARE(dialogs.FileRequests().size(), std::size_t{dialog ? 1u : 0u});
    if (dialog) {
      const platform::FileDialogRequest& request = dialogs.FileRequests()[0];
      const std::filesystem::path program(QCoreApplication::applicationDirPath().toStdString());
      // The dialog opens in a "Charts" folder beside the program's folder, with a single XML
      // filter and suffix "xml".
      QVERIFY(request.folder == program.parent_path() / "Charts");
      QVERIFY(request.filters == (std::vector<platform::FileFilter>{{u"Xml Files", u"*.xml"}}));
      QVERIFY(request.defaultSuffix == u"xml");
    }
    for (QString& message : messages) {
      // Only the expected text with a placeholder gets the temporary folder's path.
      if (message.contains(QStringLiteral("%1"))) message = message.arg(QString::fromStdString(folder.Path().string()));
    }
    QCOMPARE(Texts(prompt), messages);
    if (written.isEmpty()) {
      QVERIFY(std::filesystem::is_empty(folder.Path()));
      return;
    }
    const SavedFile saved = ReadSaved(path);
    QCOMPARE(saved.names, written);
    // Total counts the curves written, for example 2 for "Erste" and "Dritte".
    QCOMPARE(saved.total, QString::number(written.size()));
  }

  // A curve may carry the name the naming rule gave another one; the selected one is saved.
  void theSelectedCurveIsSavedEvenWhenAnotherHasItsName() {
    qvtest::TempFolder folder;
    CChartContainer chart;
    // The first curve takes the name "Velo_2" directly; the third, added again as "Velo", is
    // renamed to "Velo_2" as well.
    chart.AddChart(Points(0), 0, 2.0f, 0.0f, 0xFF000000u, false, u"Velo_2");
    chart.AddChart(Points(50), 0, 2.0f, 0.0f, 0xFF000000u, false, u"Velo");
    const int third = chart.AddChart(Points(100), 0, 2.0f, 0.0f, 0xFF000000u, false, u"Velo");
    QCOMPARE(chart.GetChart(third)->m_name, std::u16string(u"Velo_2"));
    Select(chart, third);
    qvtest::ScriptedDialogs dialogs;
    dialogs.QueuePath(folder.Path() / "velo.xml");
    qvtest::ScriptedPrompt prompt;
    chart.OnCommand(IDM_SAVECHARTS);
    QVERIFY(prompt.Asked().empty());
    const SavedFile saved = ReadSaved(folder.Path() / "velo.xml");
    QCOMPARE(saved.names, QStringList{QStringLiteral("Velo_2")});
    // A first X of 100 shows that the third curve was saved, not the first curve that shares its
    // name.
    QCOMPARE(saved.firstX, QStringList{QStringLiteral("100")});
  }
};

QTEST_MAIN(ChartSaveQTest)
#include "ChartSaveQTest.moc"

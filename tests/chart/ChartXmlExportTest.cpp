// The chart XML file without a window: the whole text of a two-curve chart, every number read
// back exactly, and saves that fail without leaving a broken file.
#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "ChartCtrlLib/ChartModel.h"
#include "ChartCtrlLib/ChartXmlExport.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"

namespace {

// Reads the file in binary mode so its bytes are compared exactly, with no line-ending
// translation; a missing file yields an empty string.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before the
// save under test runs.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Three curves, the middle one hidden; the last one given out of X order and drawn at half height.
void AddThreeCurves(CChartModel& model) {
  // The name holds <, &, and a double quote, so the expected text checks escaping; colour
  // 0xFFFF0000 splits into Alpha 255, Red 255, Green 0, Blue 0.
  model.AddChart({{0, 1.5}, {0.1, -2}, {0.25, 0.001}}, 1, 2.5f, 0.5f, 0xFFFF0000u, u"Fahrt <1> & \"Z\"");
  const int hidden = model.AddChart({{0, 0}, {1, 1}, {2, 2}}, 0, 2.0f, 0.0f, 0xFF00FF00u, u"Versteckt");
  // A hidden curve is left out of an export of all curves, so it never appears in kTwoCurves.
  model.GetChart(hidden)->m_visible = false;
  // The X values are given as 3, 1, 2 but come out as 1, 2, 3 with MinX 1 and MaxX 3; colour
  // 0x80123456 gives Alpha 128, Red 18, Green 52, Blue 86.
  const int last = model.AddChart({{3, 12345.678}, {1, 0.3}, {2, -0.125}}, 0, 1.1f, 0.0f, 0x80123456u, u"Ruck");
  // The Y values in kTwoCurves are unscaled, so this multiplier does not change the exported data.
  model.GetChart(last)->m_multiplier = 0.5;
}

// Indentation is tabs and lines end in a single newline; ChartNmb Total counts only the curves
// written.
const char* const kTwoCurves =
    "<?xml version=\"1.0\"?>\n"
    "<Charts xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns=\"http://quorvantrix.example/schemas/Network.xsd\">\n"
    "\t<Chart Name=\"Fahrt &lt;1&gt; &amp; &quot;Z&quot;\">\n"
    "\t\t<Chart_Colors Alpha=\"255\" Red=\"255\" Green=\"0\" Blue=\"0\"/>\n"
    "\t\t<Chart_Visuals DashStyle=\"1\" PenWidth=\"2.5\" Tension=\"0.5\"/>\n"
    "\t\t<Chart_Data DataPnts_Nmb=\"3\" MinX=\"0\" MaxX=\"0.25\" MinY=\"-2\" MaxY=\"1.5\">\n"
    "\t\t\t<Pnt Idx=\"0\" X=\"0\" Y=\"1.5\"/>\n"
    "\t\t\t<Pnt Idx=\"1\" X=\"0.1\" Y=\"-2\"/>\n"
    "\t\t\t<Pnt Idx=\"2\" X=\"0.25\" Y=\"0.001\"/>\n"
    "\t\t</Chart_Data>\n"
    "\t</Chart>\n"
    "\t<Chart Name=\"Ruck\">\n"
    "\t\t<Chart_Colors Alpha=\"128\" Red=\"18\" Green=\"52\" Blue=\"86\"/>\n"
    "\t\t<Chart_Visuals DashStyle=\"0\" PenWidth=\"1.1\" Tension=\"0\"/>\n"
    "\t\t<Chart_Data DataPnts_Nmb=\"3\" MinX=\"1\" MaxX=\"3\" MinY=\"-0.125\" MaxY=\"12345.678\">\n"
    "\t\t\t<Pnt Idx=\"0\" X=\"1\" Y=\"0.3\"/>\n"
    "\t\t\t<Pnt Idx=\"1\" X=\"2\" Y=\"-0.125\"/>\n"
    "\t\t\t<Pnt Idx=\"2\" X=\"3\" Y=\"12345.678\"/>\n"
    "\t\t</Chart_Data>\n"
    "\t</Chart>\n"
    "\t<ChartNmb Total=\"2\"/>\n"
    "</Charts>\n";

// A missing or unparsable attribute fails the test with its name and returns NaN, so the caller's
// EXPECT_EQ fails too. Integer attributes are read as double, which is exact for values of this
// size.
double Attribute(const QXmlStreamReader& reader, const char* name) {
  const std::optional<double> value =
      qv::ParseDouble(reader.attributes().value(QString::fromLatin1(name)).toString().toStdString());
  EXPECT_TRUE(value) << name;
  return value.value_or(NAN);
}

// The value is parsed straight to float, so the check shows the text recovers the float itself
// rather than its longer double widening.
float FloatAttribute(const QXmlStreamReader& reader, const char* name) {
  const std::optional<float> value =
      qv::ParseLeadingFloat(reader.attributes().value(QString::fromLatin1(name)).toString().toStdString());
  EXPECT_TRUE(value) << name;
  return value.value_or(NAN);
}

}  // namespace

TEST(ChartXmlExportTest, TheVisibleCurvesAreWrittenInTheFileLayout) {
  CChartModel model;
  AddThreeCurves(model);
  // An id of -1 exports every visible curve; the whole document must match byte for byte.
  EXPECT_EQ(MakeChartsXml(model, -1), kTwoCurves);
}

TEST(ChartXmlExportTest, OneCurveOrNone) {
  CChartModel model;
  AddThreeCurves(model);
  // Dereferencing assumes curve 2 yields a document; that document must hold only this curve and
  // count 1.
  const std::string ruck = *MakeChartsXml(model, 2);
  EXPECT_NE(ruck.find("<Chart Name=\"Ruck\">"), std::string::npos);
  EXPECT_EQ(ruck.find("Fahrt"), std::string::npos);
  EXPECT_NE(ruck.find("<ChartNmb Total=\"1\"/>"), std::string::npos);
  // Id 1 is the hidden curve; like an unknown id, it produces no document at all.
  EXPECT_FALSE(MakeChartsXml(model, 1));  // hidden
  EXPECT_FALSE(MakeChartsXml(model, 7));  // no such curve
  // With every curve hidden, exporting all of them also produces nothing.
  for (auto& [id, chart] : model.m_charts) chart->m_visible = false;
  EXPECT_FALSE(MakeChartsXml(model, -1));
}

// Numbers that need all 17 digits, the extremes of double, subnormals and floats whose double
// widening has more digits than the float itself: each reads back bit for bit.
TEST(ChartXmlExportTest, EveryNumberReadsBackExactly) {
  CChartModel model;
  std::vector<PointT<double>> points;
  // X climbs by 0.1 from one third. The exponent i % 40 - 20 runs from -20 to 19, so Y magnitudes
  // span about 1e-20 to 1e19, with signs from sin.
  for (int i = 0; i < 500; ++i) points.push_back({i * 0.1 + 1.0 / 3.0, std::sin(i) * std::pow(10.0, i % 40 - 20)});
  points.push_back({1e6, DBL_MAX});
  points.push_back({1e6 + 1, -DBL_MAX});
  points.push_back({1e6 + 2, DBL_MIN});
  // These are the largest double, the smallest normal double, the smallest subnormal, and 0.1 +
  // 0.2, which needs 17 significant digits.
  points.push_back({1e6 + 3, 5e-324});
  points.push_back({1e6 + 4, 0.1 + 0.2});
  // Colour 0x01FEFDFC gives Alpha 1, Red 254, Green 253, Blue 252; 0.1f and 1.0000001f have long
  // double widenings.
  const int id = model.AddChart(points, 3, 0.1f, 1.0000001f, 0x01FEFDFCu, u"Zahlen");
  // Points are checked against what the model stores rather than the input vector, since the model
  // can reorder them.
  const CChart& chart = *model.GetChart(id);

  QXmlStreamReader reader(QString::fromStdString(*MakeChartsXml(model, -1)));
  std::size_t next = 0;
  int charts = 0;
  // Each start element is checked by its name; other tokens are skipped.
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView name = reader.name();
    if (name == u"Chart") {
      ++charts;
      EXPECT_EQ(reader.attributes().value(QStringLiteral("Name")).toString().toStdU16String(), u"Zahlen");
    } else if (name == u"Chart_Colors") {
      EXPECT_EQ(Attribute(reader, "Alpha"), 0x01);
      EXPECT_EQ(Attribute(reader, "Red"), 0xFE);
      EXPECT_EQ(Attribute(reader, "Green"), 0xFD);
      EXPECT_EQ(Attribute(reader, "Blue"), 0xFC);
    } else if (name == u"Chart_Visuals") {
      EXPECT_EQ(Attribute(reader, "DashStyle"), 3);
      EXPECT_EQ(FloatAttribute(reader, "PenWidth"), 0.1f);
      EXPECT_EQ(FloatAttribute(reader, "Tension"), 1.0000001f);
    } else if (name == u"Chart_Data") {
      EXPECT_EQ(Attribute(reader, "DataPnts_Nmb"), static_cast<double>(points.size()));
      EXPECT_EQ(Attribute(reader, "MinX"), chart.m_minX);
      EXPECT_EQ(Attribute(reader, "MaxX"), chart.m_maxX);
      // The extreme Y values come from the DBL_MAX and -DBL_MAX points added above.
      EXPECT_EQ(Attribute(reader, "MinY"), -DBL_MAX);
      EXPECT_EQ(Attribute(reader, "MaxY"), DBL_MAX);
    } else if (name == u"Pnt") {
      // This stops the test before indexing past the stored points if the file holds extra Pnt
      // elements.
      ASSERT_LT(next, chart.m_points.size());
      EXPECT_EQ(Attribute(reader, "Idx"), static_cast<double>(next));
      EXPECT_EQ(Attribute(reader, "X"), chart.m_points[next].x) << next;
      EXPECT_EQ(Attribute(reader, "Y"), chart.m_points[next].y) << next;
      ++next;
    } else if (name == u"ChartNmb") {
      EXPECT_EQ(Attribute(reader, "Total"), 1);
    }
  }
  // A parse error ends the loop early, so this catches a malformed or cut-off document.
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(charts, 1);
  // Every stored point must have been read, in order.
  EXPECT_EQ(next, points.size());
}

// A name is written as it is: a leading U+FEFF is a character of the name, no byte-order mark.
TEST(ChartXmlExportTest, EveryNameReadsBackWhole) {
  // U+FEFF appears at the start, as the whole name, doubled, and at the end.
  const std::vector<std::u16string> names = {u"\uFEFFGeschwindigkeit", u"\uFEFF", u"\uFEFF\uFEFFRuck", u"Weg\uFEFF"};
  CChartModel model;
  for (const std::u16string& name : names) model.AddChart({{0, 0}, {1, 1}, {2, 2}}, 0, 1.0f, 0.0f, 0xFF000000u, name);

  const std::string document = *MakeChartsXml(model, -1);
  // U+FEFF appears as its UTF-8 bytes inside the attribute value.
  EXPECT_NE(document.find("<Chart Name=\"\xEF\xBB\xBFGeschwindigkeit\">"), std::string::npos);
  // Reading from bytes lets the reader decode the UTF-8 itself.
  QXmlStreamReader reader(QByteArray::fromStdString(document));
  std::vector<std::u16string> read;
  while (!reader.atEnd()) {
    if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"Chart") {
      read.push_back(reader.attributes().value(QStringLiteral("Name")).toString().toStdU16String());
    }
  }
  EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
  EXPECT_EQ(read, names);
}

// Each test starts with the three curves from AddThreeCurves, an empty temporary folder, and a
// prompt recorder read through Asked().
class ChartXmlSaveTest : public ::testing::Test {
 protected:
  void SetUp() override { AddThreeCurves(model); }
  CChartModel model;
  qvtest::TempFolder folder;
  qvtest::ScriptedPrompt prompt;
};

TEST_F(ChartXmlSaveTest, ASaveReplacesTheOldFileWhole) {
  const std::filesystem::path file = folder.Path() / "charts.xml";
  // The old content is shorter than the new document, so any leftover bytes would break the
  // comparison below.
  WriteText(file, "old");
  EXPECT_EQ(SaveChartsAsXml(model, file, -1), kChartsSaved);
  EXPECT_EQ(ReadText(file), kTwoCurves);
  // A successful save shows the user nothing.
  EXPECT_TRUE(prompt.Asked().empty());
}

// The system's text for an error, as the user reads it.
std::u16string Reason(std::errc error) { return qv::Utf8ToUtf16(std::make_error_code(error).message()); }

// A folder that is not there, or a disk that fills up half-way: reported to the user with the
// file and the reason, and as the result; the old file kept as it was, nothing else left behind.
TEST_F(ChartXmlSaveTest, AFailedSaveIsReportedWithItsReasonAndKeepsTheOldFile) {
  const std::filesystem::path missing = folder.Path() / "missing" / "charts.xml";
  // The save does not create the missing parent folder.
  EXPECT_EQ(SaveChartsAsXml(model, missing, -1), kChartsWriteFailed);
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

  const std::filesystem::path file = folder.Path() / "charts.xml";
  WriteText(file, "old");
  {
    // The limit applies only inside this scope, so the file can be read back afterwards;
    // kTwoCurves is longer than 200 bytes.
    qvtest::FileSizeLimit limit(200);  // the document is longer
    EXPECT_EQ(SaveChartsAsXml(model, file, -1), kChartsWriteFailed);
  }
  EXPECT_EQ(ReadText(file), "old");
  // Only charts.xml remains: no partial or temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);

  // Each failed save gives exactly one prompt, in call order.
  ASSERT_EQ(prompt.Asked().size(), 2u);
  // The message is a fixed line, the path, and the system's reason, separated by newlines.
  EXPECT_EQ(prompt.Asked()[0].text, u"Can't write the file\n" + missing.u16string() + u"\n" + Reason(std::errc::no_such_file_or_directory));
  EXPECT_EQ(prompt.Asked()[0].icon, platform::PromptIcon::Error);
  EXPECT_EQ(prompt.Asked()[1].text, u"Can't write the file\n" + file.u16string() + u"\n" + Reason(std::errc::file_too_large));
}

TEST_F(ChartXmlSaveTest, NoVisibleCurveWritesNothingAndSaysNothing) {
  const std::filesystem::path file = folder.Path() / "charts.xml";
  // Id 1 is the hidden curve, so nothing is written and the result is kChartsNotSaved.
  EXPECT_EQ(SaveChartsAsXml(model, file, 1), kChartsNotSaved);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(prompt.Asked().empty());
}

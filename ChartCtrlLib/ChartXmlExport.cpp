// Writing the chart XML file with Qt's stream writer, numbers in locale-free shortest form.
#include "ChartCtrlLib/ChartXmlExport.h"

#include <QXmlStreamWriter>
#include <array>
#include <vector>

#include "ChartCtrlLib/ChartModel.h"
#include "ChartCtrlLib/WriteFailure.h"
#include "base/AtomicFile.h"
#include "base/Numbers.h"
#include "platform/QtText.h"

namespace {

// A line feed and 0 to 3 tabs: the text before an element of that depth.
const std::array<QString, 4> kIndent{QStringLiteral("\n"), QStringLiteral("\n\t"), QStringLiteral("\n\t\t"),
                                     QStringLiteral("\n\t\t\t")};

// Each overload passes its own type to the formatter, so a float is formatted as a float and not
// after conversion to double.
QString Number(long long value) { return QString::fromLatin1(qv::FormatInt(value)); }
QString Number(float value) { return QString::fromLatin1(qv::FormatShortest(value)); }
QString Number(double value) { return QString::fromLatin1(qv::FormatShortest(value)); }

// `shift` picks one byte of the packed colour: 24 for alpha, 16 red, 8 green, 0 blue. For
// 0x80FF0000, shift 24 gives "128", shift 16 gives "255" and shift 8 gives "0".
QString ColorByte(std::uint32_t argb, int shift) { return Number(static_cast<long long>((argb >> shift) & 0xFFu)); }

// The caller writes the depth-1 indent before the start tag. Each child is then preceded by its
// own depth's line feed and tabs, and the closing tags are indented to match their opening ones.
void WriteChart(QXmlStreamWriter& writer, const CChart& chart) {
  writer.writeStartElement(QStringLiteral("Chart"));
  writer.writeAttribute(QStringLiteral("Name"), platform::ToQString(chart.GetName()));
  AppendXmlText(writer, kIndent[2]);
  writer.writeEmptyElement(QStringLiteral("Chart_Colors"));
  writer.writeAttribute(QStringLiteral("Alpha"), ColorByte(chart.m_color, 24));
  writer.writeAttribute(QStringLiteral("Red"), ColorByte(chart.m_color, 16));
  writer.writeAttribute(QStringLiteral("Green"), ColorByte(chart.m_color, 8));
  writer.writeAttribute(QStringLiteral("Blue"), ColorByte(chart.m_color, 0));
  AppendXmlText(writer, kIndent[2]);
  writer.writeEmptyElement(QStringLiteral("Chart_Visuals"));
  writer.writeAttribute(QStringLiteral("DashStyle"), Number(static_cast<long long>(chart.m_dashStyle)));
  writer.writeAttribute(QStringLiteral("PenWidth"), Number(chart.m_penWidth));
  writer.writeAttribute(QStringLiteral("Tension"), Number(chart.m_tension));
  AppendXmlText(writer, kIndent[2]);
  writer.writeStartElement(QStringLiteral("Chart_Data"));
  // The count written here equals the number of Pnt elements that follow, whose Idx values run
  // from 0 to that count minus 1 in m_points order.
  writer.writeAttribute(QStringLiteral("DataPnts_Nmb"), Number(static_cast<long long>(chart.m_points.size())));
  writer.writeAttribute(QStringLiteral("MinX"), Number(chart.m_minX));
  writer.writeAttribute(QStringLiteral("MaxX"), Number(chart.m_maxX));
  writer.writeAttribute(QStringLiteral("MinY"), Number(chart.m_minY));
  writer.writeAttribute(QStringLiteral("MaxY"), Number(chart.m_maxY));
  long long index = 0;
  for (const PointT<double>& p : chart.m_points) {
    AppendXmlText(writer, kIndent[3]);
    writer.writeEmptyElement(QStringLiteral("Pnt"));
    writer.writeAttribute(QStringLiteral("Idx"), Number(index++));
    writer.writeAttribute(QStringLiteral("X"), Number(p.x));
    writer.writeAttribute(QStringLiteral("Y"), Number(p.y));
  }
  // The Chart_Data end tag goes on its own depth-2 line, then Chart's end tag on a depth-1 line,
  // so that the next sibling's indent follows cleanly.
  AppendXmlText(writer, kIndent[2]);
  writer.writeEndElement();
  AppendXmlText(writer, kIndent[1]);
  writer.writeEndElement();
}

}  // namespace

// Indentation is written as character data, so every line feed and tab in the file comes from
// calls to this function.
void AppendXmlText(QXmlStreamWriter& writer, const QString& text) { writer.writeCharacters(text); }

std::optional<std::string> MakeChartsXml(const CChartModel& container, int chartId) {
  // When no visible chart matches, nothing is built at all, which lets the caller report that case
  // before any file is touched.
  if (container.GetVisibleChart(chartId) == nullptr) return std::nullopt;
  std::vector<const CChart*> charts;
  // Charts keep m_charts' iteration order; hidden ones are skipped even when they are the
  // requested id.
  for (const auto& [id, chart] : container.m_charts) {
    if (chart->m_visible && (chartId == -1 || id == chartId)) charts.push_back(chart.get());
  }
  // Written into a string, the declaration carries no encoding; the file is UTF-8, XML's default.
  QString text;
  // The writer fills a QString, which toStdString turns into UTF-8 at the end.
  QXmlStreamWriter writer(&text);
  writer.writeStartDocument(QStringLiteral("1.0"));
  AppendXmlText(writer, kIndent[0]);
  writer.writeStartElement(QStringLiteral("Charts"));
  writer.writeAttribute(QStringLiteral("xmlns:xsi"), QStringLiteral("http://www.w3.org/2001/XMLSchema-instance"));
  writer.writeAttribute(QStringLiteral("xmlns:xsd"), QStringLiteral("http://www.w3.org/2001/XMLSchema"));
  writer.writeAttribute(QStringLiteral("xmlns"), platform::ToQString(kChartXmlNamespace));
  for (const CChart* chart : charts) {
    AppendXmlText(writer, kIndent[1]);
    WriteChart(writer, *chart);
  }
  AppendXmlText(writer, kIndent[1]);
  // Total is the number of Chart elements written, after the visibility and id filtering.
  writer.writeEmptyElement(QStringLiteral("ChartNmb"));
  writer.writeAttribute(QStringLiteral("Total"), Number(static_cast<long long>(charts.size())));
  AppendXmlText(writer, kIndent[0]);
  writer.writeEndElement();
  writer.writeEndDocument();  // ends the file with a line feed
  return text.toStdString();
}

// A missing chart returns kChartsNotSaved without opening `path`. Commit runs only after a
// successful Write, and either failure is reported to the user before kChartsWriteFailed is
// returned.
int SaveChartsAsXml(const CChartModel& container, const std::filesystem::path& path, int chartId) {
  const std::optional<std::string> document = MakeChartsXml(container, chartId);
  if (!document) return kChartsNotSaved;
  // The span views the string's own bytes for the write.
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(document->data());
  qv::AtomicFile file(path);
  if (file.Write(std::span<const std::uint8_t>(bytes, document->size())) && file.Commit()) return kChartsSaved;
  TellWriteFailed(path, file.Error());
  return kChartsWriteFailed;
}

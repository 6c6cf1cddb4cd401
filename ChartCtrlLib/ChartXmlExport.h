// The chart XML file: the visible curves, or one of them, with their colours, line style,
// extents and every point, in a fixed layout of elements, attributes and indentation.
#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>

class CChartModel;
class QXmlStreamWriter;

// The default namespace of the files.
inline constexpr char16_t kChartXmlNamespace[] = u"http://quorvantrix.example/schemas/Network.xsd";

// The document as UTF-8: every visible curve in id order when `chartId` is -1, else only that
// curve. Nothing when there is no such visible curve.
std::optional<std::string> MakeChartsXml(const CChartModel& container, int chartId);

// What a save of the curves came to.
inline constexpr int kChartsSaved = 0;        // written (or, for the command, the user cancelled)
inline constexpr int kChartsNotSaved = 1;     // nothing written: no such visible curve, or no ".xml" name
inline constexpr int kChartsWriteFailed = 2;  // nothing written: the file could not be, as the user was told

// Writes MakeChartsXml's document to `path`, replacing a file there only when the whole document
// was written. A file that cannot be written is reported to the user with its name and the reason.
int SaveChartsAsXml(const CChartModel& container, const std::filesystem::path& path, int chartId);

// A text node in the element being written: the line feeds and tabs that indent the document.
void AppendXmlText(QXmlStreamWriter& writer, const QString& text);

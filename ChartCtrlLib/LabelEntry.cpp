// Texts and colours of the tracking label's and the legend's rows.
#include "ChartCtrlLib/LabelEntry.h"

#include "ChartCtrlLib/Chart.h"
#include "base/Numbers.h"
#include "base/Utf16.h"

std::uint32_t LabelColor(std::uint32_t argb) {
  const std::uint32_t alpha = argb >> 24;
  return alpha < 128 ? (argb & 0x00FFFFFFu) | 0x80000000u : argb;
}

static LabelEntry EntryForChart(const CChart& chart) {
  LabelEntry entry;
  entry.first = chart.m_name;
  entry.color = LabelColor(chart.m_color);
  entry.dashStyle = chart.m_dashStyle;
  entry.penWidth = chart.m_penWidth;
  return entry;
}

// Texts are single lines: whatever follows a line break in a name or unit is not shown.
static std::u16string FirstLine(std::u16string text) {
  const auto end = text.find(u'\n');
  if (end != std::u16string::npos) text.erase(end);
  return text;
}

LabelEntry MakeTrackingEntry(int precision, double x, double y, std::u16string_view axisXLabel,
                             const CChart& chart) {
  LabelEntry entry = EntryForChart(chart);
  entry.second = u"X=" + qv::AsciiToUtf16(qv::FormatGeneral(x, precision)) + u" ";
  entry.second = FirstLine(entry.second + std::u16string(axisXLabel));
  entry.third = FirstLine(u"Y=" + qv::AsciiToUtf16(qv::FormatGeneral(y, precision)) + u" " +
                          chart.m_unitText);
  return entry;
}

bool MakeLegendEntry(const CChart& chart, LabelEntry& entry) {
  if (!chart.m_visible) return false;
  entry = EntryForChart(chart);
  return true;
}

// Rows, columns and drawing of the table of printed curves and tracked points.
#include "ChartCtrlLib/LabelTable.h"

#include <QPainter>
#include <algorithm>
#include <iterator>

#include "ChartCtrlLib/Chart.h"
#include "ChartCtrlLib/DocumentFont.h"
#include "ChartCtrlLib/PaintStyle.h"
#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "platform/QtText.h"

namespace {

// Precision is held at least 1 because the grid step is formatted with one digit fewer than the
// points.
std::u16string Number(double value, int precision) {
  return qv::AsciiToUtf16(qv::FormatGeneral(value, std::max(1, precision)));
}

// The longest texts by character count; a later text wins only when strictly longer.
struct LongestTexts {
  std::u16string name, grid, point, x, y;
};

void KeepLonger(std::u16string& longest, const std::u16string& text) {
  if (text.size() > longest.size()) longest = text;
}

LongestTexts FindLongestTexts(const LabelRows& rows) {
  LongestTexts longest;
  for (const auto& [id, row] : rows) {
    KeepLonger(longest.name, row.name);
    KeepLonger(longest.grid, row.grid);
    if (row.point.empty()) continue;
    KeepLonger(longest.point, row.point);
    KeepLonger(longest.x, row.x);
    KeepLonger(longest.y, row.y);
  }
  return longest;
}

// Columns are laid out from 0 and then moved to the area's left edge.
ColumnLayout Offset(ColumnLayout layout, float left) {
  for (float* column : {&layout.name, &layout.grid, &layout.point, &layout.x, &layout.y,
                        &layout.sampleStart, &layout.sampleEnd}) {
    *column += left;
  }
  return layout;
}

// Texts are drawn from their top-left corner.
void DrawTextAt(QPainter& graphics, const QFontMetricsF& metrics, float x, float y,
                const std::u16string& text) {
  // The point form of drawText takes the baseline, hence the ascent added to the top.
  graphics.drawText(QPointF(x, y + metrics.ascent()), platform::ToQString(text));
}

// Only a curve's first row keeps its name, so this finds that row; null when no row of the id has
// one.
const LabelRow* FirstNamedRow(const LabelRows& rows, int id) {
  const auto [begin, end] = rows.equal_range(id);
  const auto named = std::find_if(begin, end, [](const auto& r) { return !r.second.name.empty(); });
  return named == end ? nullptr : &named->second;
}

// Line sample, name and grid text of a row; the x where the grid text and its gap end.
float DrawNamedPart(QPainter& graphics, const QFontMetricsF& metrics, const ColumnLayout& layout,
                    float scale, float y, const LabelRow& row) {
  const float middle = y + static_cast<float>(metrics.height()) / 2;
  graphics.setPen(MakePen(row.color, row.penWidth * scale, row.dashStyle));
  graphics.drawLine(QPointF(layout.sampleStart, middle), QPointF(layout.sampleEnd, middle));
  graphics.setPen(ToQColor(row.color));
  DrawTextAt(graphics, metrics, layout.name, y, row.name);
  DrawTextAt(graphics, metrics, layout.grid, y, row.grid);
  // The end of the grid text plus its gap, which DrawLabelTable compares with the point column to
  // see whether the two collide.
  return static_cast<float>(metrics.horizontalAdvance(platform::ToQString(row.grid))) + layout.grid + 3 * scale;
}

}  // namespace

void MakeLabelRows(const std::multimap<int, PointT<double>>& trackedPoints, LabelRows& rows,
                   const CChart& chart, int precision, double gridStep,
                   std::u16string_view axisXLabel) {
  LabelRow first;
  first.name = chart.m_name;
  first.grid = u"Y-" + std::u16string(g_UIText[qv::TextId::Grid]) + u" " +
               Number(gridStep / chart.m_multiplier, precision - 1) + u" " + chart.m_unitText;
  // Alpha is forced to full for the table.
  first.color = chart.m_color | 0xFF000000u;
  first.dashStyle = chart.m_dashStyle;
  first.penWidth = chart.m_penWidth;
  const auto [begin, end] = trackedPoints.equal_range(chart.m_id);
  if (begin == end) {
    rows.emplace(chart.m_id, first);
    return;
  }
  LabelRow row = first;
  for (auto it = begin; it != end; ++it) {
    row.point = u"PoI: ";
    row.x = u"X = " + Number(it->second.x, precision) + u" " + std::u16string(axisXLabel);
    row.y = u"Y = " + Number(it->second.y, precision) + u" " + chart.m_unitText;
    rows.emplace(chart.m_id, row);
    // Only the first of a curve's point rows keeps the name and grid; the others carry just the
    // point texts.
    row.name.clear();
    row.grid.clear();
  }
}

void LayoutLabelTable(const QPainter& graphics, const LabelRows& rows, ColumnLayout& layout,
                      float scale, float fontSize, const RectF& area) {
  const LongestTexts longest = FindLongestTexts(rows);
  // Measured with the same bold font DrawLabelTable uses, so the widths match the drawing.
  const QFontMetricsF metrics = DocumentMetrics(graphics, DocumentFont(graphics, fontSize, true));
  const auto width = [&](const std::u16string& text) {
    return static_cast<float>(metrics.horizontalAdvance(platform::ToQString(text)));
  };
  const float gap = 3 * scale;
  ColumnLayout l;
  l.sampleStart = gap;
  l.sampleEnd = gap + 20 * scale;
  l.name = 26 * scale;
  l.grid = l.name + width(longest.name) + gap;
  const bool withPoints = !longest.point.empty();
  // At scale 1, with a longest name 100 wide and a grid text 80 wide, the name is at 26, the grid
  // at 129 and total is 212; a 500-wide area shifts everything right by 144.
  float total = l.grid + width(longest.grid) + gap;
  if (withPoints) {
    l.point = total;
    l.x = l.point + width(longest.point) + gap;
    l.y = l.x + width(longest.x) + gap;
    total = l.y + width(longest.y) + gap;
  } else {
    // Without points the unused columns sit at the table's end.
    l.point = l.x = l.y = total;
  }
  if (area.width >= total) {
    layout = Offset(l, area.x + (area.width - total) / 2);
    return;
  }
  // Too wide: the point columns are packed against the right edge while name and grid keep their
  // left positions; where they then meet, DrawLabelTable moves the point texts down a row.
  if (withPoints) {
    l.y = area.width - width(longest.y) - gap;
    l.x = l.y - width(longest.x) - gap;
    l.point = l.x - width(longest.point) - gap;
  } else {
    // Without points only the grid column moves, to end at the right edge.
    l.grid = area.width - width(longest.grid) - gap;
  }
  layout = Offset(l, area.x);
}

unsigned DrawLabelTable(const LabelRows& rows, const ColumnLayout& layout, QPainter& graphics,
                        float scale, unsigned firstRow, float fontSize, const RectF& area) {
  const QFont font = DocumentFont(graphics, fontSize, true);
  const QFontMetricsF metrics = DocumentMetrics(graphics, font);
  const float rowHeight = static_cast<float>(metrics.height()) * 1.5f;
  graphics.setFont(font);
  float y = area.y;
  unsigned index = firstRow;
  // A firstRow past the end draws nothing and returns rows.size().
  for (auto it = std::next(rows.begin(), std::min<std::size_t>(firstRow, rows.size()));
       it != rows.end(); ++it) {
    const auto& [id, row] = *it;
    // A curve continued on a new page is named again by its first row.
    const LabelRow* named = &row;
    if (row.name.empty() && index == firstRow && firstRow > 0) named = FirstNamedRow(rows, id);
    if (named != nullptr && !named->name.empty()) {
      const float gridEnd = DrawNamedPart(graphics, metrics, layout, scale, y, *named);
      // When the name and grid run into the point column, the point texts go on the next line.
      if (!row.point.empty() && gridEnd > layout.point) y += rowHeight;
    }
    if (!row.point.empty()) {
      graphics.setPen(ToQColor(row.color));
      DrawTextAt(graphics, metrics, layout.point, y, row.point);
      DrawTextAt(graphics, metrics, layout.x, y, row.x);
      DrawTextAt(graphics, metrics, layout.y, y, row.y);
    }
    y += rowHeight;
    ++index;
    // Stops once fewer than two row heights remain: with a bottom of 1000, rowHeight 60 and y 900,
    // 1000 < 1020 ends the page.
    if (area.Bottom() < y + 2 * rowHeight) return index;
  }
  return static_cast<unsigned>(rows.size());
}

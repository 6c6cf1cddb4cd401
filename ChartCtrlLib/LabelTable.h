// The table under a printed chart or the report picture: one row per printed curve and per
// tracked point, laid out in columns and drawn over as many pages as it needs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "ChartCtrlLib/PointT.h"
#include "ChartCtrlLib/Util.h"

class CChart;
class QPainter;

struct LabelRow {
  std::u16string name;
  std::u16string grid;   // "Y-Raster <step> <unit>"
  std::u16string point;  // "PoI: " on a tracked point's row
  std::u16string x;      // "X = <x> <axis label>"
  std::u16string y;      // "Y = <y> <unit>"
  std::uint32_t color = 0xFF000000u;
  int dashStyle = 0;
  float penWidth = 1.0f;
};

// Rows by curve id: ascending ids, each curve's rows in the order they were made.
using LabelRows = std::multimap<int, LabelRow>;

// Absolute x positions on the page.
struct ColumnLayout {
  float name = 0.0f;
  float grid = 0.0f;
  float point = 0.0f;
  float x = 0.0f;
  float y = 0.0f;
  float sampleStart = 0.0f;
  float sampleEnd = 0.0f;
};

// Appends the rows of one curve: one with its name and grid step, or one per tracked point.
void MakeLabelRows(const std::multimap<int, PointT<double>>& trackedPoints, LabelRows& rows,
                   const CChart& chart, int precision, double gridStep,
                   std::u16string_view axisXLabel);

// Columns wide enough for the longest texts, centred in `area` when they fit, else pushed
// to end at its right edge.
void LayoutLabelTable(const QPainter& graphics, const LabelRows& rows, ColumnLayout& layout,
                      float scale, float fontSize, const RectF& area);

// Draws rows from `firstRow` while they fit; the index of the first row not drawn.
unsigned DrawLabelTable(const LabelRows& rows, const ColumnLayout& layout, QPainter& graphics,
                        float scale, unsigned firstRow, float fontSize, const RectF& area);

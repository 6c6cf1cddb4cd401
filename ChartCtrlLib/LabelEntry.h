// One row of the tracking label or the legend: up to three texts and the curve's line look.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class CChart;

struct LabelEntry {
  std::u16string first;
  std::u16string second;
  std::u16string third;
  std::uint32_t color = 0xFF000000u;
  int dashStyle = 0;
  float penWidth = 1.0f;
};

// Rows by curve id: ascending ids, and within one curve in insertion order.
using LabelEntries = std::multimap<int, LabelEntry>;

// Name, "X=<x> <axis label>" and "Y=<y> <unit>", numbers with `precision` significant digits.
LabelEntry MakeTrackingEntry(int precision, double x, double y, std::u16string_view axisXLabel,
                             const CChart& chart);
// The curve's name alone; false (nothing made) for a hidden curve.
bool MakeLegendEntry(const CChart& chart, LabelEntry& entry);

// The curve colour as the boxes show it: alpha raised to at least 128.
std::uint32_t LabelColor(std::uint32_t argb);

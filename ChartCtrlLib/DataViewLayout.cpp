// The data view's table geometry and paging.
#include "ChartCtrlLib/DataViewLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// More column groups or rows than any screen or page holds; keeps their product in range.
constexpr float kMaxCount = 32768.0f;

// At least one, and nothing from a measurement that is not a number.
unsigned AtLeastOne(float count) {
  // Values below one and NaN, for which every comparison is false, give 1; larger counts are
  // capped at kMaxCount.
  if (!(count >= 1.0f)) return 1;
  return static_cast<unsigned>(std::min(count, kMaxCount));
}

}  // namespace

DataViewLayout::DataViewLayout(float clientWidth, float clientHeight, float scale,
                               const DataViewMetrics& metrics, int pointCount)
    : m_pointCount(std::max(0, pointCount)) {
  float x = 10.0f;
  float y = 10.0f;
  // Two 10-unit margins and 4 pixels of frame, converted by scale, come off the client size.
  const float w = clientWidth - 4 * scale - 20.0f;
  float h = clientHeight - 4 * scale - 20.0f;
  const float titleHeight = metrics.titleLineHeight * 1.5f;
  const float rowHeight = metrics.cellLineHeight * 1.5f;
  m_titleRect = RectF{60.0f, y + 0.75f * titleHeight, w - 100.0f, titleHeight};
  // Below the title row, and clear of the buttons at the bottom.
  y += 2 * titleHeight;
  h -= 2 * titleHeight + 120.0f;

  const float group = metrics.indexWidth + metrics.xWidth + metrics.yWidth;
  // Each group is counted with 3 extra units; w 2200 and group 397 give fit 5.5, five groups and a
  // gap of 0.5 × 397 / 6 ≈ 33.
  const float fit = w / (group + 3.0f);
  m_columns = AtLeastOne(std::floor(fit));
  // What is left over is spread evenly before, between and after the column groups.
  const float gap = fit >= 1.0f ? (fit - std::floor(fit)) * group / static_cast<float>(m_columns + 1) : 0.0f;
  // One row of the area is the header row.
  m_rows = AtLeastOne(rowHeight > 0.0f ? std::floor(h / rowHeight) - 1.0f : 0.0f);

  m_groupRect = RectF{0.0f, 0.0f, group, rowHeight};
  m_indexCell = RectF{0.0f, 0.0f, metrics.indexWidth, rowHeight};
  m_xCell = RectF{metrics.indexWidth, 0.0f, metrics.xWidth, rowHeight};
  m_yCell = RectF{metrics.indexWidth + metrics.xWidth, 0.0f, metrics.yWidth, rowHeight};
  // Its width is the column pitch, group plus gap; its x is the margin plus one gap.
  m_tableOrigin = RectF{x + gap, y, group + gap, rowHeight};
  m_pointsPerPage = m_columns * m_rows;
  // Not the ceiling: a count that fills its pages exactly ends with an empty page.
  m_pageCount = static_cast<int>(static_cast<unsigned>(m_pointCount) / m_pointsPerPage) + 1;
}

std::vector<unsigned> DataViewLayout::ColumnCounts(int page) const {
  // A full page holds m_rows in every column; otherwise the first columns take one extra, so 13
  // points in 5 columns give 3, 3, 3, 2, 2, and pages past the end give zeros.
  std::vector<unsigned> counts(m_columns, m_rows);
  const long long remaining = m_pointCount - static_cast<long long>(page) * m_pointsPerPage;
  if (remaining > static_cast<long long>(m_pointsPerPage)) return counts;
  const auto left = static_cast<unsigned>(std::max(0LL, remaining));
  for (unsigned i = 0; i < m_columns; ++i) counts[i] = left / m_columns + (i < left % m_columns ? 1 : 0);
  return counts;
}

std::optional<RectF> DataViewLayout::RowRect(int index, int page) const {
  if (index < 0 || index >= m_pointCount) return std::nullopt;
  const auto position = static_cast<unsigned>(index);
  if (position / m_pointsPerPage != static_cast<unsigned>(page)) return std::nullopt;
  unsigned row = position % m_pointsPerPage;
  const std::vector<unsigned> counts = ColumnCounts(page);
  unsigned column = 0;
  while (column < m_columns && row >= counts[column]) row -= counts[column++];
  if (column == m_columns) return std::nullopt;
  // row + 1 skips the header row at the origin.
  return RectF{m_tableOrigin.x + m_tableOrigin.width * static_cast<float>(column),
               m_tableOrigin.y + m_tableOrigin.height * static_cast<float>(row + 1), m_groupRect.width,
               m_groupRect.height};
}

std::optional<DataViewHit> DataViewLayout::HitTest(float x, float y, int page) const {
  if (page < 0 || !(m_groupRect.height > 0.0f)) return std::nullopt;
  unsigned column = 0;
  float left = 0.0f;
  for (; column < m_columns; ++column) {
    left = m_tableOrigin.x + m_tableOrigin.width * static_cast<float>(column);
    // An x in the gap after a group matches no column.
    if (left <= x && x <= left + m_groupRect.width) break;
  }
  if (column == m_columns) return std::nullopt;
  const float rowHeight = m_groupRect.height;
  const float top = m_tableOrigin.y + rowHeight;
  if (!(y >= top && y <= top + static_cast<float>(m_rows + 1) * rowHeight)) return std::nullopt;
  // A row this column does not fill is rejected by its count below.
  const auto row = static_cast<unsigned>(std::floor((y - top) / rowHeight));
  const std::vector<unsigned> counts = ColumnCounts(page);
  if (row >= counts[column]) return std::nullopt;
  // Page start plus the earlier columns' counts: page 1 at 120 per page with counts 3, 3, 3, 2, 2
  // gives 120 + 9 + 1 = 130 for column 3, row 1.
  long long index = static_cast<long long>(page) * m_pointsPerPage + row;
  for (unsigned c = 0; c < column; ++c) index += counts[c];
  if (index >= m_pointCount) return std::nullopt;
  return DataViewHit{static_cast<int>(index),
                     RectF{left, top + static_cast<float>(row) * rowHeight, m_groupRect.width, rowHeight}};
}

RectI PlaceDataViewWindow(const RectI& parent, const RectI& workArea) {
  // 710 by 874 pixels.
  RectI wanted{parent.right + 50, parent.top - 50, parent.right + 760, parent.top + 824};
  const bool fits = wanted.left >= workArea.left && wanted.top >= workArea.top &&
                    wanted.right <= workArea.right && wanted.bottom <= workArea.bottom;
  if (fits) return wanted;
  // A 1920 by 1040 work area and a parent ending at 1500 give 1550..2260, which does not fit, so
  // {1160, 50, 1870, 924}; a shorter work area ends 50 pixels above its bottom.
  wanted.right = workArea.right - 50;
  wanted.left = std::max(workArea.right - 760, workArea.left + 50);
  wanted.top = workArea.top + 50;
  wanted.bottom = std::min(workArea.top + 924, workArea.bottom - 50);
  return wanted;
}

// The data view's table in document units (1/300 inch): how many column groups and rows fit,
// the pages, which points each column of a page holds, where a point's row lies and which row
// lies under a position. No window needed.
#pragma once

#include <optional>
#include <vector>

#include "ChartCtrlLib/Util.h"

// What the window's fonts measure, in document units.
struct DataViewMetrics {
  float titleLineHeight = 0.0f;  // the title font's line spacing
  float cellLineHeight = 0.0f;   // the cell font's line spacing
  float indexWidth = 0.0f;       // the point count followed by "99"
  float xWidth = 0.0f;           // the longest X text followed by "999"
  float yWidth = 0.0f;           // the longest Y text followed by "999"
};

struct DataViewHit {
  int index = 0;
  RectF row;  // the whole column group's row
};

class DataViewLayout {
 public:
  DataViewLayout() = default;
  // Lays out `pointCount` points in a client area of `clientWidth` × `clientHeight` document
  // units; `scale` is document units per screen pixel. Always at least one column group and
  // one row, so that a window too small for them still pages through its points.
  DataViewLayout(float clientWidth, float clientHeight, float scale, const DataViewMetrics& metrics,
                 int pointCount);

  // Rows filled in each column group of `page`: the last page spreads its points evenly.
  std::vector<unsigned> ColumnCounts(int page) const;
  // The row of point `index` when it lies on `page`.
  std::optional<RectF> RowRect(int index, int page) const;
  // The point whose row holds the document position (x, y) on `page`; nothing in the gaps
  // between column groups, on the header row or below a column's last row.
  std::optional<DataViewHit> HitTest(float x, float y, int page) const;

  RectF m_titleRect;
  RectF m_groupRect;    // (0, 0, group width, row height)
  RectF m_indexCell;
  RectF m_xCell;
  RectF m_yCell;
  RectF m_tableOrigin;  // x, y: the header row's top-left; width: column pitch; height: row height
  unsigned m_columns = 1;
  unsigned m_rows = 1;
  unsigned m_pointsPerPage = 1;
  int m_pageCount = 1;
  int m_pointCount = 0;
};

// Where the data view window opens: 50 pixels right of the parent window, or, when that does
// not fit the work area, 50 pixels inside its right and top edges. Right and bottom exclusive.
RectI PlaceDataViewWindow(const RectI& parent, const RectI& workArea);

// Dense curves drawn as one vertical span per pixel column: the extent of the line within the
// column, widened by the pen. Blended straight into an image when painting on one.
#pragma once

#include <QColor>
#include <vector>

#include "ChartCtrlLib/PointT.h"

class QPainter;

struct ColumnSpans {
  int firstColumn = 0;
  std::vector<float> top;  // per column from firstColumn; top > bottom marks an empty column
  std::vector<float> bottom;
};

// The vertical extent, in each column of [firstColumn, lastColumn], of the polyline through
// `points` (sorted by x) stroked with a round pen of half width `halfWidth`.
// `spans` is overwritten; its storage is kept for the next curve.
void MakeColumnSpans(const std::vector<PointF>& points, float halfWidth, int firstColumn,
                     int lastColumn, ColumnSpans& spans);

// Fills each column's span in `colour`, anti-aliased at the span's ends.
void DrawColumnSpans(QPainter& graphics, const ColumnSpans& spans, const QColor& colour);

// Thinning of dense screen polylines: per pixel column only the first, lowest, highest and last
// point are kept, which draws the same picture at a cost bound by the width.
#pragma once

#include <vector>

#include "ChartCtrlLib/PointT.h"

// True when the points (sorted by x) hold more than two per pixel column on average.
bool IsDenserThanPixels(const std::vector<PointF>& points);

// The sub-sequence of `points` made of each column's first, lowest, highest and last point.
void DecimateByColumn(const std::vector<PointF>& points, std::vector<PointF>& kept);

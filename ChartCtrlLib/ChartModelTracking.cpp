// The container model's tracking: which curve points lie under the tracking line, and the rows
// the tracking label and the legend show for them.
#include <cmath>

#include "ChartCtrlLib/ChartModel.h"

// DBL_MAX in both track coordinates marks that no tracking position is held.
void CChartModel::ClearTrackingPoint() {
  m_trackedPoints.clear();
  m_trackX = DBL_MAX;
  m_trackY = DBL_MAX;
}

// Every point found within width of (x, y) is remembered for all curves. Entries go only to points
// of visible curves whose multiplied Y lies in the visible band. The return value is the number of
// entries.
int CChartModel::CollectTrackedPoints(LabelEntries& entries, bool rebuildTransform, double x,
                                      double y, double width) {
  if (rebuildTransform) UpdateTransform();
  m_trackedPoints.clear();
  entries.clear();
  if (!InVisibleRange(x)) return 0;
  // The top and bottom rows of the client area give the visible band in data Y.
  const double yTop = MousePointToData(0, 0).y;
  const double yBottom = MousePointToData(0, ClientHeight()).y;
  for (const auto& [id, chart] : m_charts) {
    PointT<double> nearest;
    const auto [position, count] = chart->FindNearestPoints(PointT<double>{x, y}, width, nearest);
    for (std::size_t k = 0; k < count; ++k) {
      // FindNearestPoints reports the last of count consecutive points, so they are read backwards
      // from position.
      const PointT<double>& p = chart->m_points[position - k];
      m_trackedPoints.emplace(id, p);
      const double shown = chart->m_multiplier * p.y;
      if (chart->m_visible && shown >= yBottom && shown <= yTop) {
        entries.emplace(id, MakeTrackingEntry(m_precision, p.x, p.y, m_axisXLabel, *chart));
      }
    }
  }
  return static_cast<int>(entries.size());
}

int CChartModel::UpdateTracking(LabelEntries& entries, int x, int y) {
  const PointT<double> at = MousePointToData(x, y);
  // The search width is 6 pixels in data units: at 3 pixels per unit it is 2. MousePointToData has
  // just built the transform, so it is not rebuilt.
  const double width = m_transform->scaleX != 0.0 ? 6.0 / m_transform->scaleX : 0.0;
  const int count = CollectTrackedPoints(entries, false, at.x, at.y, width);
  // The track position is kept only when some point was found.
  if (!m_trackedPoints.empty()) {
    m_trackX = at.x;
    m_trackY = at.y;
    m_trackTolerance = width;
  } else {
    m_trackX = DBL_MAX;
    m_trackY = DBL_MAX;
  }
  return count;
}

// Rebuilds the entries from the stored points against the current range, band and multipliers, and
// drops points whose curve is gone. position receives the screen point of the tracking position,
// or (-1, -1) when there are no entries.
int CChartModel::RefreshTrackingEntries(LabelEntries& entries, PointI& position) {
  entries.clear();
  if (!m_trackedPoints.empty() && InVisibleRange(m_trackX)) {
    const double yTop = MousePointToData(0, 0).y;
    const double yBottom = MousePointToData(0, ClientHeight()).y;
    for (auto it = m_trackedPoints.begin(); it != m_trackedPoints.end();) {
      const CChart* chart = GetChart(it->first);
      if (chart == nullptr) {
        it = m_trackedPoints.erase(it);
        continue;
      }
      const PointT<double>& p = it->second;
      const double shown = chart->m_multiplier * p.y;
      if (chart->m_visible && InVisibleRange(p.x) && shown >= yBottom && shown <= yTop) {
        entries.emplace(it->first, MakeTrackingEntry(m_precision, p.x, p.y, m_axisXLabel, *chart));
      }
      ++it;
    }
  }
  position = PointI{-1, -1};
  if (!entries.empty()) {
    if (!m_transform) UpdateTransform();
    position = RoundToPoint(m_transform->ToScreenX(m_trackX), m_transform->ToScreenY(m_trackY));
  }
  return static_cast<int>(entries.size());
}

void CChartModel::MakeLegendEntries(LabelEntries& entries) const {
  entries.clear();
  for (const auto& [id, chart] : m_charts) {
    LabelEntry entry;
    // Only curves for which MakeLegendEntry succeeds get a row.
    if (MakeLegendEntry(*chart, entry)) entries.emplace(id, std::move(entry));
  }
}

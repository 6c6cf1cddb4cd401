// One curve of the chart: its points sorted by X, its look, and the conversion of the visible
// part to screen points; the container owns the curves and draws them with DrawCurve.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ChartCtrlLib/ChartTransform.h"
#include "ChartCtrlLib/PointT.h"

class QPainter;
class QPainterPath;

// Dash styles by the numbers the curves are described with.
enum DashStyle : int {
  DashStyleSolid = 0,
  DashStyleDash = 1,
  DashStyleDot = 2,
  DashStyleDashDot = 3,
  DashStyleDashDotDot = 4,
};

class CChart {
 public:
  CChart() = default;

  // A copy; without `full` the visible, selected and show-points flags and the multiplier are
  // back at their defaults.
  std::unique_ptr<CChart> Clone(bool full) const;

  std::u16string GetName() const { return m_name; }
  void SetUnitText(std::u16string text) { m_unitText = std::move(text); }
  void SetAttributes(int id, std::u16string name, int dashStyle, float penWidth, float tension,
                     std::uint32_t color);

  // Screen points of the part of `points` in [startX, endX] plus one point beyond each end.
  bool ConvertToScreen(const std::vector<PointT<double>>& points, std::vector<PointF>& screen,
                       const ChartTransform& transform, bool needTwo, double startX,
                       double endX) const;

  // Strokes the curve; `path` is empty on entry and on return.
  bool DrawCurve(const std::vector<PointT<double>>& points, float tension,
                 const ChartTransform& transform, QPainterPath& path, QPainter& graphics,
                 float scale, double startX, double endX) const;

  // The point nearest to at.x within `width`, and how many points up to it share its x.
  // The position is m_points.size() (and the count 0) when none lies within the window.
  std::pair<std::size_t, std::size_t> FindNearestPoints(PointT<double> at, double width,
                                                        PointT<double>& nearest) const;

  bool m_visible = true;
  bool m_selected = false;
  bool m_showPoints = true;
  std::u16string m_unitText;
  int m_id = -1;
  std::uint32_t m_color = 0xFF000000u;
  int m_dashStyle = DashStyleSolid;
  float m_penWidth = 2.0f;
  float m_tension = 0.0f;
  double m_minX = 0.0;
  double m_maxX = 0.0;
  double m_minY = 0.0;
  double m_maxY = 0.0;
  double m_multiplier = 1.0;
  std::u16string m_name;
  std::vector<PointT<double>> m_points;
};

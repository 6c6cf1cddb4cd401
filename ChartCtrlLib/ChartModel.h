// The chart container's state without its window: curves, ranges with zoom history, selection,
// per-curve multipliers, the data-to-screen transform and the tracked points.
#pragma once

#include <cfloat>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ChartCtrlLib/Chart.h"
#include "ChartCtrlLib/ChartTransform.h"
#include "ChartCtrlLib/LabelEntry.h"
#include "ChartCtrlLib/PointT.h"
#include "ChartCtrlLib/Util.h"

// The zoom gesture's state code.
enum ChartState : int {
  StateFullView = 0,   // no zoom recorded
  StateAnchorSet = 1,  // first Shift-click fixed the anchor
  StateNewRange = 2,   // a new range was set but not yet shown
  StateZoomed = 3,     // the history holds entries
};

class CChartModel {
 public:
  explicit CChartModel(std::u16string name = {});
  virtual ~CChartModel() = default;
  CChartModel(const CChartModel&) = delete;
  CChartModel& operator=(const CChartModel&) = delete;

  // The window's client size, from which transforms are computed; a window reports its own.
  void SetClientSize(int width, int height);
  virtual int ClientWidth() const { return m_clientWidth; }
  virtual int ClientHeight() const { return m_clientHeight; }
  RectF PlotRect() const;

  // Curves
  int AddChart(const std::vector<PointT<double>>& points, int dashStyle, float penWidth,
               float tension, std::uint32_t color, const std::u16string& name);
  bool RemoveChart(int id);
  CChart* GetChart(int id) const;
  CChart* FindChartByName(const std::u16string& name) const;
  int GetChartIdByName(const std::u16string& name) const;
  CChart* GetVisibleChart(int id) const;
  int GetMaxChartId() const;
  bool SetChartUnitText(int id, const std::u16string& text);
  double SetChartMultiplier(int id, double multiplier);
  void SetContainerName(std::u16string name) { m_containerName = std::move(name); }
  void SetAxisXLabel(std::u16string label) { m_axisXLabel = std::move(label); }

  // Selection and visibility; the callers store the returned id in m_selectedChartId.
  int GetSelectedChartId() const;
  int SelectChart(int id);
  int SelectFirstVisibleChart();
  int HitTestChart(int x, int y);
  int ToggleChartVisibility(int id);

  // Ranges
  double GetFullStartX() const;
  double GetFullEndX() const;
  bool WidenRangeX(double minX, double maxX);
  std::pair<double, double> GetExtentsX() const;
  std::pair<double, double> GetExtentsY() const;
  // Pushes the visible range onto the history and makes [a, b] visible, not yet shown (state 2);
  // the window's ZoomAndRedraw and MoveRange also show it.
  bool ZoomToRange(double a, double b);
  bool UndoZoom();
  void FullView();
  // The range the zoom-in command asks for: around the anchor in state 1, else 10% in per side.
  std::pair<double, double> ZoomInRange() const;

  // Transform
  std::pair<double, double> CalcScales(const RectF& rect, double startX, double endX, double yMin,
                                       double yMax) const;
  ChartTransform CalcTransform(double startX, double endX, double yMin, double yMax) const;
  void UpdateTransform();
  // Takes the layout of the picture just drawn as the current transform, scales and axes.
  void KeepLayout(const ChartLayout& layout);
  PointT<double> MousePointToData(int x, int y);
  RectI GetXRangeRect(double startX, double endX);

  // Per-curve scaling: (multiplier, step of 1% of the client height at the curve's largest value).
  std::pair<double, double> GetMultiplierStep(const CChart& chart) const;
  // Moves the selected curve's multiplier by `steps` steps (never below 0.1); false when no curve
  // is selected for scaling.
  bool ScaleSelectedChart(double steps);

  // Tracking
  int CollectTrackedPoints(LabelEntries& entries, bool rebuildTransform, double x, double y,
                           double width);
  int UpdateTracking(LabelEntries& entries, int x, int y);
  // Rows for the stored tracking point and the label's screen position ((-1, -1) without rows).
  int RefreshTrackingEntries(LabelEntries& entries, PointI& position);
  void ClearTrackingPoint();
  void MakeLegendEntries(LabelEntries& entries) const;
  // "X = <x>" with m_precision significant digits, as the range boxes show the visible range.
  std::u16string RangeBoxText(double x) const;
  bool InVisibleRange(double x) const { return x >= m_startX && x <= m_endX; }

  void ResetContainer();
  // Copies the model into `target` as CloneContainer describes; tracked points only on request.
  void CopyModelTo(CChartModel& target, bool full, const std::u16string& name,
                   bool withTrackedPoints) const;

  std::uint32_t m_backColor = 0xFFFFFFFFu;
  std::uint32_t m_borderColor = 0xFF000000u;
  std::uint32_t m_axesColor = 0xFF000000u;
  std::uint32_t m_zoomColor = 0xFFFF0000u;
  std::uint32_t m_trackingColor = 0xFFFF0000u;
  std::uint32_t m_selPointsColor = 0xFF8A2BE2u;
  std::uint32_t m_dataWndFillColor = 0xFFFFFFE0u;
  std::uint32_t m_dataWndBorderColor = 0xFF000000u;
  std::uint32_t m_gridColor = 0xFF808080u;
  double m_yMin = DBL_MAX;
  double m_yMax = -DBL_MAX;
  double m_startX = DBL_MAX;
  double m_endX = -DBL_MAX;
  float m_horzAxisY = 0.0f;
  int m_vertAxisMode = 1;
  int m_horzAxisMode = 1;
  double m_scaleX = 1.0;
  double m_scaleY = 1.0;
  bool m_tracking = false;
  bool m_localScaling = false;
  bool m_showRangeBoxes = false;
  int m_selectedChartId = -1;
  int m_dataViewChartId = -1;
  int m_precision = 3;
  double m_zoomAnchorX = 0.0;
  std::optional<ChartTransform> m_transform;
  double m_trackX = DBL_MAX;
  double m_trackY = DBL_MAX;
  double m_trackTolerance = 0.0;
  std::vector<std::pair<double, double>> m_zoomHistory;
  std::map<int, std::unique_ptr<CChart>> m_charts;
  std::multimap<int, PointT<double>> m_trackedPoints;
  std::multimap<int, PointT<double>> m_dataViewPoints;
  int m_state = StateFullView;
  std::u16string m_containerName;
  std::u16string m_axisXLabel;

 private:
  std::u16string MakeChartName(const std::u16string& name, int id) const;
  void RecomputeFullRange();
  void DeselectAll();
  int m_clientWidth = 0;
  int m_clientHeight = 0;
};

// The one drawing of a chart for the window, a printed page and the report picture: axes, grid,
// curves, tracking marks, the data view's points and the range boxes, read from the model.
#pragma once

#include <cstdint>

#include "ChartCtrlLib/ChartTransform.h"
#include "ChartCtrlLib/LabelTable.h"
#include "ChartCtrlLib/Util.h"

class CChart;
class CChartModel;
class QPainter;
class QPainterPath;

// Where and at what scale one picture is drawn.
struct ChartPicture {
  RectF axesArea;          // the axes and the grid
  RectF plot;              // the curves' transform maps the visible ranges onto it
  RectF trackingLineArea;  // the tracking line spans its height
  RectF rangeBoxArea;
  float scale = 1.0f;  // screen pixels in the target's units: grid, curves and tracking marks
  float rangeBoxScale = 1.0f;
  bool trackingLabelOpen = false;    // on screen the tracking line goes with the label
  bool selectedCurveAlone = false;   // with a curve selected only that one is drawn
  LabelRows* rows = nullptr;         // when given, receives the table rows of the curves drawn
};

// The window's frame: its client area less one pixel in width and height.
RectF ScreenFrame(int width, int height);
// The window's picture: axes, grid and curves on the plot 3 pixels inside the frame.
ChartPicture ScreenPicture(int width, int height, bool trackingLabelOpen);
// A page's or the report's picture: axes and grid on the frame, the plot 3 units inside, the
// selected curve alone, and the table rows of the curves drawn.
ChartPicture PrintedPicture(const RectF& frame, float scale, float rangeBoxScale, LabelRows& rows);

class CChartPainter {
 public:
  CChartPainter(QPainter& graphics, const CChartModel& model);

  // Draws the picture of the model and returns the layout it was drawn with.
  ChartLayout Paint(const ChartPicture& picture);

  // The drawing steps, each at its scale (1 on screen). The axes set the layout's axis placement;
  // the steps after them draw with the layout's transform.
  PointF DrawAxes(std::uint32_t color, float scale, const RectF& rect, double startX, double endX,
                  double minY, double maxY);
  void DrawGrid(float scale, const RectF& rect, float axisX, float axisY);
  bool DrawTrackingMarkers(const CChart& chart, QPainterPath& path, float scale);
  void DrawTrackingLine(float scale, const RectF& rect, bool trackingLabelOpen);
  bool DrawSelectedPoints(QPainterPath& path, float scale, double startX, double endX);
  void DrawRangeBoxes(float scale, const RectF& rect);

 private:
  void SetTransform(const RectF& plot);
  void DrawCurves(const ChartPicture& picture, QPainterPath& path);

  QPainter& m_graphics;
  const CChartModel& m_model;
  ChartLayout m_layout;
};

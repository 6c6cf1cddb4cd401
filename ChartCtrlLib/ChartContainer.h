// The chart window: paints the model's curves, routes mouse, wheel, keys and commands to it, and
// owns the tracking label and the legend.
#pragma once

#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ChartCtrlLib/ChartModel.h"
#include "ChartCtrlLib/DataLabel.h"

class CChartDataView;
class CTMLFile;
class CTMLItemChart;
class QImage;
class QMenu;
class QPainter;
struct MeasurementShowReport;

// Command ids of the chart's context menu and of callers that send commands.
enum ChartCommand : int {
  IDM_LEGEND = 33771,
  IDM_RANGEBOXES = 33772,
  IDM_VIEWDATA = 33773,
  IDM_SAVECHARTS = 33774,
  IDM_PRINTCHARTS = 33775,
  IDM_ZOOMIN = 33776,
  IDM_MOVERIGHT = 33777,
  IDM_MOVELEFT = 33778,
  IDM_UNDOZOOM = 33779,
  IDM_FULLVIEW = 33780,
  IDM_TRACKING = 33781,
  IDM_LOCALSCALING = 33782,
  IDM_SHOWPOINTS = 33783,
  IDM_FIRSTCHART = 33785,
  IDM_LASTCHART = 33810,
};

class CChartContainer : public QWidget, public CChartModel {
  Q_OBJECT

 public:
  explicit CChartContainer(std::u16string name = {}, QWidget* parent = nullptr);
  ~CChartContainer() override;

  int ClientWidth() const override { return width(); }
  int ClientHeight() const override { return height(); }

  std::unique_ptr<CChartContainer> CloneContainer(bool full, const std::u16string& name) const;
  void ResetContainer();

  // A measurement's six channels as curves over time (MeasurementDisplay.cpp). False, nothing
  // changed, without a valid parameter block; false too when a channel had too few samples for a
  // curve or no curve could be shown at all, after which the container is still to be redrawn.
  static bool ShowMeasurement(CChartContainer& container, CTMLFile& file,
                              MeasurementShowReport* report = nullptr);
  static bool AddMeasurementChannel(const CTMLItemChart& channel, double& minimum, double& maximum,
                                    CChartContainer& container, std::uint16_t first,
                                    std::uint16_t last, double rate);
  // Printing and the report picture (ChartPrint.cpp, ChartReportBitmap.cpp).
  void PrintCharts();
  static bool RenderToBitmap(const CChartContainer& container, QImage& bitmap);

  // Curves and views, with the window's refreshes.
  int AddChart(const std::vector<PointT<double>>& points, int dashStyle, float penWidth,
               float tension, std::uint32_t color, bool redraw, const std::u16string& name);
  bool RemoveChart(int id);
  bool SetChartUnitText(int id, const std::u16string& text, bool redraw);
  int SelectChart(int id, bool redraw);
  int SelectFirstVisibleChart();
  int HitTestChart(bool redraw, int x, int y);
  int ToggleChartVisibility(int id);
  // The zoom to [a, b] and the move by dx (a positive dx shows smaller X values): a shown window
  // draws the new range at once (state 3), a hidden one leaves it to be shown (state 2); a
  // refused range gives 0 or 3 by the history. The new state code.
  int ZoomAndRedraw(double a, double b);
  int MoveRange(double dx);
  void UndoZoom();
  void FullView();
  void Redraw();

  // The window's picture of the given size: background with focus frame, then the chart drawn
  // by CChartPainter, whose layout is kept for hit tests and tracking.
  void RenderChart(QPainter& graphics, int width, int height);
  void DrawBackground(QPainter& graphics, std::uint32_t backColor, std::uint32_t borderColor,
                      const RectF& frame);

  // Tracking label and legend. Tracking switched off closes the label and forgets the tracked
  // position.
  void ToggleTracking();
  CDataWnd* ShowTrackingLabel(int x, int y);
  int RefreshTrackingLabel();
  void RefreshTracking(bool rebuildTransform);
  void RefreshDataWnds(bool rebuildTransform);
  CDataWnd* ShowLegend();
  void CloseDataWnd(std::unique_ptr<CDataWnd>& window);
  bool TrackingLabelExists() const;
  bool LegendExists() const;

  // The data view (ChartContainerDataView.cpp) and the XML export (ChartContainerExport.cpp).
  void ViewChartData(const CChart& chart);
  void RedrawPlotBand(double startX, double endX);
  void MarkDataPoint(int chartId, int index, bool add, double x, double y);
  // Takes every mark off the curve; `unlink` also forgets which curve the view shows.
  void ClearDataViewPoints(bool unlink);
  // One of the results of SaveChartsAsXml (ChartXmlExport.h); kChartsSaved also when the user cancelled.
  int SaveCharts();

  // Input
  double BeginZoomAnchor(int x, int y);
  double ZoomToAnchor(int x, int y, double anchorX);
  void DrawZoomMarker(int x);
  void MoveRangeByKey(int key);
  void ScaleByKey(int key);
  void OnCommand(int id);
  std::unique_ptr<QMenu> BuildContextMenu();

  std::unique_ptr<CDataWnd> m_pTrackingLabel;
  std::unique_ptr<CDataWnd> m_pLegend;
  std::unique_ptr<CChartDataView> m_pDataView;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void OnLeftButtonDown(Qt::KeyboardModifiers modifiers, int x, int y);
  void OnMiddleButtonDown(Qt::KeyboardModifiers modifiers, int x, int y);
  void ToggleLocalScaling();
  void TogglePointMarkers();
  void AfterMultiplierChange();
  void OnScaleTimer();
  void OnViewData();
  void OnSaveCharts();
  void DrawPendingZoomMarkers(QPainter& graphics);

  QTimer m_scaleTimer;
  std::vector<int> m_pendingZoomMarkers;
};

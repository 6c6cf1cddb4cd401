// The data view: a window that lists one curve's points as a paged table of index, X and Y,
// pages with arrow buttons, prints a range of pages, and marks clicked rows on the curve.
#pragma once

#include <QDialog>
#include <QPushButton>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ChartCtrlLib/DataViewLayout.h"
#include "ChartCtrlLib/PageCtrl.h"
#include "ChartCtrlLib/PointT.h"

class CChart;
class CChartContainer;
class QPainter;
class QPrinter;

// Commands of the data view's buttons.
enum DataViewCommand : int {
  IDC_DATAVIEW_FIRST = 37600,
  IDC_DATAVIEW_PREV = 37601,
  IDC_DATAVIEW_LAST = 37602,
  IDC_DATAVIEW_NEXT = 37603,
  IDC_DATAVIEW_PRINT = 37604,
  IDC_DATAVIEW_CLOSE = 37605,
};

// "Velocity (1200 Points)      Sun, Dec 13, 2026, 18:48": name, point count and local time.
std::u16string MakeDataViewTitle(const std::u16string& name, std::size_t pointCount, std::time_t now);

class CChartDataView : public QDialog {
  Q_OBJECT

 public:
  // A window of its own that belongs to `parent`'s window: it stays above that window and takes
  // input while that window runs modally.
  explicit CChartDataView(QWidget* parent = nullptr);
  ~CChartDataView() override;

  // Shows `chart`'s points from page 1 without marks; `container` gets the marks.
  void SetChartData(const CChart& chart, int precision, CChartContainer& container);
  void OnCommand(int id);
  // One job with pages `fromPage` to `toPage` (1-based) of the table as the window lays it out.
  // False when the job could not start or broke off.
  bool PrintPages(QPrinter& printer, int fromPage, int toPage);

  int m_chartId = -1;
  int m_precision = 3;
  std::u16string m_title;
  std::vector<PointT<double>> m_points;
  std::vector<std::u16string> m_xTexts;
  std::vector<std::u16string> m_yTexts;
  std::map<int, PointT<double>> m_selection;  // marked points by index
  std::uint32_t m_backColor = 0xFFFFFFFFu;
  std::uint32_t m_selColor = 0x40FFFF00u;
  std::uint32_t m_inkColor = 0xFF000000u;
  QString m_fontFamily = QStringLiteral("Verdana");
  float m_cellFontSize = 8.0f;
  float m_titleFontSize = 10.0f;
  DataViewLayout m_layout;
  int m_currentPage = 0;
  float m_scale = 1.0f;  // document units per screen pixel
  CPageCtrl m_btnFirst;
  CPageCtrl m_btnPrev;
  CPageCtrl m_btnNext;
  CPageCtrl m_btnLast;
  QPushButton m_btnPrint;
  QPushButton m_btnClose;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  void CalcLayout();
  void PlaceButtons();
  void UpdateButtons();
  void GoToPage(int page);
  void DrawTitle(QPainter& graphics, int pageNumber, float xOffset) const;
  void DrawHeader(QPainter& graphics, float x, float y) const;
  int DrawCells(QPainter& graphics, int firstIndex, float x, float y) const;
  void DrawSelection(QPainter& graphics) const;
  void PrintPage(QPainter& graphics, const RectF& page, int pageNumber) const;
  void PrintChosenPages();
  std::optional<DataViewHit> HitTestCell(int x, int y) const;
  void ToggleMark(const DataViewHit& hit);
  void AskToClearMarks();

  CChartContainer* m_owner = nullptr;
};

// Putting a chart on paper and into the report picture: the print job in 1/300-inch document
// units, its page header, and the picture drawn on a 2007 × 827 pixel bitmap.
#pragma once

#include <ctime>
#include <string>

#include "ChartCtrlLib/LabelTable.h"
#include "ChartCtrlLib/Util.h"

class CChartContainer;
class CChartModel;
class QImage;
class QPainter;
class QPrinter;
class QWidget;

// The window's horizontal resolution in dots per inch; 0 when the vertical one differs.
int GetScreenDpi(const QWidget& container);

// One print job of the copy `copy`: the chart framed under a title line and the table of its
// curves, continued on further pages. `dpi` turns screen pixels into document units. False when
// the job could not be started or broke off; what it took is released either way.
bool PrintContainer(QPrinter& printer, CChartContainer& copy, int dpi);

// Draws the title line; the date text (made now when empty) is returned for later pages.
std::u16string DrawPageHeader(QPainter& graphics, const CChartContainer& container,
                              const RectF& page, std::u16string date);

// "Mon, Mar 15, 2012, 14:30" in local time; empty when the time has no local form.
std::u16string FormatPrintDate(std::time_t time);

// The report picture of the copy on `target`: the plot in the upper 0.8, the table below.
void RenderContainer(CChartContainer& copy, QImage& target);

// The framed chart shared by pages and the picture: axes and grid on `frame`, curves at
// `scale`, range boxes at `boxScale`, and the table rows of the curves drawn. The plot rectangle.
RectF DrawPrintedChart(QPainter& graphics, const CChartModel& copy, const RectF& frame, float scale,
                       float boxScale, LabelRows& rows);

// An outline of `width` drawn inside `frame`, in black.
void DrawFrameOutline(QPainter& graphics, const RectF& frame, float width);

// The print command and job: a page of 1/300-inch document units with the title line, the
// framed chart and its table, and further pages for the rows that do not fit.
#include "ChartCtrlLib/ChartPrint.h"

#include <QPainter>
#include <QPrinter>
#include <array>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/DocumentFont.h"
#include "ChartCtrlLib/PaintStyle.h"
#include "ChartCtrlLib/WriteFailure.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/PrintTarget.h"
#include "platform/QtText.h"

namespace {

constexpr double kDocumentUnitsPerInch = 300.0;
constexpr float kTableFontSize = 8.0f;

}  // namespace

int GetScreenDpi(const QWidget& container) {
  const int x = container.logicalDpiX();
  return x == container.logicalDpiY() ? x : 0;
}

void CChartContainer::PrintCharts() {
  QPrinter printer(QPrinter::HighResolution);
  platform::PrintPages pages;
  const platform::NoPrinterOffer pdfInstead{u"No printer is available.\nSave the chart(s) as a PDF file instead?", {},
                                            u"Save chart(s) as PDF", u"Charts.pdf"};
  if (!platform::ChoosePrintTarget(printer, pages, pdfInstead)) return;
  const int dpi = GetScreenDpi(*this);
  if (dpi <= 0) return;
  const std::unique_ptr<CChartContainer> copy = CloneContainer(true, m_containerName);
  if (!PrintContainer(printer, *copy, dpi)) TellPrintFailed(printer);
}

// English day and month names, whatever locale the process runs in.
std::u16string FormatPrintDate(std::time_t time) {
  static constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr || local.tm_wday < 0 || local.tm_wday > 6 ||
      local.tm_mon < 0 || local.tm_mon > 11) {
    return {};
  }
  const std::string text = std::string(kDays[local.tm_wday]) + ", " + kMonths[local.tm_mon] + " " +
                           qv::FormatPadded(local.tm_mday, 2) + ", " +
                           qv::FormatInt(local.tm_year + 1900LL) + ", " +
                           qv::FormatPadded(local.tm_hour, 2) + ":" + qv::FormatPadded(local.tm_min, 2);
  return qv::AsciiToUtf16(text);
}

// The date stands at the right end of the title line, the same on every page of a job.
std::u16string DrawPageHeader(QPainter& graphics, const CChartContainer& container,
                              const RectF& page, std::u16string date) {
  if (date.empty()) date = FormatPrintDate(std::time(nullptr));
  graphics.setFont(DocumentFont(graphics, 13.0, false));
  graphics.setPen(ToQColor(0xFF000000u));
  const QRectF line(page.x + 200, page.y + 250, page.width - 400, 80);
  graphics.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip,
                    platform::ToQString(container.m_containerName));
  graphics.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                    platform::ToQString(date));
  return date;
}

namespace {

// The first page: title, framed chart and as many table rows as fit below it. The index of
// the first row left for later pages.
unsigned PrintFirstPage(QPainter& graphics, CChartContainer& copy, const RectF& page, float s,
                        LabelRows& rows, ColumnLayout& layout) {
  const RectF frame{page.x + 200, page.y + 400, page.width - 400, 0.75f * page.height};
  graphics.fillRect(ToQRectF(frame), ToQColor(copy.m_backColor));
  DrawFrameOutline(graphics, frame, 3 * s);
  if (copy.m_charts.empty()) return 0;
  graphics.setClipRect(ToQRectF(frame));
  const RectF plot = DrawPrintedChart(graphics, copy, frame, s, 1.0f, rows);
  const float top = plot.Bottom() + 100;
  const RectF table{plot.x, top, plot.width, page.Bottom() - top};
  LayoutLabelTable(graphics, rows, layout, s, kTableFontSize, table);
  return DrawLabelTable(rows, layout, graphics, s, 0, kTableFontSize, table);
}

}  // namespace

bool PrintContainer(QPrinter& printer, CChartContainer& copy, int dpi) {
  if (dpi <= 0) return false;
  copy.m_showRangeBoxes = true;
  printer.setDocName(platform::ToQString(copy.m_containerName));
  QPainter graphics;
  if (!graphics.begin(&printer)) return false;
  // One painter unit is one document unit, whatever the printer's resolution.
  const double k = printer.resolution() / kDocumentUnitsPerInch;
  graphics.scale(k, k);
  graphics.setRenderHint(QPainter::Antialiasing);
  const float s = static_cast<float>(kDocumentUnitsPerInch / dpi);
  const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
  const RectF page{0.0f, 0.0f, static_cast<float>(paint.width() / k),
                   static_cast<float>(paint.height() / k)};
  const std::u16string date = DrawPageHeader(graphics, copy, page, {});
  LabelRows rows;
  ColumnLayout layout;
  unsigned next = PrintFirstPage(graphics, copy, page, s, rows, layout);
  const RectF later{page.x + 200, page.y + 500, page.width - 400, page.Bottom() - (page.y + 500)};
  while (next < rows.size()) {
    if (!printer.newPage()) return false;
    DrawPageHeader(graphics, copy, page, date);
    next = DrawLabelTable(rows, layout, graphics, s, next, kTableFontSize, later);
  }
  return graphics.end();
}

// The data view window: filling, layout in document units, painting, paging, marking rows and
// printing a range of pages.
#include "ChartCtrlLib/ChartDataView.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <limits>

#include "ChartCtrlLib/Chart.h"
#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartPrint.h"
#include "ChartCtrlLib/DocumentFont.h"
#include "ChartCtrlLib/PaintStyle.h"
#include "ChartCtrlLib/WriteFailure.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "platform/PrintTarget.h"
#include "platform/Prompt.h"
#include "platform/QtText.h"

namespace {

// Painter units for laying out and drawing the table. The screen scale is this divided by the
// window's dpi; at 96 dpi, m_scale is 3.125 document units per pixel.
constexpr double kDocumentUnitsPerInch = 300.0;
// Total width in pixels of the button row, which PlaceButtons centres under the table.
constexpr int kButtonRowWidth = 576;

// Layout cells are stored at their own origin and placed by adding a column and row offset; the
// size stays unchanged.
RectF Moved(const RectF& r, float x, float y) { return RectF{r.x + x, r.y + y, r.width, r.height}; }

// The longest text by character count; the first of equal length.
const std::u16string& Longest(const std::vector<std::u16string>& texts) {
  // Held static so that an empty list can still return a reference that outlives the call.
  static const std::u16string kNone;
  const auto it = std::max_element(texts.begin(), texts.end(),
                                   [](const auto& a, const auto& b) { return a.size() < b.size(); });
  return it == texts.end() ? kNone : *it;
}

// A rectangle outlined by a pen of `width` lying inside it.
void DrawInsetRect(QPainter& graphics, const RectF& r, std::uint32_t color, float width) {
  graphics.setBrush(Qt::NoBrush);
  graphics.setPen(MakePen(color, width, 0));
  // A pen strokes centred on the outline, so moving in by half the width and shrinking by the
  // whole width keeps the stroke inside `r`. With width 3.125 and r = (0, 0, 100, 50), the outline
  // is drawn at (1.5625, 1.5625, 96.875, 46.875).
  graphics.drawRect(QRectF(r.x + width / 2, r.y + width / 2, r.width - width, r.height - width));
}

}  // namespace

// The count is formatted as an integer, and a fixed run of six spaces separates it from the date.
std::u16string MakeDataViewTitle(const std::u16string& name, std::size_t pointCount, std::time_t now) {
  return name + u" (" + qv::AsciiToUtf16(qv::FormatInt(static_cast<long long>(pointCount))) + u" Points)" +
         u"      " + FormatPrintDate(now);
}

// Every button's click is routed into OnCommand with its command id, so clicks and direct calls of
// OnCommand take the same path.
CChartDataView::CChartDataView(QWidget* parent)
    : QDialog(parent),
      m_btnFirst(this, IDC_DATAVIEW_FIRST, true, false),
      m_btnPrev(this, IDC_DATAVIEW_PREV, false, false),
      m_btnNext(this, IDC_DATAVIEW_NEXT, false, true),
      m_btnLast(this, IDC_DATAVIEW_LAST, true, true),
      m_btnPrint(QStringLiteral("Print"), this),
      m_btnClose(QStringLiteral("Close"), this) {
  setWindowTitle(QStringLiteral("Chart Data View"));
  // A dialog, not a plain window: the window system keeps only a dialog (or a tool) above the
  // window it belongs to, which here fills the screen.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  // paintEvent covers the whole window itself, so Qt need not erase it before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
  m_btnPrint.setAutoDefault(false);
  // Enter activates Close, never Print: Print is kept from becoming the default when it has focus.
  m_btnClose.setDefault(true);
  for (CPageCtrl* button : {&m_btnFirst, &m_btnPrev, &m_btnNext, &m_btnLast}) {
    connect(button, &QPushButton::clicked, this, [this, button] { OnCommand(button->CommandId()); });
  }
  connect(&m_btnPrint, &QPushButton::clicked, this, [this] { OnCommand(IDC_DATAVIEW_PRINT); });
  connect(&m_btnClose, &QPushButton::clicked, this, [this] { OnCommand(IDC_DATAVIEW_CLOSE); });
}

CChartDataView::~CChartDataView() = default;

// The points are copied and each X and Y text is formatted once here, so layout and painting only
// read the stored strings. CalcLayout must run before UpdateButtons, which reads the page count
// the new layout sets. `container` is kept as a pointer that this window does not own.
void CChartDataView::SetChartData(const CChart& chart, int precision, CChartContainer& container) {
  m_chartId = chart.m_id;
  m_precision = precision;
  m_points = chart.m_points;
  m_xTexts.clear();
  m_yTexts.clear();
  m_xTexts.reserve(m_points.size());
  m_yTexts.reserve(m_points.size());
  for (const PointT<double>& p : m_points) {
    m_xTexts.push_back(qv::AsciiToUtf16(qv::FormatGeneral(p.x, precision)));
    m_yTexts.push_back(qv::AsciiToUtf16(qv::FormatGeneral(p.y, precision)));
  }
  m_title = MakeDataViewTitle(chart.GetName(), m_points.size(), std::time(nullptr));
  // Pages are counted from 0 inside the window; the title shows this value plus 1.
  m_currentPage = 0;
  m_owner = &container;
  m_selection.clear();
  CalcLayout();
  PlaceButtons();
  UpdateButtons();
  // A hidden window is not painted; it gets its first paint when it is shown.
  if (isVisible()) repaint();
}

// Measured with the bold face the cells are drawn in, at the size the painter's document units
// give it on this window.
void CChartDataView::CalcLayout() {
  const int dpi = logicalDpiX();
  // A dpi of 0 or less would give a division by zero, so the scale falls back to 1.
  m_scale = dpi > 0 ? static_cast<float>(kDocumentUnitsPerInch / dpi) : 1.0f;
  const QFontMetricsF title(ChartFont(m_titleFontSize * m_scale, m_fontFamily), this);
  const QFontMetricsF cell(ChartFont(m_cellFontSize * m_scale, m_fontFamily), this);
  // Each width is measured with a few extra digits appended as padding. With 1200 points, the
  // index column is measured on the text "120099".
  auto measure = [&](const std::u16string& text, const char16_t* room) {
    return static_cast<float>(cell.horizontalAdvance(platform::ToQString(text + room)));
  };
  DataViewMetrics metrics;
  metrics.titleLineHeight = static_cast<float>(title.lineSpacing());
  metrics.cellLineHeight = static_cast<float>(cell.lineSpacing());
  // No index has more digits than the point count, so the count's text gives the index column's
  // width.
  metrics.indexWidth = measure(qv::AsciiToUtf16(qv::FormatInt(static_cast<long long>(m_points.size()))), u"99");
  metrics.xWidth = measure(Longest(m_xTexts), u"999");
  metrics.yWidth = measure(Longest(m_yTexts), u"999");
  // The window size is given in document units. The point count is clamped to the largest int,
  // because the layout takes an int.
  m_layout = DataViewLayout(static_cast<float>(width()) * m_scale, static_cast<float>(height()) * m_scale, m_scale,
                            metrics, static_cast<int>(std::min<std::size_t>(m_points.size(), std::numeric_limits<int>::max())));
}

// A row of 576 pixels centred at the bottom: Print, the four arrows, Close.
void CChartDataView::PlaceButtons() {
  // The row is centred horizontally and sits 45 pixels above the bottom. Print spans 0–96, the
  // arrows start at 160, 224, 320 and 384, and Close spans 480–576. Prev and Next are 64 pixels
  // apart.
  const int x0 = width() / 2 - kButtonRowWidth / 2;
  const int top = height() - 45;
  m_btnPrint.setGeometry(x0, top, 96, 32);
  m_btnFirst.setGeometry(x0 + 160, top, 32, 32);
  m_btnPrev.setGeometry(x0 + 224, top, 32, 32);
  m_btnNext.setGeometry(x0 + 320, top, 32, 32);
  m_btnLast.setGeometry(x0 + 384, top, 32, 32);
  m_btnClose.setGeometry(x0 + 480, top, 96, 32);
}

void CChartDataView::UpdateButtons() {
  // Back moves are disabled on the first page and forward moves on the last; a single page
  // disables all four arrows.
  const bool back = m_currentPage != 0;
  const bool forward = m_currentPage != m_layout.m_pageCount - 1;
  m_btnFirst.setEnabled(back);
  m_btnPrev.setEnabled(back);
  m_btnNext.setEnabled(forward);
  m_btnLast.setEnabled(forward);
}

// The page is not clamped; OnCommand passes only 0, the last page, or the current page plus or
// minus 1 after checking the bounds.
void CChartDataView::GoToPage(int page) {
  m_currentPage = page;
  UpdateButtons();
  repaint();
}

// Each arrow first checks that it would change the page, so pressing an arrow at the boundary
// causes no repaint. Unknown ids are ignored.
void CChartDataView::OnCommand(int id) {
  const int last = m_layout.m_pageCount - 1;
  switch (id) {
    case IDC_DATAVIEW_FIRST:
      if (m_currentPage != 0) GoToPage(0);
      break;
    case IDC_DATAVIEW_PREV:
      if (m_currentPage != 0) GoToPage(m_currentPage - 1);
      break;
    case IDC_DATAVIEW_NEXT:
      if (m_currentPage != last) GoToPage(m_currentPage + 1);
      break;
    case IDC_DATAVIEW_LAST:
      if (m_currentPage != last) GoToPage(last);
      break;
    case IDC_DATAVIEW_PRINT:
      PrintChosenPages();
      break;
    case IDC_DATAVIEW_CLOSE:
      // This goes through closeEvent, so closing with the button also clears the marks.
      close();
      break;
    default:
      break;
  }
}

// Qt's backing store already keeps the page off screen until it is whole; the painter works in
// document units, so that fonts come out at their point size.
void CChartDataView::paintEvent(QPaintEvent*) {
  QPainter graphics(this);
  // The window colour is filled first, because the page below ends 2 pixels short of the right and
  // bottom edges.
  graphics.fillRect(rect(), palette().window());
  graphics.setRenderHint(QPainter::Antialiasing);
  graphics.setRenderHint(QPainter::TextAntialiasing);
  // From here on, one painter unit is one document unit: at m_scale 3.125, a window 800 pixels
  // wide gives a page 2493.75 units wide, which is 798 pixels on screen.
  graphics.scale(1.0 / m_scale, 1.0 / m_scale);
  const RectF page{0.0f, 0.0f, static_cast<float>(width()) * m_scale - 2 * m_scale,
                   static_cast<float>(height()) * m_scale - 2 * m_scale};
  graphics.fillRect(ToQRectF(page), ToQColor(m_backColor));
  DrawInsetRect(graphics, page, m_inkColor, m_scale);
  // No horizontal offset on screen; printing passes the frame's left edge instead.
  DrawTitle(graphics, m_currentPage + 1, 0.0f);
  const RectF& origin = m_layout.m_tableOrigin;
  DrawHeader(graphics, origin.x, origin.y);
  DrawCells(graphics, m_currentPage * static_cast<int>(m_layout.m_pointsPerPage), origin.x, origin.y);
  // Drawn last, so the selection colour's fill lies over the cell borders and texts of the marked
  // rows.
  DrawSelection(graphics);
}

// The page number at the left, the title at the right; where both do not fit, the title's end
// gives way rather than running over the page number.
void CChartDataView::DrawTitle(QPainter& graphics, int pageNumber, float xOffset) const {
  const QFont font = DocumentFont(graphics, m_titleFontSize, true);
  graphics.setFont(font);
  graphics.setPen(ToQColor(m_inkColor));
  const QRectF line = ToQRectF(Moved(m_layout.m_titleRect, xOffset, 0.0f));
  // For example "Page 2 of 5"; `pageNumber` is already 1-based here.
  const QString page = QString::fromLatin1("Page " + qv::FormatInt(pageNumber) + " of " + qv::FormatInt(m_layout.m_pageCount));
  graphics.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, page);
  const QFontMetricsF metrics = DocumentMetrics(graphics, font);
  // The title may use the line's width less the page label and two spaces. With a 2000-unit line
  // and a 300-unit label, the title is elided to about 1700 units; negative room is clamped to 0.
  const qreal room = line.width() - metrics.horizontalAdvance(page + QStringLiteral("  "));
  graphics.drawText(line, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip,
                    metrics.elidedText(platform::ToQString(m_title), Qt::ElideRight, std::max<qreal>(room, 0.0)));
}

namespace {

// The cell's outline, and its text right-aligned 6 pixels inside its right edge.
void DrawCell(QPainter& graphics, const RectF& cell, const QString& text, const QPen& pen, float scale) {
  graphics.setPen(pen);
  graphics.drawRect(ToQRectF(cell));
  // Header index cells pass no text and get only their outline.
  if (text.isEmpty()) return;
  // 6 * scale is 6 screen pixels expressed in document units.
  const QRectF box(cell.x, cell.y, cell.width - 6 * scale, cell.height);
  graphics.drawText(box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, text);
}

}  // namespace

void CChartDataView::DrawHeader(QPainter& graphics, float x, float y) const {
  graphics.setFont(DocumentFont(graphics, m_cellFontSize, true));
  graphics.setBrush(Qt::NoBrush);
  const QPen pen = MakePen(m_inkColor, m_scale, 0);
  // The width of the layout's table origin serves as the step between neighbouring column groups.
  const float pitch = m_layout.m_tableOrigin.width;
  for (unsigned i = 0; i < m_layout.m_columns; ++i) {
    const float left = x + pitch * static_cast<float>(i);
    DrawCell(graphics, Moved(m_layout.m_indexCell, left, y), {}, pen, m_scale);
    DrawCell(graphics, Moved(m_layout.m_xCell, left, y), QStringLiteral("X"), pen, m_scale);
    DrawCell(graphics, Moved(m_layout.m_yCell, left, y), QStringLiteral("Y"), pen, m_scale);
  }
}

int CChartDataView::DrawCells(QPainter& graphics, int firstIndex, float x, float y) const {
  graphics.setFont(DocumentFont(graphics, m_cellFontSize, true));
  graphics.setBrush(Qt::NoBrush);
  const QPen pen = MakePen(m_inkColor, m_scale, 0);
  const float pitch = m_layout.m_tableOrigin.width;
  const float rowHeight = m_layout.m_groupRect.height;
  // ColumnCounts is given the 0-based page that holds `firstIndex`: with 100 points per page,
  // index 200 gives page 2.
  const std::vector<unsigned> counts = m_layout.ColumnCounts(firstIndex / static_cast<int>(m_layout.m_pointsPerPage));
  int n = firstIndex;
  for (unsigned i = 0; i < m_layout.m_columns; ++i) {
    // The row loop also stops at the last point, so a short final page leaves its lower cells
    // undrawn.
    for (unsigned j = 0; j < counts[i] && n < static_cast<int>(m_points.size()); ++j, ++n) {
      const float left = x + pitch * static_cast<float>(i);
      // Row 0 of every column group holds the header, so data rows start one row height lower.
      const float top = y + rowHeight * static_cast<float>(j + 1);
      const auto index = static_cast<std::size_t>(n);
      DrawCell(graphics, Moved(m_layout.m_indexCell, left, top),
               QStringLiteral(" %1 ").arg(QString::fromLatin1(qv::FormatInt(n))), pen, m_scale);
      DrawCell(graphics, Moved(m_layout.m_xCell, left, top), platform::ToQString(m_xTexts[index]), pen, m_scale);
      DrawCell(graphics, Moved(m_layout.m_yCell, left, top), platform::ToQString(m_yTexts[index]), pen, m_scale);
    }
  }
  // Returns the index after the last cell drawn.
  return n;
}

void CChartDataView::DrawSelection(QPainter& graphics) const {
  for (const auto& [index, point] : m_selection) {
    // Marks whose rows the layout does not place on the current page are skipped.
    if (const std::optional<RectF> row = m_layout.RowRect(index, m_currentPage)) {
      graphics.fillRect(ToQRectF(*row), ToQColor(m_selColor));
    }
  }
}

std::optional<DataViewHit> CChartDataView::HitTestCell(int x, int y) const {
  // Window pixels are converted into the document units the layout was computed in.
  return m_layout.HitTest(static_cast<float>(x) * m_scale, static_cast<float>(y) * m_scale, m_currentPage);
}

void CChartDataView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton) {
    if (const std::optional<DataViewHit> hit = HitTestCell(at.x(), at.y())) ToggleMark(*hit);
  } else if (event->button() == Qt::RightButton) {
    AskToClearMarks();
  }
  QDialog::mousePressEvent(event);
}

void CChartDataView::ToggleMark(const DataViewHit& hit) {
  // The point is read before the map changes. erase returning 0 means the index was not marked, so
  // this click adds a mark; otherwise it removes one.
  const PointT<double> point = m_points[static_cast<std::size_t>(hit.index)];
  const bool add = m_selection.erase(hit.index) == 0;
  if (add) m_selection.emplace(hit.index, point);
  if (m_owner != nullptr) m_owner->MarkDataPoint(m_chartId, hit.index, add, point.x, point.y);
  // The hit row is in document units; it is converted back to pixels so that only that row's area
  // is repainted.
  const RectF row{hit.row.x / m_scale, hit.row.y / m_scale, hit.row.width / m_scale, hit.row.height / m_scale};
  const RectI pixels = RectFToPixels(row);
  repaint(QRect(pixels.left, pixels.top, pixels.Width(), pixels.Height()));
}

void CChartDataView::AskToClearMarks() {
  // With no marks, the question is never asked.
  if (m_selection.empty()) return;
  if (platform::MessageBox(u"Are you going to deselect all selected cells?(YES/NO", {}, platform::PromptIcon::Question,
                           platform::PromptButtons::YesNo) != platform::PromptAnswer::Yes) {
    return;
  }
  m_selection.clear();
  if (m_owner != nullptr) m_owner->ClearDataViewPoints(false);
  repaint();
}

// Every way of closing the window takes the marks off the curve with it.
void CChartDataView::closeEvent(QCloseEvent* event) {
  m_selection.clear();
  if (m_owner != nullptr) m_owner->ClearDataViewPoints(true);
  event->accept();
}

// Escape and other rejections go through close(), so closeEvent runs and clears the marks on the
// curve; a plain QDialog::reject would only hide the window.
void CChartDataView::reject() { close(); }

void CChartDataView::PrintChosenPages() {
  QPrinter printer(QPrinter::HighResolution);
  // The dialog is offered every page, 1 to the page count, as both its bounds and its preset
  // range.
  platform::PrintPages pages{1, m_layout.m_pageCount, 1, m_layout.m_pageCount};
  const platform::NoPrinterOffer pdfInstead{u"No printer is available.\nSave the chart data as a PDF file instead?", {},
                                            u"Save chart data as PDF", u"Chart Data.pdf"};
  // Returns false when the user cancels the dialog.
  if (!platform::ChoosePrintTarget(printer, pages, pdfInstead)) return;
  // The chosen range is clamped to the existing pages: 3 to 9 of 5 pages prints 3 to 5, and an
  // empty range prints nothing.
  const int from = std::max(pages.fromPage, 1);
  const int to = std::min(pages.toPage, m_layout.m_pageCount);
  if (from <= to && !PrintPages(printer, from, to)) TellPrintFailed(printer);
}

bool CChartDataView::PrintPages(QPrinter& printer, int fromPage, int toPage) {
  printer.setDocName(QString());
  QPainter graphics;
  // Returns false if the printer cannot be started, for example when it cannot be opened.
  if (!graphics.begin(&printer)) return false;
  // One painter unit is one document unit, whatever the printer's resolution.
  const double k = printer.resolution() / kDocumentUnitsPerInch;
  graphics.scale(k, k);
  graphics.setRenderHint(QPainter::Antialiasing);
  graphics.setRenderHint(QPainter::TextAntialiasing);
  const QRectF paint = printer.pageLayout().paintRectPixels(printer.resolution());
  // The printable area is converted from printer dots into document units.
  const RectF page{0.0f, 0.0f, static_cast<float>(paint.width() / k), static_cast<float>(paint.height() / k)};
  for (int p = fromPage; p <= toPage; ++p) {
    // A new page is started before every page except the first; failing to start one ends the job
    // early.
    if (p != fromPage && !printer.newPage()) return false;
    PrintPage(graphics, page, p);
  }
  // The result of end() is returned, so a failure while finishing the job also counts as failed.
  return graphics.end();
}

// The window's grid centred in a frame that leaves a binding margin on the left; no marks.
void CChartDataView::PrintPage(QPainter& graphics, const RectF& page, int pageNumber) const {
  // The left margin of 150 units is half an inch. As on screen, 2 * m_scale is left at the right
  // and bottom.
  const RectF frame{page.x + 150.0f, page.y, page.width - 2 * m_scale - 150.0f, page.height - 2 * m_scale};
  const float pitch = m_layout.m_tableOrigin.width;
  const float rowHeight = m_layout.m_groupRect.height;
  // Column groups are placed one pitch apart, so the last group adds only its own width. The
  // height includes one extra row for the header.
  const float tableWidth = static_cast<float>(m_layout.m_columns - 1) * pitch + m_layout.m_groupRect.width;
  const float tableHeight = static_cast<float>(m_layout.m_rows + 1) * rowHeight;
  const float x = (frame.width - tableWidth) / 2 + frame.x;
  const float y = (frame.height - tableHeight) / 2 + frame.y;
  DrawInsetRect(graphics, frame, m_inkColor, m_scale);
  // The title is shifted by the margin so that it starts inside the frame.
  DrawTitle(graphics, pageNumber, frame.x);
  DrawHeader(graphics, x, y);
  // Printed page numbers are 1-based, while DrawCells expects the first point's index.
  DrawCells(graphics, (pageNumber - 1) * static_cast<int>(m_layout.m_pointsPerPage), x, y);
}

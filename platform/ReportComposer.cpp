// Laying out a project's pages: table lines measured and placed down the table, split at text
// lines where one is taller than a whole table; page objects placed once the page count is known.
#include "platform/ReportComposer.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include "base/Utf16.h"
#include "platform/ReportPainter.h"
#include "platform/ReportPictureFile.h"

namespace platform {
namespace {

// Sizes are in the project's length units, the same units as cell widths and object rectangles.
constexpr double kCellPadding = 1.0;  // left and right of a cell's text or picture
constexpr double kLinePadding = 0.2;  // above and below a line's content
constexpr double kRuleWidth = 0.2;
// Slack for floating-point comparisons, so that a line ending exactly at the table's bottom is not
// pushed to the next page by rounding.
constexpr double kTolerance = 1e-6;

// The largest size of `width` × `height` that fits into `room` keeping its aspect.
std::pair<double, double> Fit(double width, double height, double roomWidth, double roomHeight) {
  // A zero or negative size gives 0 × 0 instead of dividing by zero. For example, 200 × 100 into
  // 50 × 50 gives a scale of min(0.25, 0.5) = 0.25, so the result is 50 × 25.
  if (width <= 0.0 || height <= 0.0) return {0.0, 0.0};
  const double scale = std::min(roomWidth / width, roomHeight / height);
  return {width * scale, height * scale};
}

// The x position of something `width` wide placed in `room` from `left`; for example, Center with
// left 10, room 40 and width 20 gives 20.
double AlignedLeft(ReportAlign align, double left, double room, double width) {
  switch (align) {
    case ReportAlign::Left: return left;
    case ReportAlign::Center: return left + (room - width) / 2.0;
    case ReportAlign::Right: return left + room - width;
  }
  // Reached only by an enum value outside the listed cases.
  return left;
}

// First matches page 1 only, and Following matches pages 2 and on.
bool IsOnPage(ReportLayerPages pages, int number) {
  switch (pages) {
    case ReportLayerPages::All: return true;
    case ReportLayerPages::First: return number == 1;
    case ReportLayerPages::Following: return number > 1;
  }
  return true;
}

}  // namespace

ReportComposer::ReportComposer(ReportProject project) : m_project(std::move(project)) {}

// Each page starts with its cursor at the table's top, or 0 without a table. m_pageHasLines is
// false, so the first line on a page gets no space above and is placed even when it is taller than
// the table.
void ReportComposer::NewPage() {
  m_pages.emplace_back();
  const ReportObject* table = m_project.Table();
  m_cursor = table != nullptr ? table->rect.top : 0.0;
  m_pageHasLines = false;
}

// Returns true when the record is fully placed, or when there is nothing to place into. It returns
// false when the page is full; m_pending then keeps the line and text line reached, and the next
// call, after NewPage, resumes there.
bool ReportComposer::PlaceRecord(const ReportEntries& variables, const ReportEntries& fields) {
  const ReportObject* table = m_project.Table();
  if (table == nullptr || m_pages.empty()) return true;
  // The record is prepared only when none is pending, so on a resumed call the variables and
  // fields passed in are not read again.
  if (!m_pending) m_pending = Pending{PrepareRecord(variables, fields)};
  Pending& pending = *m_pending;
  const double bottom = table->rect.Bottom();
  while (pending.line < pending.lines.size()) {
    const Line& line = pending.lines[pending.line];
    // Space above is added only between lines on the same page, and never before a continued part
    // of a line.
    const double above = m_pageHasLines && pending.textLine == 0 ? line.spaceAbove : 0.0;
    const std::size_t count = TextLineCount(line);
    const double rest = PartHeight(line, pending.textLine, count > pending.textLine ? count - pending.textLine : 0);
    // On a page that already has lines, the whole rest of the line must fit, or it moves to the
    // next page. On an empty page it is placed anyway, and PlaceSlice splits it.
    if (m_pageHasLines && m_cursor + above + rest > bottom + kTolerance) return false;
    m_cursor += above;
    // For example, with 10 text lines of height 5 and 30 units of room, 6 lines need 30.4, so 5
    // lines (25.4) are placed. This returns 5, which is less than 10, so the page is full.
    pending.textLine = PlaceSlice(line, pending.textLine, bottom - m_cursor);
    m_pageHasLines = true;
    if (pending.textLine < count) return false;
    ++pending.line;
    pending.textLine = 0;
  }
  m_pending.reset();
  return true;
}

std::vector<ReportComposer::Line> ReportComposer::PrepareRecord(const ReportEntries& variables, const ReportEntries& fields) const {
  // The page count is 0 here, since it is not known until Finish; table lines that are hidden by
  // shownWhen are dropped.
  const ReportContext context{variables, &fields, CurrentPage(), 0};
  std::vector<Line> lines;
  for (const ReportTableLine& line : m_project.Table()->lines) {
    if (IsShown(line.shownWhen, context)) lines.push_back(PrepareLine(line, context));
  }
  return lines;
}

ReportComposer::Line ReportComposer::PrepareLine(const ReportTableLine& line, const ReportContext& context) const {
  // Cells go left to right from the table's left edge.
  Line prepared{line.spaceAbove, line.minHeight, line.ruleBelow, m_project.Table()->rect.left, 0.0, {}};
  double left = prepared.left;
  for (const ReportCell& cell : line.cells) {
    Cell out;
    out.left = left;
    out.width = cell.width;
    out.style = cell.style;
    left += cell.width;
    // A hidden cell still advances `left`, so the later columns keep their place; it keeps no
    // fill, text or picture.
    if (!IsShown(cell.shownWhen, context)) {
      prepared.cells.push_back(std::move(out));
      continue;
    }
    out.fill = cell.fill;
    // The width inside the padding, never negative.
    const double inner = std::max(0.0, cell.width - 2.0 * kCellPadding);
    if (cell.kind == ReportCell::Kind::Text) {
      out.lines = WrapReportText(EvaluateText(cell.content, context), cell.style, m_project.fontFamily, inner);
      out.lineHeight = ReportLineHeight(cell.style, m_project.fontFamily);
    } else if (cell.kind == ReportCell::Kind::Picture) {
      out.picture = EvaluatePicture(cell.content.front(), context);
      if (out.picture && !out.picture->IsNull()) {
        const double width = out.picture->width;
        const double height = out.picture->height;
        // With a set picture height, the picture fits inner × pictureHeight. Otherwise it fills
        // the inner width, keeping its aspect: a 100 × 50 picture with an inner width of 40
        // becomes 40 × 20.
        std::tie(out.pictureWidth, out.pictureHeight) =
            cell.pictureHeight > 0.0 ? Fit(width, height, inner, cell.pictureHeight) : std::pair{inner, inner * height / width};
      } else {
        // A null bitmap counts as no picture.
        out.picture = nullptr;
      }
    }
    prepared.cells.push_back(std::move(out));
  }
  // The end of the last cell, which gives the rule its width.
  prepared.right = left;
  return prepared;
}

// The most wrapped lines of any cell; pictures add none, so a line of only pictures counts 0 and
// is placed in a single slice.
std::size_t ReportComposer::TextLineCount(const Line& line) {
  std::size_t count = 0;
  for (const Cell& cell : line.cells) count = std::max(count, cell.lines.size());
  return count;
}

// The height of text lines [textLine, textLine + count): each cell gives those of its own lines in
// range times its line height. Pictures count only in the first slice. For example, 3 lines of
// height 4 beside a 10-high picture give 12 + 0.4 = 12.4, unless minHeight is larger.
double ReportComposer::PartHeight(const Line& line, std::size_t textLine, std::size_t count) {
  double content = 0.0;
  for (const Cell& cell : line.cells) {
    const std::size_t end = std::min(cell.lines.size(), textLine + count);
    if (end > textLine) content = std::max(content, static_cast<double>(end - textLine) * cell.lineHeight);
    if (textLine == 0 && cell.picture) content = std::max(content, cell.pictureHeight);
  }
  return std::max(line.minHeight, content + 2.0 * kLinePadding);
}

// Places the next slice of the line at m_cursor within `room` and returns the index just past the
// text lines it placed.
std::size_t ReportComposer::PlaceSlice(const Line& line, std::size_t textLine, double room) {
  const std::size_t total = TextLineCount(line);
  std::size_t count = total > textLine ? total - textLine : 0;
  // As many text lines as fit, and at least one, so that every page takes part of the line.
  while (count > 1 && PartHeight(line, textLine, count) > room + kTolerance) --count;
  const bool withPictures = textLine == 0;
  const double pictureRoom = std::max(0.0, room - 2.0 * kLinePadding);
  double height = PartHeight(line, textLine, count);
  double pictureScale = 1.0;
  // Even the slice that was kept is too tall, so pictures shrink to the room inside the padding,
  // and the slice takes all the room. For example, room 30 with a 50-high picture gives a scale of
  // 29.6 / 50 = 0.592.
  if (withPictures && height > room + kTolerance) {
    // A picture taller than the whole table shrinks to fit it.
    for (const Cell& cell : line.cells) {
      if (cell.picture && cell.pictureHeight > pictureRoom) pictureScale = std::min(pictureScale, pictureRoom / cell.pictureHeight);
    }
    height = std::max(room, 2.0 * kLinePadding);
  }
  ReportPage& page = m_pages.back();
  const double top = m_cursor;
  for (const Cell& cell : line.cells) {
    // A fill covers the cell for the slice's full height.
    if (cell.fill) page.fills.push_back({{cell.left, top, cell.width, height}, *cell.fill});
    const std::size_t end = std::min(cell.lines.size(), textLine + count);
    if (end > textLine) {
      const double textHeight = static_cast<double>(end - textLine) * cell.lineHeight;
      // The cell's text is centred vertically in the slice.
      double y = top + (height - textHeight) / 2.0;
      for (std::size_t i = textLine; i < end; ++i, y += cell.lineHeight) {
        page.texts.push_back({{cell.left + kCellPadding, y, std::max(0.0, cell.width - 2.0 * kCellPadding), cell.lineHeight}, cell.lines[i], cell.style});
      }
    }
    if (withPictures && cell.picture) {
      const double width = cell.pictureWidth * pictureScale;
      const double pictureHeight = cell.pictureHeight * pictureScale;
      // Pictures are aligned across the cell by its style and centred vertically.
      const double left = AlignedLeft(cell.style.align, cell.left + kCellPadding, std::max(0.0, cell.width - 2.0 * kCellPadding), width);
      page.pictures.push_back({{left, top + (height - pictureHeight) / 2.0, width, pictureHeight}, cell.picture});
    }
  }
  // The rule lies inside the bottom of the slice and spans the line's full width.
  if (line.rule) page.fills.push_back({{line.left, top + height - kRuleWidth, line.right - line.left, kRuleWidth}, *line.rule});
  m_cursor = top + height;
  return textLine + count;
}

// Works on a copy of the pages, so the composer is left unchanged. Page objects are placed only
// now, because they need each page's number and the total count.
ReportDocument ReportComposer::Finish(const ReportEntries& variables) const {
  ReportDocument document{m_project.description, m_project.fontFamily, m_project.pageWidth, m_project.pageHeight,
                          m_project.landscape, m_pages};
  const int count = static_cast<int>(document.pages.size());
  // Shared by all pages, so each file path is loaded once per Finish.
  PictureFiles files;
  for (int number = 1; number <= count; ++number) PlacePageObjects(document.pages[number - 1], number, count, variables, files);
  return document;
}

void ReportComposer::PlacePageObjects(ReportPage& page, int number, int count, const ReportEntries& variables,
                                      PictureFiles& files) const {
  // There are no fields here: page objects see only variables, the page number and the count.
  const ReportContext context{variables, nullptr, number, count};
  for (const ReportObject& object : m_project.objects) {
    // The table is skipped because records fill it. Objects are also skipped when their layer is
    // not on this page or their condition hides them.
    if (object.kind == ReportObject::Kind::Table || !IsOnPage(m_project.layers[object.layer].pages, number) ||
        !IsShown(object.shownWhen, context)) {
      continue;
    }
    const ReportRect& rect = object.rect;
    if (object.kind == ReportObject::Kind::Text) {
      const std::vector<std::u16string> lines = WrapReportText(EvaluateText(object.content, context), object.style, m_project.fontFamily, rect.width);
      const double lineHeight = ReportLineHeight(object.style, m_project.fontFamily);
      // The lines that fit the object's height, and always the first.
      const std::size_t fitting = std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(rect.height / lineHeight + kTolerance)));
      for (std::size_t i = 0; i < std::min(lines.size(), fitting); ++i) {
        page.texts.push_back({{rect.left, rect.top + static_cast<double>(i) * lineHeight, rect.width, lineHeight}, lines[i], object.style});
      }
      continue;
    }
    std::shared_ptr<const Bitmap> picture;
    if (object.kind == ReportObject::Kind::Picture) {
      // A Picture object takes its bitmap from its first content entry; any other kind reads its
      // evaluated text as a file path.
      picture = EvaluatePicture(object.content.front(), context);
    } else {
      const std::u16string path = EvaluateText(object.content, context);
      auto found = files.find(path);
      // The result of the load is cached under the path, whatever it is.
      if (found == files.end()) found = files.emplace(path, LoadReportPictureFile(qv::PathFromUtf16(path))).first;
      picture = found->second;
    }
    if (!picture || picture->IsNull()) continue;
    // Fitted into the object's rectangle, aligned across it by the style and centred vertically.
    const auto [width, height] = Fit(picture->width, picture->height, rect.width, rect.height);
    page.pictures.push_back({{AlignedLeft(object.style.align, rect.left, rect.width, width), rect.top + (rect.height - height) / 2.0, width, height}, picture});
  }
}

}  // namespace platform

// Lays a project's pages out while a job prints: the records' table lines go down the table page
// by page, and when printing ends every page gets the project's page objects (logos, page
// number "n/N", print date), which need the final page count.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "platform/ReportDocument.h"
#include "platform/ReportEvaluation.h"
#include "platform/ReportProject.h"

namespace platform {

class ReportComposer {
 public:
  explicit ReportComposer(ReportProject project);

  // Starts the next page; the first call starts page 1.
  void NewPage();
  int CurrentPage() const { return static_cast<int>(m_pages.size()); }

  // Places the record's table lines on the current page, continuing a record that an earlier
  // call left unfinished. False when the page is full and lines remain for the next page. A
  // line taller than a whole table is split on an empty page, so every call on a new page
  // places something and a record always ends.
  bool PlaceRecord(const ReportEntries& variables, const ReportEntries& fields);
  bool HasUnfinishedRecord() const { return m_pending.has_value(); }

  // The pages with their page objects.
  ReportDocument Finish(const ReportEntries& variables) const;

 private:
  struct Cell {
    double left = 0.0;
    double width = 0.0;
    ReportTextStyle style;
    std::optional<std::uint32_t> fill;
    std::vector<std::u16string> lines;  // text cells: at least one
    double lineHeight = 0.0;
    std::shared_ptr<const Bitmap> picture;
    double pictureWidth = 0.0;
    double pictureHeight = 0.0;
  };
  struct Line {
    double spaceAbove = 0.0;
    double minHeight = 0.0;
    std::optional<std::uint32_t> rule;
    double left = 0.0;
    double right = 0.0;
    std::vector<Cell> cells;
  };
  struct Pending {
    std::vector<Line> lines;
    std::size_t line = 0;      // the first line not yet placed
    std::size_t textLine = 0;  // of that line, the first text line not yet placed
  };

  std::vector<Line> PrepareRecord(const ReportEntries& variables, const ReportEntries& fields) const;
  Line PrepareLine(const ReportTableLine& line, const ReportContext& context) const;
  // Places text lines [textLine, ...) of `line` at the cursor in at most `room` millimetres;
  // returns the first text line left over, or the line's text line count when it is done.
  std::size_t PlaceSlice(const Line& line, std::size_t textLine, double room);
  static std::size_t TextLineCount(const Line& line);
  static double PartHeight(const Line& line, std::size_t textLine, std::size_t count);
  using PictureFiles = std::map<std::u16string, std::shared_ptr<const Bitmap>>;
  void PlacePageObjects(ReportPage& page, int number, int count, const ReportEntries& variables, PictureFiles& files) const;

  ReportProject m_project;
  std::vector<ReportPage> m_pages;
  double m_cursor = 0.0;           // where the next table line starts on the current page
  bool m_pageHasLines = false;
  std::optional<Pending> m_pending;
};

}  // namespace platform

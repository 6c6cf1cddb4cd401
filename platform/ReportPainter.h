// Inside the platform layer only: the one routine that paints a laid-out report onto any Qt paint
// device, and the text measurement that the layout takes from the same fonts.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ReportDocument.h"

class QPainter;
class QPagedPaintDevice;

namespace platform {

// The lines `text` takes in a column `width` millimetres wide: broken at its line breaks and,
// within a paragraph, at word boundaries (or anywhere in a word longer than the column).
std::vector<std::u16string> WrapReportText(std::u16string_view text, const ReportTextStyle& style,
                                           std::u16string_view fontFamily, double width);
// The height in millimetres of one line of text in this style.
double ReportLineHeight(const ReportTextStyle& style, std::u16string_view fontFamily);

class ReportPainter {
 public:
  explicit ReportPainter(const ReportDocument& document);
  ~ReportPainter();
  ReportPainter(const ReportPainter&) = delete;
  ReportPainter& operator=(const ReportPainter&) = delete;

  // Paints page `index` with the page's top left corner at the painter's origin.
  void Paint(QPainter& painter, std::size_t index, double devicePixelsPerMillimetre);
  // Gives a printer or PDF writer the document's page size, without margins.
  void ApplyPageLayout(QPagedPaintDevice& device) const;
  // Paints the pages `first` to `last` (0-based, inclusive) onto a printer or PDF writer, one
  // device page each, after applying the page layout. False when painting could not start.
  bool PaintPages(QPagedPaintDevice& device, std::size_t first, std::size_t last);

 private:
  struct Pictures;
  const ReportDocument& m_document;
  std::unique_ptr<Pictures> m_pictures;
};

}  // namespace platform

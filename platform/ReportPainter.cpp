// Painting a laid-out report with QPainter, and measuring its texts with the same fonts. Both
// work in hundredths of a millimetre with unhinted fonts, so a text measures the same on the
// preview, a printer, a PDF and an image.
#include "platform/ReportPainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <map>

#include "platform/GuiSession.h"
#include "platform/QtText.h"

namespace platform {
namespace {

// Fonts and coordinates are in hundredths of a millimetre, so a whole-number pixel size is
// fine-grained: 10 pt is 10 × 25.4 / 72 × 100 ≈ 352.8, rounded to 353.
constexpr double kUnitsPerMillimetre = 100.0;
constexpr double kMillimetresPerPoint = 25.4 / 72.0;

// The GUI application is ensured before a QFont is made. The pixel size is kept at least 1, so a
// zero or tiny point size still yields a usable font.
QFont ReportFont(std::u16string_view family, const ReportTextStyle& style) {
  detail::EnsureGuiApplication();
  QFont font(ToQString(family));
  font.setPixelSize(std::max(1, qRound(style.sizePoints * kMillimetresPerPoint * kUnitsPerMillimetre)));
  font.setBold(style.bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  // No ligatures: Carlito joins "tt", "ft" and "ti" into glyphs that a PDF reader cannot turn
  // back into letters, so "Stuttgart" could not be found or copied.
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

QRectF ToUnits(const ReportRect& rect) {
  return QRectF(rect.left * kUnitsPerMillimetre, rect.top * kUnitsPerMillimetre, rect.width * kUnitsPerMillimetre,
                rect.height * kUnitsPerMillimetre);
}

// Any value not listed falls back to left alignment.
Qt::Alignment ToQt(ReportAlign align) {
  switch (align) {
    case ReportAlign::Left: return Qt::AlignLeft;
    case ReportAlign::Center: return Qt::AlignHCenter;
    case ReportAlign::Right: return Qt::AlignRight;
  }
  return Qt::AlignLeft;
}

// An empty paragraph still adds one empty line, so blank lines between line breaks keep their
// height. Each wrapped line drops the whitespace where it broke. `width` is already in units.
void WrapParagraph(const QString& paragraph, const QFont& font, qreal width, std::vector<std::u16string>& lines) {
  if (paragraph.isEmpty()) {
    lines.emplace_back();
    return;
  }
  QTextLayout layout(paragraph, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    QString part = paragraph.mid(line.textStart(), line.textLength());
    while (!part.isEmpty() && part.back().isSpace()) part.chop(1);
    lines.push_back(part.toStdU16String());
  }
  layout.endLayout();
}

}  // namespace

// Splits at '\n' and drops a '\r' before it. Because the loop runs while start <= size, empty text
// gives one empty line. "a\n\n" gives "a", "", "", and the trailing empty lines are then trimmed
// to "a", keeping at least one line. Widths below one unit are raised to one.
std::vector<std::u16string> WrapReportText(std::u16string_view text, const ReportTextStyle& style,
                                           std::u16string_view fontFamily, double width) {
  const QFont font = ReportFont(fontFamily, style);
  const qreal lineWidth = std::max(1.0, width * kUnitsPerMillimetre);
  std::vector<std::u16string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(u'\n', start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view paragraph = text.substr(start, end - start);
    if (!paragraph.empty() && paragraph.back() == u'\r') paragraph.remove_suffix(1);
    WrapParagraph(ToQString(paragraph), font, lineWidth, lines);
    start = end + 1;
  }
  while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
  return lines;
}

// Metrics are in units, so dividing by 100 gives millimetres.
double ReportLineHeight(const ReportTextStyle& style, std::u16string_view fontFamily) {
  // Ascent and descent without the font's line gap, as text lines stand in a table.
  return QFontMetricsF(ReportFont(fontFamily, style)).height() / kUnitsPerMillimetre;
}

// The document's bitmaps as images, converted once per painter.
struct ReportPainter::Pictures {
  // Keyed by the bitmap's address, so a picture shared across many pages is converted once. The
  // document's shared pointers keep those addresses alive while the painter exists.
  std::map<const Bitmap*, QImage> images;

  const QImage& Of(const Bitmap& bitmap) {
    auto found = images.find(&bitmap);
    if (found == images.end()) {
      // bytesPerLine / 4 is the row stride in 32-bit pixels, which CopyToRows needs because rows
      // may be padded.
      QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
      detail::CopyToRows(bitmap, reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4);
      found = images.emplace(&bitmap, std::move(image)).first;
    }
    return found->second;
  }
};

// Keeps a reference to `document`, which must outlive the painter.
ReportPainter::ReportPainter(const ReportDocument& document) : m_document(document), m_pictures(std::make_unique<Pictures>()) {}

ReportPainter::~ReportPainter() = default;

// An index past the last page paints nothing. save/restore returns the painter to its caller's
// state. The scale maps units to device pixels: at 600 dpi, 23.62 px/mm gives a factor of 0.2362.
void ReportPainter::Paint(QPainter& painter, std::size_t index, double devicePixelsPerMillimetre) {
  if (index >= m_document.pages.size()) return;
  const ReportPage& page = m_document.pages[index];
  painter.save();
  // Lossless: a PDF would otherwise store the pictures as JPEG, blurring the icons and tinting white.
  painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing |
                         QPainter::LosslessImageRendering);
  painter.scale(devicePixelsPerMillimetre / kUnitsPerMillimetre, devicePixelsPerMillimetre / kUnitsPerMillimetre);
  // Colours are 0xRRGGBB with a zero alpha byte, so opaque alpha is added; without it the fill
  // would be transparent.
  for (const ReportFill& fill : page.fills) painter.fillRect(ToUnits(fill.rect), QColor::fromRgb(0xFF000000u | fill.colour));
  for (const ReportPicture& picture : page.pictures) {
    // Null or empty bitmaps are skipped, leaving their place blank.
    if (picture.bitmap && !picture.bitmap->IsNull()) painter.drawImage(ToUnits(picture.rect), m_pictures->Of(*picture.bitmap));
  }
  painter.setPen(Qt::black);
  for (const ReportTextRun& run : page.texts) {
    painter.setFont(ReportFont(m_document.fontFamily, run.style));
    // TextDontClip lets a run wider than its rectangle still show in full, instead of being cut.
    painter.drawText(ToUnits(run.rect), static_cast<int>(ToQt(run.style.align) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                     ToQString(run.text));
  }
  painter.restore();
}

// The page size is passed in portrait form and the orientation is set separately, so 297 × 210
// with landscape becomes 210 × 297 turned to landscape. Full-page mode without margins puts the
// origin at the paper's corner.
void ReportPainter::ApplyPageLayout(QPagedPaintDevice& device) const {
  const QSizeF portrait(std::min(m_document.pageWidth, m_document.pageHeight), std::max(m_document.pageWidth, m_document.pageHeight));
  QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter),
                     m_document.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
  layout.setMode(QPageLayout::FullPageMode);
  device.setPageLayout(layout);
}

// Refuses an empty or reversed range, and any range with `last` past the end, which also covers a
// document without pages. The layout is applied before painting begins. newPage comes only between
// pages, and the result of end() reports whether painting finished.
bool ReportPainter::PaintPages(QPagedPaintDevice& device, std::size_t first, std::size_t last) {
  if (first > last || last >= m_document.pages.size()) return false;
  ApplyPageLayout(device);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  const double pixelsPerMillimetre = device.logicalDpiX() / 25.4;
  for (std::size_t index = first; index <= last; ++index) {
    if (index > first) device.newPage();
    Paint(painter, index, pixelsPerMillimetre);
  }
  return painter.end();
}

}  // namespace platform

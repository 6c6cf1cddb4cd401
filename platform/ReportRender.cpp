// PDF and image output of a laid-out report.
#include "platform/ReportRender.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>
#include <span>

#include "base/AtomicFile.h"
#include "platform/GuiSession.h"
#include "platform/QtText.h"
#include "platform/ReportPainter.h"

namespace platform {
namespace {

constexpr int kMaxDotsPerInch = 1200;

}  // namespace

bool WriteReportPdf(const ReportDocument& document, const std::filesystem::path& file) {
  // An empty document writes no file and reports failure.
  if (document.pages.empty()) return false;
  detail::EnsureGuiApplication();
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    // The PDF is built in memory and completed when the writer leaves this scope, before the
    // buffer is read; a failed paint returns before any file is written.
    QPdfWriter writer(&buffer);
    writer.setTitle(ToQString(document.title));
    writer.setCreator(QStringLiteral("Quorvantrix"));
    if (!ReportPainter(document).PaintPages(writer, 0, document.pages.size() - 1)) return false;
  }
  const QByteArray& bytes = buffer.data();
  return qv::SaveFileAtomic(file, std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())));
}

Bitmap RenderReportPage(const ReportDocument& document, std::size_t index, int dotsPerInch) {
  // Out-of-range index or resolution yields an empty Bitmap.
  if (index >= document.pages.size() || dotsPerInch <= 0 || dotsPerInch > kMaxDotsPerInch) return {};
  detail::EnsureGuiApplication();
  // 25.4 mm per inch: 300 dpi gives about 11.81 pixels per millimetre, so 210 mm rounds to 2480
  // pixels.
  const double pixelsPerMillimetre = dotsPerInch / 25.4;
  QImage image(static_cast<int>(std::lround(document.pageWidth * pixelsPerMillimetre)),
               static_cast<int>(std::lround(document.pageHeight * pixelsPerMillimetre)), QImage::Format_RGB32);
  // A null image means it could not be allocated.
  if (image.isNull()) return {};
  const int dotsPerMetre = static_cast<int>(std::lround(dotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMetre);
  image.setDotsPerMeterY(dotsPerMetre);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    ReportPainter(document).Paint(painter, index, pixelsPerMillimetre);
  }
  // The row stride is converted from bytes to 32-bit pixels.
  return detail::CopyFromRows(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(), image.height(),
                              image.bytesPerLine() / 4);
}

}  // namespace platform

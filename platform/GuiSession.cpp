// The offscreen Qt GUI application for processes that draw text without a window of their own,
// and the copies between Bitmap and QImage.
#include "platform/GuiSession.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>

namespace platform::detail {
namespace {

constexpr int kDotsPerMeter = 3780;  // 96 dpi

std::size_t PixelIndex(const Bitmap& bitmap, int x, int y) {
  return static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width) + static_cast<std::size_t>(x);
}

}  // namespace

void EnsureGuiApplication() {
  if (QCoreApplication::instance() == nullptr) {
    static int argc = 3;
    static char name[] = "quorvantrix";
    static char option[] = "-platform";
    static char offscreen[] = "offscreen";
    static char* argv[] = {name, option, offscreen, nullptr};
    // Owned by the process: Qt's font caches must outlast every caller, so it is never destroyed.
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    static_cast<void>(application);
  }
  static const bool substituted = [] {
    // The recorder's glyphs are drawn in Calibri; Carlito has the same metrics.
    QFont::insertSubstitution(QStringLiteral("Calibri"), QStringLiteral("Carlito"));
    return true;
  }();
  static_cast<void>(substituted);
}

QImage ToImage(const Bitmap& bitmap) {
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.width; ++x) line[x] = 0xFF000000u | bitmap.pixels[PixelIndex(bitmap, x, y)];
  }
  return image;
}

Bitmap FromImage(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  Bitmap bitmap(image.width(), image.height(), 0);
  for (int y = 0; y < bitmap.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < bitmap.width; ++x) bitmap.pixels[PixelIndex(bitmap, x, y)] = line[x] & 0x00FFFFFFu;
  }
  return bitmap;
}

}  // namespace platform::detail

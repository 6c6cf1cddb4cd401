// The offscreen Qt GUI application for processes that draw text without a window of their own,
// and the pixel copies between Bitmap and image rows.
#include "platform/GuiSession.h"

#include <QFont>
#include <QGuiApplication>

namespace platform::detail {
namespace {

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

void CopyToRows(const Bitmap& bitmap, std::uint32_t* rows, std::ptrdiff_t wordsPerRow) {
  for (int y = 0; y < bitmap.height; ++y) {
    std::uint32_t* line = rows + y * wordsPerRow;
    for (int x = 0; x < bitmap.width; ++x) line[x] = 0xFF000000u | bitmap.pixels[PixelIndex(bitmap, x, y)];
  }
}

Bitmap CopyFromRows(const std::uint32_t* rows, int width, int height, std::ptrdiff_t wordsPerRow) {
  Bitmap bitmap(width, height, 0);
  for (int y = 0; y < bitmap.height; ++y) {
    const std::uint32_t* line = rows + y * wordsPerRow;
    for (int x = 0; x < bitmap.width; ++x) bitmap.pixels[PixelIndex(bitmap, x, y)] = line[x] & 0x00FFFFFFu;
  }
  return bitmap;
}

}  // namespace platform::detail

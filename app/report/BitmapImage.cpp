// Pixel copies row by row: QImage's RGB32 words are 0xFFRRGGBB.
#include "app/report/BitmapImage.h"

#include <algorithm>

namespace {

// The alpha byte of an RGB32 word: cleared going into a bitmap, set coming back.
constexpr QRgb kOpaque = 0xFF000000u;

}  // namespace

// Any format is first converted to RGB32, so each scan line holds width QRgb words; the bitmap's
// pixels are row-major, with row y starting at y × width.
platform::Bitmap BitmapFromImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  platform::Bitmap bitmap(rgb.width(), rgb.height(), 0);
  for (int y = 0; y < bitmap.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    std::transform(line, line + bitmap.width, bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width,
                   [](QRgb pixel) { return pixel & ~kOpaque; });
  }
  return bitmap;
}

// Each pixel's top byte is set whatever the bitmap holds there, so the image is opaque: 0x00123456
// becomes 0xFF123456.
QImage ImageFromBitmap(const platform::Bitmap& bitmap) {
  QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
  for (int y = 0; y < bitmap.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    const auto row = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(y) * bitmap.width;
    std::transform(row, row + bitmap.width, line, [](std::uint32_t pixel) { return pixel | kOpaque; });
  }
  return image;
}

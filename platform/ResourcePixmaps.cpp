// Qt pictures of the program's resources: the bitmap's pixels with the transparent colour
// turned into alpha, and the icon's sizes from ":/icons/<id>-<size>.png".
#include "platform/ResourcePixmaps.h"

#include <QDir>
#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

#include "base/Numbers.h"
#include "platform/BuiltPictures.h"
#include "platform/GuiSession.h"
#include "platform/Resources.h"

namespace platform {
namespace {

// Like MaskedBitmap but left as a QImage, so that MaskedImageList can cut it into pieces before
// each piece becomes a pixmap. A missing resource gives a null image.
QImage MaskedImage(int id, QColor transparent) {
  const std::optional<Bitmap> bitmap = Resources::LoadBitmap(id);
  if (!bitmap) return {};
  return MaskedBitmapImage(*bitmap, transparent);
}

}  // namespace

// A flood fill. Key-coloured pixels on the border seed a stack, and each pixel popped pushes its
// four key-coloured neighbours; `background` marks each pixel once, so no pixel is pushed twice.
// MaskedBitmapImage then clears every key-coloured pixel, and those the fill never reached are
// painted back as opaque. Example: a white tick inside a dark ring on a white square stays white,
// because the ring cuts it off from the border.
QPixmap BackgroundMaskedBitmap(int id, QColor transparent) {
  const std::optional<Bitmap> bitmap = Resources::LoadBitmap(id);
  if (!bitmap || bitmap->IsNull()) return {};
  // Only the 24 colour bits take part in the comparison with At().
  const std::uint32_t key = transparent.rgb() & 0x00FFFFFFu;
  // Row-major offset computed in size_t, so y times width cannot overflow int on a large bitmap.
  const auto index = [&](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap->width) + static_cast<std::size_t>(x); };
  // The background: pixels of the colour reached from the border through their four neighbours.
  std::vector<char> background(bitmap->pixels.size(), 0);
  std::vector<QPoint> pending;
  const auto reach = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height || bitmap->At(x, y) != key || background[index(x, y)]) return;
    background[index(x, y)] = 1;
    pending.emplace_back(x, y);
  };
  // For a bitmap one row high, rows 0 and height-1 are the same row; the `background` check makes
  // the second reach return at once.
  for (int x = 0; x < bitmap->width; ++x) {
    reach(x, 0);
    reach(x, bitmap->height - 1);
  }
  for (int y = 0; y < bitmap->height; ++y) {
    reach(0, y);
    reach(bitmap->width - 1, y);
  }
  // An explicit stack rather than recursion, so a large background cannot exhaust the call stack.
  while (!pending.empty()) {
    const QPoint p = pending.back();
    pending.pop_back();
    reach(p.x() - 1, p.y());
    reach(p.x() + 1, p.y());
    reach(p.x(), p.y() - 1);
    reach(p.x(), p.y() + 1);
  }
  QImage image = MaskedBitmapImage(*bitmap, transparent);
  for (int y = 0; y < bitmap->height; ++y) {
    for (int x = 0; x < bitmap->width; ++x) {
      if (bitmap->At(x, y) == key && !background[index(x, y)]) image.setPixel(x, y, 0xFF000000u | key);
    }
  }
  return QPixmap::fromImage(image);
}

QPixmap MaskedBitmap(int id, QColor transparent) { return QPixmap::fromImage(MaskedImage(id, transparent)); }

QList<QPixmap> MaskedImageList(int id, int imageWidth, QColor transparent) {
  QList<QPixmap> images;
  const QImage strip = MaskedImage(id, transparent);
  // A zero or negative width returns an empty list instead of looping without end. Example: a
  // 100-pixel strip cut at 30 gives images at 0, 30 and 60, and the last 10 pixels are dropped.
  if (imageWidth <= 0) return images;
  for (int left = 0; left + imageWidth <= strip.width(); left += imageWidth) {
    images.append(QPixmap::fromImage(strip.copy(left, 0, imageWidth, strip.height())));
  }
  return images;
}

QImage MaskedBitmapImage(const Bitmap& bitmap, QColor transparent) {
  if (bitmap.IsNull()) return {};
  const std::uint32_t key = transparent.rgb() & 0x00FFFFFFu;
  QImage image(bitmap.width, bitmap.height, QImage::Format_ARGB32);
  // If the image cannot be allocated, the function returns a null image instead of writing scan
  // lines.
  if (image.isNull()) return {};
  for (int y = 0; y < bitmap.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.width; ++x) {
      const std::uint32_t pixel = bitmap.At(x, y);
      // An exact colour match becomes 0, fully transparent. Every other pixel gets alpha 0xFF.
      line[x] = pixel == key ? 0u : 0xFF000000u | pixel;
    }
  }
  return image;
}

Bitmap ImageBitmap(const QImage& image) {
  if (image.isNull()) return {};
  // bytesPerLine / 4 is the row stride in 32-bit pixels, and it may be larger than the width, so
  // it is passed separately.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  return detail::CopyFromRows(reinterpret_cast<const std::uint32_t*>(rgb.constBits()), rgb.width(), rgb.height(),
                              rgb.bytesPerLine() / 4);
}

QIcon ProgramIcon(int id) {
  detail::RegisterBuiltPictures();
  const QDir folder(QStringLiteral(":/icons"));
  // Example: id 7 matches files such as "7-16.png" and "7-32.png", and each matching file adds one
  // size to the icon.
  const QString pattern = QString::fromStdString(qv::FormatInt(id)) + QStringLiteral("-*.png");
  QIcon icon;
  // When no file matches, the icon stays null.
  for (const QString& name : folder.entryList({pattern}, QDir::Files)) icon.addFile(folder.filePath(name));
  return icon;
}

}  // namespace platform

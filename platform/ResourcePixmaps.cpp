// Qt pictures of the program's resources: the bitmap's pixels with the transparent colour
// turned into alpha, and the icon's sizes from ":/icons/<id>-<size>.png".
#include "platform/ResourcePixmaps.h"

#include <QDir>
#include <QImage>
#include <QString>

#include "base/Numbers.h"
#include "platform/BuiltPictures.h"
#include "platform/Resources.h"

namespace platform {
namespace {

QImage MaskedImage(int id, QColor transparent) {
  const std::optional<Bitmap> bitmap = Resources::LoadBitmap(id);
  if (!bitmap) return {};
  return MaskedBitmapImage(*bitmap, transparent);
}

}  // namespace

QPixmap MaskedBitmap(int id, QColor transparent) { return QPixmap::fromImage(MaskedImage(id, transparent)); }

QList<QPixmap> MaskedImageList(int id, int imageWidth, QColor transparent) {
  QList<QPixmap> images;
  const QImage strip = MaskedImage(id, transparent);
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
  if (image.isNull()) return {};
  for (int y = 0; y < bitmap.height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < bitmap.width; ++x) {
      const std::uint32_t pixel = bitmap.At(x, y);
      line[x] = pixel == key ? 0u : 0xFF000000u | pixel;
    }
  }
  return image;
}

QIcon ProgramIcon(int id) {
  detail::RegisterBuiltPictures();
  const QDir folder(QStringLiteral(":/icons"));
  const QString pattern = QString::fromStdString(qv::FormatInt(id)) + QStringLiteral("-*.png");
  QIcon icon;
  for (const QString& name : folder.entryList({pattern}, QDir::Files)) icon.addFile(folder.filePath(name));
  return icon;
}

}  // namespace platform

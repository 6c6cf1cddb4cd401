// Bitmap resources from the Qt resource system, one file per id: ":/bitmaps/<id>.<format>".
#include "platform/Resources.h"

#include <QDir>
#include <QImage>
#include <QString>

#include "base/Numbers.h"
#include "platform/GuiSession.h"

namespace platform {

std::optional<Bitmap> Resources::LoadBitmap(int id) {
  const QDir folder(QStringLiteral(":/bitmaps"));
  const QString pattern = QString::fromStdString(qv::FormatInt(id)) + QStringLiteral(".*");
  const QStringList matches = folder.entryList({pattern}, QDir::Files);
  if (matches.size() != 1) return std::nullopt;
  const QImage image(folder.filePath(matches.front()));
  if (image.isNull()) return std::nullopt;
  return detail::FromImage(image);
}

}  // namespace platform

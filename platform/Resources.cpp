// Bitmap resources from the Qt resource system, one file per id: ":/bitmaps/<id>.<format>",
// committed under res/bitmaps or drawn at build time.
#include "platform/Resources.h"

#include <QDir>
#include <QImage>
#include <QString>
#include <map>

#include "base/Numbers.h"
#include "platform/BuiltPictures.h"
#include "platform/GuiSession.h"

namespace platform {

namespace {

std::optional<Bitmap> ReadBitmap(int id) {
  detail::RegisterBuiltPictures();
  const QDir folder(QStringLiteral(":/bitmaps"));
  const QString pattern = QString::fromStdString(qv::FormatInt(id)) + QStringLiteral(".*");
  const QStringList matches = folder.entryList({pattern}, QDir::Files);
  if (matches.size() != 1) return std::nullopt;
  const QImage image = QImage(folder.filePath(matches.front())).convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  return detail::CopyFromRows(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.width(), image.height(),
                              image.bytesPerLine() / 4);
}

}  // namespace

std::optional<Bitmap> Resources::LoadBitmap(int id) {
  // Resources never change while the program runs, and the display images ask for the same
  // two bitmaps over a thousand times at start-up.
  static std::map<int, std::optional<Bitmap>> cache;
  auto found = cache.find(id);
  if (found == cache.end()) found = cache.emplace(id, ReadBitmap(id)).first;
  return found->second;
}

}  // namespace platform

// The program's resources from the Qt resource system: bitmaps as ":/bitmaps/<id>.<format>",
// committed under res/bitmaps or drawn at build time, and data resources as ":/<type>/<id>".
#include "platform/Resources.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <climits>
#include <map>

#include "base/AtomicFile.h"
#include "base/Numbers.h"
#include "platform/BuiltPictures.h"
#include "platform/GuiSession.h"
#include "platform/Trace.h"

namespace platform {

namespace {

ResourceSource* g_source = nullptr;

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

std::optional<std::vector<std::uint8_t>> ReadData(int id, std::string_view type) {
  QFile file(QStringLiteral(":/") + QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())) +
             QStringLiteral("/") + QString::fromStdString(qv::FormatInt(id)));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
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

std::optional<std::vector<std::uint8_t>> Resources::LoadData(int id, std::string_view type) {
  return g_source != nullptr ? g_source->Data(id, type) : ReadData(id, type);
}

ResourceSource* InstallResourceSource(ResourceSource* source) {
  ResourceSource* previous = g_source;
  g_source = source;
  return previous;
}

int SaveResourceToFile(int id, std::string_view type, const std::filesystem::path& path) {
  const std::optional<std::vector<std::uint8_t>> bytes = Resources::LoadData(id, type);
  if (!bytes || bytes->size() > static_cast<std::size_t>(INT_MAX)) return 0;
  QV_TRACE("dwSize=" + qv::FormatInt(static_cast<long long>(bytes->size())) + "\n");
  if (!qv::SaveFileAtomic(path, *bytes)) return 0;
  return static_cast<int>(bytes->size());
}

}  // namespace platform

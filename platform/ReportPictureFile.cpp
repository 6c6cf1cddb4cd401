// Picture files through QImageReader, refused above 8000 pixels a side before they are decoded.
#include "platform/ReportPictureFile.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

#include "base/Utf16.h"
#include "platform/GuiSession.h"
#include "platform/QtText.h"

namespace platform {
namespace {

// The same limit applies to width and height.
constexpr int kMaxPictureSide = 8000;

}  // namespace

// size() reads only the header, so an oversized or unreadable file is refused before decoding. The
// picture is drawn onto white, so transparent parts look as they would on white paper.
std::shared_ptr<const Bitmap> LoadReportPictureFile(const std::filesystem::path& path) {
  if (path.empty()) return nullptr;
  detail::EnsureGuiApplication();
  QImageReader reader(PathToQString(path));
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > kMaxPictureSide || size.height() > kMaxPictureSide) return nullptr;
  const QImage image = reader.read();
  if (image.isNull()) return nullptr;
  QImage onWhite(image.size(), QImage::Format_RGB32);
  onWhite.fill(Qt::white);
  QPainter(&onWhite).drawImage(0, 0, image);
  return std::make_shared<const Bitmap>(detail::CopyFromRows(reinterpret_cast<const std::uint32_t*>(onWhite.constBits()),
                                                             onWhite.width(), onWhite.height(), onWhite.bytesPerLine() / 4));
}

// Decodes the whole file just to answer, so it costs as much as loading it.
bool CanReadReportPictureFile(const std::filesystem::path& path) { return LoadReportPictureFile(path) != nullptr; }

}  // namespace platform

// Qt strings from the program's UTF-16 texts and file names, without byte-order mark handling.
#include "platform/QtText.h"

#include "base/Utf16.h"

namespace platform {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

QString PathToQString(const std::filesystem::path& path) { return ToQString(qv::PathToUtf16(path)); }

std::filesystem::path PathFromQString(const QString& path) {
  return qv::PathFromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<std::size_t>(path.size())));
}

}  // namespace platform

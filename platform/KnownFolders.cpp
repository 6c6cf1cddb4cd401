// The XDG folders through QStandardPaths, the program's folder through /proc.
#include "platform/KnownFolders.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <system_error>

#include "platform/QtText.h"

namespace platform {
namespace {

// QStandardPaths takes a relative XDG_DATA_HOME or XDG_CONFIG_HOME as it is, which would put the
// program's data wherever it was started; the XDG convention ignores such a value and takes the
// default under the home folder.
std::optional<std::filesystem::path> XdgHome(QStandardPaths::StandardLocation location, QLatin1StringView defaultUnderHome) {
  QString folder = QStandardPaths::writableLocation(location);
  if (!QDir::isAbsolutePath(folder)) folder = QDir::homePath() + u'/' + defaultUnderHome;
  if (!QDir::isAbsolutePath(folder)) return std::nullopt;
  return PathFromQString(folder);
}

std::optional<std::filesystem::path> DataHome() {
  const std::optional<std::filesystem::path> path = XdgHome(QStandardPaths::GenericDataLocation, QLatin1StringView(".local/share"));
  if (!path) return std::nullopt;
  std::error_code error;
  std::filesystem::create_directories(*path, error);
  if (error || !std::filesystem::is_directory(*path, error)) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::filesystem::path> CommonAppDataFolder() { return DataHome(); }

std::optional<std::filesystem::path> UserAppDataFolder() { return DataHome(); }

std::optional<std::filesystem::path> UserConfigFolder() {
  return XdgHome(QStandardPaths::GenericConfigLocation, QLatin1StringView(".config"));
}

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return {};
  return program.parent_path();
}

}  // namespace platform

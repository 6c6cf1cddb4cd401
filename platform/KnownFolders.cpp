// The application data folders through QStandardPaths, the program's folder through /proc.
#include "platform/KnownFolders.h"

#include <QStandardPaths>
#include <QString>
#include <system_error>

namespace platform {
namespace {

std::optional<std::filesystem::path> DataHome() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (folder.isEmpty()) return std::nullopt;
  const std::filesystem::path path = folder.toStdU16String();
  std::error_code error;
  std::filesystem::create_directories(path, error);
  if (error || !std::filesystem::is_directory(path, error)) return std::nullopt;
  return path;
}

}  // namespace

std::optional<std::filesystem::path> CommonAppDataFolder() { return DataHome(); }

std::optional<std::filesystem::path> UserAppDataFolder() { return DataHome(); }

std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return {};
  return program.parent_path();
}

}  // namespace platform

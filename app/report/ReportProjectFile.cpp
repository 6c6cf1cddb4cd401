// A QTemporaryFile: an unforeseeable name, created with O_EXCL, removed by its destructor.
#include "app/report/ReportProjectFile.h"

#include <QDir>

#include "platform/QtText.h"
#include "platform/Resources.h"
#include "platform/KnownFolders.h"

namespace {

// These are the id and the type of the embedded project data that is written into the file.
constexpr int kReportProject = 322;
constexpr char kReportType[] = "REPORT";

QString ProjectFolder() {
  const std::optional<std::filesystem::path> folder = platform::UserAppDataFolder();
  // When there is no user data folder, the project goes to the system's temporary folder.
  return folder ? platform::PathToQString(*folder) : QDir::tempPath();
}

}  // namespace

// QTemporaryFile replaces the XXXXXX part of the name, and the ".lst" suffix stays.
ReportProjectFile::ReportProjectFile() : m_file(QDir(ProjectFolder()).filePath(QStringLiteral("quorvantrix-XXXXXX.lst"))) {
  // When open fails, nothing is written, and Path returns an empty path.
  if (!m_file.open()) return;
  const auto project = platform::Resources::LoadData(kReportProject, kReportType);
  // A missing resource leaves an empty file behind, and Path still names that file.
  if (project) m_file.write(reinterpret_cast<const char*>(project->data()), static_cast<qint64>(project->size()));
  m_file.flush();
}

std::filesystem::path ReportProjectFile::Path() const {
  // The path is empty only when the file was never opened.
  if (!m_file.isOpen()) return {};
  return platform::PathFromQString(m_file.fileName());
}

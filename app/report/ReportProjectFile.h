// The report project's file for one job: the program's report project written to a new file
// under a name of its own in the user's data folder (the system's temporary folder when there
// is none), created exclusively, and removed when the object goes, whatever the job did.
#pragma once

#include <QTemporaryFile>
#include <filesystem>

class ReportProjectFile {
 public:
  ReportProjectFile();
  ReportProjectFile(const ReportProjectFile&) = delete;
  ReportProjectFile& operator=(const ReportProjectFile&) = delete;

  // The file; its content is the project unless it could not be written, and the runtime then
  // refuses it. Empty when no file could be created at all.
  std::filesystem::path Path() const;

 private:
  QTemporaryFile m_file;
};

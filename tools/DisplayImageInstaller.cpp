// Copying the built display images into a data root.
#include "tools/DisplayImageInstaller.h"

#include <system_error>

#include "base/FolderPaths.h"

std::filesystem::path BuiltDisplayImageFolder() { return QV_DISPLAY_IMAGE_FOLDER; }

bool InstallDisplayImages(const std::filesystem::path& dataRoot, const std::filesystem::path& source) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    // The build's folder holds the same language folders as a data root's working folder.
    const std::filesystem::path target = qv::LanguageImageFolder(language, dataRoot);
    std::error_code error;
    std::filesystem::create_directories(target, error);
    std::filesystem::directory_iterator files(source / target.filename(), error);
    if (error) return false;
    for (const auto& file : files) {
      if (!file.is_regular_file(error)) continue;
      std::filesystem::copy_file(file.path(), target / file.path().filename(), std::filesystem::copy_options::overwrite_existing, error);
      if (error) return false;
    }
  }
  return true;
}

// Copying the built display images into a data root.
#include "tools/DisplayImageInstaller.h"

#include <system_error>

#include "base/FolderPaths.h"

std::filesystem::path BuiltDisplayImageRoot() { return QV_DISPLAY_IMAGE_ROOT; }

bool InstallDisplayImages(const std::filesystem::path& dataRoot, const std::filesystem::path& sourceRoot) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    const std::filesystem::path target = qv::LanguageImageFolder(language, dataRoot);
    std::error_code error;
    std::filesystem::create_directories(target, error);
    std::filesystem::directory_iterator files(qv::LanguageImageFolder(language, sourceRoot), error);
    for (const std::filesystem::directory_iterator end; !error && files != end; files.increment(error)) {
      std::error_code statusError;
      if (!files->is_regular_file(statusError)) continue;
      std::filesystem::copy_file(files->path(), target / files->path().filename(),
                                 std::filesystem::copy_options::overwrite_existing, error);
    }
    if (error) return false;
  }
  return true;
}

// Copying the built display images into a data root.
#include "tools/DisplayImageInstaller.h"

#include <system_error>
#include <vector>

#include "base/AtomicFile.h"
#include "base/FolderPaths.h"
#include "tools/CreatedFolders.h"

namespace {

// The regular files of `folder`; nothing when it cannot be listed.
std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& folder) {
  // A listing error at any point, even part way through, clears the result, so a partial list is
  // never returned. An entry whose status cannot be read is left out without stopping the listing.
  std::vector<std::filesystem::path> files;
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  for (const std::filesystem::directory_iterator end; !error && entries != end; entries.increment(error)) {
    std::error_code statusError;
    if (entries->is_regular_file(statusError)) files.push_back(entries->path());
  }
  if (error) files.clear();
  return files;
}

}  // namespace

std::filesystem::path BuiltDisplayImageRoot() { return QV_DISPLAY_IMAGE_ROOT; }

// Every language folder must hold at least one regular file; subfolders do not count. The first
// folder that is empty or cannot be listed is the one the failure names.
ToolResult FindDisplayImages(const std::filesystem::path& sourceRoot) {
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    const std::filesystem::path folder = qv::LanguageImageFolder(language, sourceRoot);
    if (FilesIn(folder).empty()) {
      return {"no display images to install in " + folder.string() +
              ": the build draws them (target qv_display_images)"};
    }
  }
  return {};
}

ToolResult InstallDisplayImages(const std::filesystem::path& dataRoot, const std::filesystem::path& sourceRoot) {
  // This check runs before any folder is made, so a source with nothing to install leaves the data
  // root untouched.
  if (ToolResult found = FindDisplayImages(sourceRoot); !found) return found;
  CreatedFolders made;
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    const std::filesystem::path target = qv::LanguageImageFolder(language, dataRoot);
    if (const std::error_code error = made.Make(target)) {
      return {"cannot create " + target.string() + ": " + error.message()};
    }
    for (const std::filesystem::path& file : FilesIn(qv::LanguageImageFolder(language, sourceRoot))) {
      if (!qv::CopyFileAtomic(file, target / file.filename())) {
        return {"cannot copy " + file.string() + " to " + (target / file.filename()).string()};
      }
    }
  }
  // Only at this point are the made folders kept. An earlier return lets the destructor remove
  // them, but folders that already existed stay, along with any files already copied into them.
  made.Keep();
  return {};
}

// A folder's new files gathered beside it and put in its place in one step, so that the folder
// holds either all of its old files or all of the new ones, never a mix.
#pragma once

#include <filesystem>

namespace qv {

class StagedFolder {
 public:
  // Makes a new, empty folder beside `target`; Ready() is false when none could be made.
  explicit StagedFolder(std::filesystem::path target);
  // Removes the staged files unless they were committed.
  ~StagedFolder();
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  bool Ready() const { return !m_staging.empty(); }
  // Where the new files go.
  const std::filesystem::path& Path() const { return m_staging; }
  // The staged files take the place of the target's files; the target's sub-folders stay. False,
  // with the target as it was, when the folders could not be exchanged.
  bool Commit();

 private:
  std::filesystem::path m_target;
  std::filesystem::path m_staging;  // empty once committed, or when none could be made
};

}  // namespace qv

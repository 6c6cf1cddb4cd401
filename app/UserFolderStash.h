// Keeps the files of the local user-definition folder aside while the recorder's settings are
// read into it, so that a read the recorder does not answer loses none of them.
#pragma once

#include <filesystem>
#include <vector>

#include "base/FolderPaths.h"

namespace qv {

class UserFolderStash {
 public:
  explicit UserFolderStash(std::filesystem::path folder = UserDefinitionFolder());
  // Restores the kept files unless they were given up.
  ~UserFolderStash();
  UserFolderStash(const UserFolderStash&) = delete;
  UserFolderStash& operator=(const UserFolderStash&) = delete;

  // Moves every file of the folder into a new folder beside it (sub-folders stay), leaving the
  // folder empty for a fresh copy. False, and everything back in place, when the folder cannot
  // be listed or a file cannot be moved.
  bool Stash();
  // Empties the folder of what came since and moves the kept files back, once. The kept files
  // that could not go back, where they are kept now: the stash stays while it holds any.
  std::vector<std::filesystem::path> Restore();
  // Gives up the kept files.
  void Discard();

 private:
  std::vector<std::filesystem::path> MoveBack();

  std::filesystem::path m_folder;
  std::filesystem::path m_stash;  // empty: nothing kept
};

}  // namespace qv

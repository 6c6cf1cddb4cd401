// The folders a tool makes for its output, removed again with everything in them unless the
// tool keeps them, so that a failed run leaves no folder behind that it made.
#pragma once

#include <filesystem>
#include <system_error>
#include <vector>

class CreatedFolders {
 public:
  CreatedFolders() = default;
  ~CreatedFolders();  // removes the folders made unless Keep() was called
  CreatedFolders(const CreatedFolders&) = delete;
  CreatedFolders& operator=(const CreatedFolders&) = delete;

  // Makes `folder` with its missing parents and remembers the outermost one it made; the
  // system's error when it could not.
  std::error_code Make(const std::filesystem::path& folder);
  void Keep() { m_made.clear(); }

 private:
  std::vector<std::filesystem::path> m_made;
};

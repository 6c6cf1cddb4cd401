// Files of the user-definition folder moved aside and back by renaming, within the data root.
#include "app/UserFolderStash.h"

#include <string>
#include <system_error>
#include <vector>

#include "base/FileSystem.h"
#include "base/Numbers.h"

namespace qv {

namespace {

// The entries of `folder` that are not folders; nothing when it cannot be listed.
std::optional<std::vector<std::filesystem::path>> FilesOf(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::vector<std::filesystem::path> files;
  for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (error) return std::nullopt;
    std::error_code typeError;
    if (!it->is_directory(typeError)) files.push_back(it->path());
  }
  return files;
}

// A new, empty folder beside `folder` that no earlier stash holds.
std::filesystem::path MakeStashFolder(const std::filesystem::path& folder) {
  std::error_code error;
  for (int number = 0; number < 1000; ++number) {
    std::filesystem::path candidate = folder;
    candidate += ".kept" + FormatInt(number);
    if (std::filesystem::create_directory(candidate, error)) return candidate;
  }
  return {};
}

}  // namespace

UserFolderStash::UserFolderStash(std::filesystem::path folder) : m_folder(std::move(folder)) {}

UserFolderStash::~UserFolderStash() {
  if (!m_stash.empty()) Restore();
}

bool UserFolderStash::Stash() {
  const auto files = FilesOf(m_folder);
  if (!files) return false;
  m_stash = MakeStashFolder(m_folder);
  if (m_stash.empty()) return false;
  for (const std::filesystem::path& file : *files) {
    if (!MoveFileNoOverwrite(file, m_stash / file.filename())) {
      // Nothing came since: the files moved go back, and the folder is not emptied again.
      MoveBack();
      m_stash.clear();
      return false;
    }
  }
  return true;
}

// Once restored, the stash is let go: files that could not go back stay in it, where the
// caller names them, and a later restore must not empty the folder of those that did.
std::vector<std::filesystem::path> UserFolderStash::Restore() {
  if (m_stash.empty()) return {};
  RemoveFilesIn(m_folder);
  std::vector<std::filesystem::path> left = MoveBack();
  m_stash.clear();
  return left;
}

void UserFolderStash::Discard() {
  std::error_code error;
  if (!m_stash.empty()) std::filesystem::remove_all(m_stash, error);
  m_stash.clear();
}

// Every kept file goes back; the stash folder is removed once it is empty.
std::vector<std::filesystem::path> UserFolderStash::MoveBack() {
  const auto files = FilesOf(m_stash);
  if (!files) return {m_stash};
  std::vector<std::filesystem::path> left;
  for (const std::filesystem::path& file : *files)
    if (!MoveFileNoOverwrite(file, m_folder / file.filename())) left.push_back(file);
  std::error_code error;
  if (left.empty()) std::filesystem::remove(m_stash, error);
  return left;
}

}  // namespace qv

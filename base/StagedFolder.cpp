// Staging a folder's files beside it and exchanging the folders by renaming.
#include "base/StagedFolder.h"

#include <string>
#include <system_error>
#include <vector>

#include "base/Numbers.h"

namespace qv {
namespace {

constexpr int kNameTries = 1000;

// A name beside `target` that nothing holds: "<target><tag><n>".
std::filesystem::path FreeNameBeside(const std::filesystem::path& target, const std::string& tag) {
  std::error_code error;
  for (int number = 0; number < kNameTries; ++number) {
    std::filesystem::path candidate = target;
    candidate += tag + FormatInt(number);
    if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, error))) return candidate;
  }
  return {};
}

// The sub-folders of `from` go into `to`; false when one could not.
bool MoveSubFolders(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  std::vector<std::filesystem::path> folders;
  for (std::filesystem::directory_iterator it(from, error), end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    if (it->symlink_status(statusError).type() == std::filesystem::file_type::directory) folders.push_back(it->path());
  }
  if (error) return false;
  bool moved = true;
  for (const std::filesystem::path& folder : folders) {
    std::filesystem::rename(folder, to / folder.filename(), error);
    moved = moved && !error;
  }
  return moved;
}

}  // namespace

StagedFolder::StagedFolder(std::filesystem::path target) : m_target(std::move(target)) {
  std::error_code error;
  for (int attempt = 0; attempt < kNameTries && m_staging.empty(); ++attempt) {
    const std::filesystem::path candidate = FreeNameBeside(m_target, ".new");
    if (candidate.empty()) return;
    // Made only when the name is still free, so that no planted folder is taken for ours.
    if (std::filesystem::create_directory(candidate, error)) m_staging = candidate;
  }
}

StagedFolder::~StagedFolder() {
  std::error_code error;
  if (!m_staging.empty()) std::filesystem::remove_all(m_staging, error);
}

bool StagedFolder::Commit() {
  if (m_staging.empty()) return false;
  std::error_code error;
  const bool hadTarget = std::filesystem::exists(std::filesystem::symlink_status(m_target, error));
  const std::filesystem::path old = hadTarget ? FreeNameBeside(m_target, ".old") : std::filesystem::path();
  if (hadTarget) {
    if (old.empty()) return false;
    std::filesystem::rename(m_target, old, error);
    if (error) return false;
  }
  std::filesystem::rename(m_staging, m_target, error);
  if (error) {
    if (hadTarget) std::filesystem::rename(old, m_target, error);
    return false;
  }
  m_staging.clear();
  // The old files go; a sub-folder that could not follow keeps the old folder, and so its files.
  if (hadTarget && MoveSubFolders(old, m_target)) std::filesystem::remove_all(old, error);
  return true;
}

}  // namespace qv

// Making a tool's output folders, and taking them away again after a failure.
#include "tools/CreatedFolders.h"

namespace {

// A link counts as there, dangling or not: it is never ours to remove.
bool IsThere(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

CreatedFolders::~CreatedFolders() {
  for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
    std::error_code error;
    std::filesystem::remove_all(*it, error);
  }
}

std::error_code CreatedFolders::Make(const std::filesystem::path& folder) {
  std::filesystem::path outermost;
  for (std::filesystem::path p = folder; !p.empty() && !IsThere(p); p = p.parent_path()) {
    outermost = p;
    if (p == p.parent_path()) break;
  }
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Remembered even when the creation failed part way, so that the parents it made go too.
  if (!outermost.empty() && IsThere(outermost)) m_made.push_back(outermost);
  return error;
}

// Per-test temporary folders.
#include "tests/support/TempFolder.h"

#include <cstdlib>
#include <string>

namespace qvtest {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "qvtest-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the folder; when it fails, m_path stays empty
  // and the destructor removes nothing.
  if (mkdtemp(pattern.data()) != nullptr) m_path = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
}

}  // namespace qvtest

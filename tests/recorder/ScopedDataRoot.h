// Points g_DataRoot at a fresh temporary folder for one test and restores it afterwards.
#pragma once

#include <filesystem>

#include "base/FolderPaths.h"
#include "tests/support/TempFolder.h"

namespace qvtest {

class ScopedDataRoot {
 public:
  ScopedDataRoot() : m_previous(g_DataRoot) { g_DataRoot = m_folder.Path(); }
  ~ScopedDataRoot() { g_DataRoot = m_previous; }
  ScopedDataRoot(const ScopedDataRoot&) = delete;
  ScopedDataRoot& operator=(const ScopedDataRoot&) = delete;

  const std::filesystem::path& Path() const { return m_folder.Path(); }
  std::filesystem::path LanguageFolder(int language) const;

 private:
  TempFolder m_folder;
  std::filesystem::path m_previous;
};

}  // namespace qvtest

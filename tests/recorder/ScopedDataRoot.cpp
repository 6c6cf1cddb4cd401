// The per-test data root.
#include "tests/recorder/ScopedDataRoot.h"

namespace qvtest {

std::filesystem::path ScopedDataRoot::LanguageFolder(int language) const {
  const std::filesystem::path folder = qv::LanguageImageFolder(language, Path());
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace qvtest

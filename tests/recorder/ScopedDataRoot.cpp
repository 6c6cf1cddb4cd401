// The per-test data root.
#include "tests/recorder/ScopedDataRoot.h"

#include "base/Numbers.h"

namespace qvtest {

std::filesystem::path ScopedDataRoot::LanguageFolder(int language) const {
  const std::filesystem::path folder = Path() / "Segami" / qv::FormatPadded(language, 3);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace qvtest

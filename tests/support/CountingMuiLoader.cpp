// The counting language container loader of a test.
#include "tests/support/CountingMuiLoader.h"

namespace qvtest {

// Installs itself and keeps the loader it displaced; the destructor puts that one back, so nested
// instances must end in reverse order.
CountingMuiLoader::CountingMuiLoader() : m_previous(platform::InstallMuiLoader(this)) {}

CountingMuiLoader::~CountingMuiLoader() { platform::InstallMuiLoader(m_previous); }

platform::MuiModule* CountingMuiLoader::Load(const std::filesystem::path& mainFile, std::uint32_t languageConvention,
                                             std::u16string_view language) {
  ++m_loads;
  // Loads go straight to the system loader, not to the displaced one.
  return platform::SystemMuiLoader().Load(mainFile, languageConvention, language);
}

bool CountingMuiLoader::Free(platform::MuiModule* module) {
  ++m_frees;
  // The real free always runs first, so the module is released even when a failure is forced. The
  // forced error is then set as the last error for the caller to read.
  const bool freed = platform::SystemMuiLoader().Free(module);
  if (m_freeError == 0) return freed;
  platform::SetLastError(m_freeError);
  return false;
}

}  // namespace qvtest

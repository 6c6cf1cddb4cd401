// The language container loader of a test: installed for its lifetime, it passes every call on
// to the system loader and counts them, and fails the frees when the test asks (the container is
// unmapped all the same).
#pragma once

#include <cstdint>

#include "platform/MuiLoader.h"

namespace qvtest {

class CountingMuiLoader : public platform::MuiLoader {
 public:
  CountingMuiLoader();
  ~CountingMuiLoader() override;
  CountingMuiLoader(const CountingMuiLoader&) = delete;
  CountingMuiLoader& operator=(const CountingMuiLoader&) = delete;

  platform::MuiModule* Load(const std::filesystem::path& mainFile, std::uint32_t languageConvention,
                            std::u16string_view language) override;
  bool Free(platform::MuiModule* module) override;

  // From now on every free fails with last error `error`.
  void FailFrees(std::uint32_t error) { m_freeError = error; }
  int Loads() const { return m_loads; }
  int Frees() const { return m_frees; }

 private:
  platform::MuiLoader* m_previous;
  std::uint32_t m_freeError = 0;
  int m_loads = 0;
  int m_frees = 0;
};

}  // namespace qvtest

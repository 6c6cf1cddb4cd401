// Symbolic links planted under the names a save could once be predicted to use for its
// temporary file ("<target>.~1.tmp", "<target>.~2.tmp", ...), all pointing at one victim file.
#pragma once

#include <filesystem>
#include <string>

#include "base/Numbers.h"

namespace qvtest {

// More names than any test process saves files, so that whatever a per-process counter had
// reached, its next name is among them.
inline constexpr int kPlantedLinks = 2000;

inline void PlantTemporaryNameLinks(const std::filesystem::path& target, const std::filesystem::path& victim) {
  for (int n = 1; n <= kPlantedLinks; ++n) {
    std::filesystem::path link = target;
    link += ".~" + qv::FormatInt(n) + ".tmp";
    std::filesystem::create_symlink(victim, link);
  }
}

}  // namespace qvtest

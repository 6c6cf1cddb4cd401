// The fixed pauses of the recorder protocol, in milliseconds: the recorder needs them to finish
// a step before it takes the next command, whichever operation sends it.
#pragma once

#include <cstdint>

namespace qv {

// The raw write session: before the first block, before each block's answer, before the close.
inline constexpr std::uint32_t kWritePauseMs = 50;
// After the recorder changed into a folder, and after it made one.
inline constexpr std::uint32_t kChangeDirPauseMs = 600;
inline constexpr std::uint32_t kMakeDirPauseMs = 500;
// After the parameter record was committed and read back, before the user-definition folder goes up.
inline constexpr std::uint32_t kAfterCommitPauseMs = 500;

}  // namespace qv

// The 16-bit wrap of the ride evaluation's registers and channels, written out so that every
// narrowing is visible.
#pragma once

#include <cstdint>

namespace qv {

inline std::int16_t Wrap16(std::int64_t value) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}
inline std::uint16_t WrapU16(std::int64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

}  // namespace qv

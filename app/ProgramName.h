// The program's name: its window title, its message boxes' default caption and its profile's
// name; and its version, which the title and the report show.
#pragma once

#include <string_view>

namespace qv {

inline constexpr std::u16string_view kProgramName = u"Quorvantrix";
inline constexpr double kProgramVersion = 1.34;

}  // namespace qv

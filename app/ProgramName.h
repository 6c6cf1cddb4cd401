// The program's name: its window title, its message boxes' default caption and its profile's name.
#pragma once

#include <string_view>

namespace qv {

inline constexpr std::u16string_view kProgramName = u"Quorvantrix";

}  // namespace qv

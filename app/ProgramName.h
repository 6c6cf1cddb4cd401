// The program's name and version: its window title, its message boxes' default caption, its
// profile's name, and the version its title and reports show (the build's project version).
#pragma once

#include <string_view>

namespace qv {

inline constexpr std::u16string_view kProgramName = u"Quorvantrix";
inline constexpr double kProgramVersion = QV_PROGRAM_VERSION;

}  // namespace qv

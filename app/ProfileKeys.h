// The program's values in the per-user profile: the one place that names their sections,
// entries and defaults.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

// "Settings"/"MeasFolder": the measurement store; `defaultFolder` when unset.
std::filesystem::path ReadMeasFolder(const std::filesystem::path& defaultFolder);
bool WriteMeasFolder(const std::filesystem::path& folder);

// "Report"/"PrintLimits": whether reports print the limit values; 1 when unset.
int ReadPrintLimits();
bool WritePrintLimits(int printLimits);

// "Report"/"LogoFileName": the chosen report logo; empty (the standard logo) when unset.
std::u16string ReadLogoFileName();
bool WriteLogoFileName(std::u16string_view fileName);

}  // namespace qv

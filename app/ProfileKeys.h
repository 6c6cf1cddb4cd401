// The program's values in the per-user profile: the one place that names their sections,
// entries and defaults.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qv {

// Points the profile at the program's own: root key "Quorvantrix", then the program's name.
void UseProgramProfile();

// "Settings"/"MeasFolder": the measurement store; `defaultFolder` when unset, empty or relative.
// A folder whose name is not UTF-8 is stored as its bytes, so that it reads back the same.
std::filesystem::path ReadMeasFolder(const std::filesystem::path& defaultFolder);
bool WriteMeasFolder(const std::filesystem::path& folder);

// "Report"/"PrintLimits": whether reports print the limit values; 1 when unset.
int ReadPrintLimits();
bool WritePrintLimits(int printLimits);

// "Report"/"LogoFileName": the file name of the chosen report logo in the data root; empty
// (the standard logo) when unset. Only a file name is kept: a value holding a folder, with
// either separator, is cut to the name after its last separator, both when read and written.
std::u16string ReadLogoFileName();
bool WriteLogoFileName(std::u16string_view fileName);
// The file name a logo value stands for: the part after its last slash or backslash; empty for "."
// and "..", which name no file.
std::u16string LogoFileNameOf(std::u16string_view value);

}  // namespace qv

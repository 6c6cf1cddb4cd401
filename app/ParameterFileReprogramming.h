// The re-programming of a recorder from the parameter file "PARAMETR.TMR" that it holds: the
// record in the file becomes the recorder's parameter record.
#pragma once

#include <filesystem>
#include <string>

#include "base/FolderPaths.h"

class CQVDevice;
class CTMLItemParameters;

namespace qv {

// The local copy of the recorder's parameter file, kept after the re-programming.
std::filesystem::path ParameterFileCopyPath(const std::filesystem::path& root = g_DataRoot);

// Copies the parameter file from the recorder's root to ParameterFileCopyPath, takes its record
// for a recorder of firmware `version`, writes it to the recorder and then deletes the file
// there. False when any step fails; the file stays on the recorder unless its record was
// written. A file shorter than that firmware's record, or one that does not parse, changes
// neither the parameter copy nor the recorder's record.
bool ApplyParameterFile(CQVDevice& device, float version);

// The report of a successful re-programming: serial number and the two calibration values.
std::u16string ReprogrammingReport(const CTMLItemParameters& parameters);

}  // namespace qv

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

// How the re-programming ended.
enum class ParameterFileResult {
  kApplied,   // the record is on the recorder and the file is gone from it
  kUnusable,  // the file holds no record for this firmware; nothing was written
  kFailed,    // the recorder did not answer as it should
};

// Copies the parameter file from the recorder's root to ParameterFileCopyPath, takes its record
// for a recorder of firmware `version`, writes it to the recorder and then deletes the file
// there. The file stays on the recorder unless its record was written. A file shorter than that
// firmware's record, or one that does not parse, changes neither the parameter copy nor the
// recorder's record.
ParameterFileResult ApplyParameterFile(CQVDevice& device, float version);

// Deletes the parameter file on the recorder; false when the recorder refused.
bool RemoveParameterFile(CQVDevice& device);

// The report of a successful re-programming: serial number and the two calibration values.
std::u16string ReprogrammingReport(const CTMLItemParameters& parameters);

}  // namespace qv

// Builds every display image of the recorder in every language, answers which images and
// languages a firmware version knows, and writes the per-language index files.
#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/Progress.h"
#include "recorder/QVInternStruct.h"

// Loads the images of the program's data, makes the key glyphs and blank user tiles (and saves
// them), writes the index files and fills the version table. False when any load or tile
// failed; all languages are finished first. Index files that cannot be written are shown in one
// message, the first one's, and only when the images are complete: else the caller's failure
// message stands for them.
bool CreateDeviceImages(CQVInternStruct& intern, platform::Progress* progress);

// The largest count among version rows at or below `firmwareVersion`; 0 for -1.0 (no version).
std::uint8_t GetImageCountForVersion(const CQVInternStruct& intern, float firmwareVersion);
std::uint8_t GetLanguageCountForVersion(const CQVInternStruct& intern, float firmwareVersion);

// Writes "index.%03d" of `language` into its image folder; the path, or empty after a failure
// (which is shown in a message box).
std::filesystem::path WriteIndexFile(const CQVInternStruct& intern, int language);

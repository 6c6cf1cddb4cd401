// Installs the display images the build drew into a data root's "Segami" folders 000 to 014;
// used by the run script (through the generator's "install" command) and by tests.
#pragma once

#include <filesystem>

// The folder the build writes the display images into (its sub-folders 000 to 014).
std::filesystem::path BuiltDisplayImageFolder();

// Copies every file of `source`/000 to 014 into `dataRoot`/Segami/000 to 014, replacing files
// of the same name; false when a language folder is missing or a copy fails.
bool InstallDisplayImages(const std::filesystem::path& dataRoot, const std::filesystem::path& source = BuiltDisplayImageFolder());

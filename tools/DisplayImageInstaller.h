// Installs the display images the build drew into a data root's language image folders; used
// by the run script (through the generator's "install" command) and by tests.
#pragma once

#include <filesystem>

// The data root the build writes the display images into (its language image folders only).
std::filesystem::path BuiltDisplayImageRoot();

// Copies every file of each language image folder of `sourceRoot` into the same folder of
// `dataRoot`, replacing files of the same name; false when a language folder is missing or a
// copy fails.
bool InstallDisplayImages(const std::filesystem::path& dataRoot,
                          const std::filesystem::path& sourceRoot = BuiltDisplayImageRoot());

// Installs the display images the build drew into a data root's language image folders; used
// by the run script (through the generator's "install" command) and by tests.
#pragma once

#include <filesystem>

#include "tools/ToolResult.h"

// The data root the build writes the display images into (its language image folders only).
std::filesystem::path BuiltDisplayImageRoot();

// Whether `sourceRoot` holds images to install: a failure names the first language image folder
// that is missing or holds no file, as before the build has drawn the images.
ToolResult FindDisplayImages(const std::filesystem::path& sourceRoot = BuiltDisplayImageRoot());

// Copies every file of each language image folder of `sourceRoot` into the same folder of
// `dataRoot`, each file whole or not at all, replacing files of the same name. Nothing is
// created when there is nothing to install (FindDisplayImages); a failed copy removes the
// folders the install made.
ToolResult InstallDisplayImages(const std::filesystem::path& dataRoot,
                                const std::filesystem::path& sourceRoot = BuiltDisplayImageRoot());

// Writes our own artwork of every loaded display image, in every recorder language, as display
// image files into the language image folders of the data root `root`.
#pragma once

#include <filesystem>

#include "tools/ToolResult.h"

// A failure names the image it could not write and removes the folders this run made.
ToolResult GenerateDisplayImages(const std::filesystem::path& root);

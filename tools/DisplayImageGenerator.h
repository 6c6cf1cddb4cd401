// Writes our own artwork of every loaded display image, in every recorder language, as display
// image files into `folder`/000 to 014.
#pragma once

#include <filesystem>

bool GenerateDisplayImages(const std::filesystem::path& folder);

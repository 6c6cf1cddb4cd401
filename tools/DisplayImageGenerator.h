// Writes our own artwork of every loaded display image, in every recorder language, as display
// image files into the language image folders of the data root `root`.
#pragma once

#include <filesystem>

bool GenerateDisplayImages(const std::filesystem::path& root);

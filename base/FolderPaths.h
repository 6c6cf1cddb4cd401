// The program's two data folders, set by the start-up: the data root in the common
// application data folder, and the measurement store.
#pragma once

#include <filesystem>

extern std::filesystem::path g_DataRoot;
extern std::filesystem::path g_MeasFolder;

// The program's data folder paths.
#include "base/FolderPaths.h"

std::filesystem::path g_DataRoot;
std::filesystem::path g_MeasFolder;

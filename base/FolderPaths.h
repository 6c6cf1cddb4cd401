// The program's data folders: the two paths the start-up sets (the data root in the common
// application data folder, and the measurement store), and the layout beneath the data root,
// the one place that names its folders.
#pragma once

#include <filesystem>
#include <string>

extern std::filesystem::path g_DataRoot;
extern std::filesystem::path g_MeasFolder;

namespace qv {

// The recorder's languages: image folders "000" to "014", names and tiles per language.
inline constexpr int kRecorderLanguages = 15;

// The data root "Quorvantrix" in the common application data folder `commonAppData`.
std::filesystem::path DataRootIn(const std::filesystem::path& commonAppData);

// Each takes the data root, g_DataRoot unless a tool or test names another.
std::filesystem::path WorkingFolder(const std::filesystem::path& root = g_DataRoot);         // "Segami"
std::filesystem::path MeasTempFolder(const std::filesystem::path& root = g_DataRoot);        // "Segami/MeasTemp"
std::filesystem::path DefaultMeasStore(const std::filesystem::path& root = g_DataRoot);      // "Segami/MeasStore"
std::filesystem::path UserDefinitionFolder(const std::filesystem::path& root = g_DataRoot);  // "Segami/Fedresu"
// The display images of recorder language `language` (0-14): "Segami/000" to "Segami/014".
std::filesystem::path LanguageImageFolder(int language, const std::filesystem::path& root = g_DataRoot);

// Recorder language `language` in three digits, "000" to "014": the name of its image folder,
// here and on the recorder, and the extension of its image and index files.
std::string LanguageCode(int language);
// The index file of recorder language `language`: "index.000" to "index.014" in its image folder
// here; on the recorder the same name in upper case, in its root.
std::string IndexFileName(int language);

// The recorder's name of its user-definition folder, which the local copy shares.
inline constexpr char16_t kUserDefinitionFolderName[] = u"Fedresu";

}  // namespace qv

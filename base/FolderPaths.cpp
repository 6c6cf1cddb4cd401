// The program's data folder paths and the layout beneath the data root.
#include "base/FolderPaths.h"

#include "base/Numbers.h"

// Both start empty. The path helpers given an empty root yield relative paths such as "Segami",
// which resolve against the current folder until start-up sets the root.
std::filesystem::path g_DataRoot;
std::filesystem::path g_MeasFolder;

namespace qv {

std::filesystem::path DataRootIn(const std::filesystem::path& commonAppData) { return commonAppData / "Quorvantrix"; }

std::filesystem::path WorkingFolder(const std::filesystem::path& root) { return root / "Segami"; }

std::filesystem::path MeasTempFolder(const std::filesystem::path& root) { return WorkingFolder(root) / "MeasTemp"; }

std::filesystem::path DefaultMeasStore(const std::filesystem::path& root) { return WorkingFolder(root) / "MeasStore"; }

std::filesystem::path UserDefinitionFolder(const std::filesystem::path& root) {
  return WorkingFolder(root) / std::u16string(kUserDefinitionFolderName);
}

std::filesystem::path LanguageImageFolder(int language, const std::filesystem::path& root) {
  return WorkingFolder(root) / LanguageCode(language);
}

// Three digits with leading zeros: 7 gives "007". Nothing limits the range, so 1234 gives "1234".
std::string LanguageCode(int language) { return FormatPadded(language, 3); }

std::string IndexFileName(int language) { return "index." + LanguageCode(language); }

}  // namespace qv

// The program's profile values through platform::Profile.
#include "app/ProfileKeys.h"

#include "app/ProgramName.h"
#include "base/Utf16.h"
#include "platform/Profile.h"

namespace qv {
namespace {

constexpr std::u16string_view kProfileRootKey = u"Quorvantrix";
constexpr std::u16string_view kSettings = u"Settings";
constexpr std::u16string_view kMeasFolder = u"MeasFolder";
constexpr std::u16string_view kReport = u"Report";
constexpr std::u16string_view kPrintLimits = u"PrintLimits";
constexpr std::u16string_view kLogoFileName = u"LogoFileName";
constexpr int kPrintLimitsDefault = 1;

}  // namespace

// Points platform::Profile at kProfileRootKey and the program's name.
void UseProgramProfile() { platform::Profile::SetRegistryKey(kProfileRootKey, kProgramName); }

// The binary entry is tried first because WriteMeasFolder stores non-UTF-8 names as raw bytes. A
// missing string gives an empty path, which is not absolute and so yields `defaultFolder`.
std::filesystem::path ReadMeasFolder(const std::filesystem::path& defaultFolder) {
  std::filesystem::path folder;
  if (const auto bytes = platform::Profile::GetProfileBinary(kSettings, kMeasFolder))
    folder = std::string(bytes->begin(), bytes->end());
  else
    folder = PathFromUtf16(platform::Profile::GetProfileString(kSettings, kMeasFolder, {}));
  // A relative folder would lie wherever the program happens to be started.
  return folder.is_absolute() ? folder : defaultFolder;
}

bool WriteMeasFolder(const std::filesystem::path& folder) {
  // The path is taken in its native narrow form here.
  const std::string& name = folder.native();
  // The profile holds texts in UTF-8: a name in another encoding is kept as its bytes.
  if (!IsUtf8(name)) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(name.data()), name.size());
    return platform::Profile::WriteProfileBinary(kSettings, kMeasFolder, bytes);
  }
  return platform::Profile::WriteProfileString(kSettings, kMeasFolder, PathToUtf16(folder));
}

// Returns kPrintLimitsDefault, 1, when the entry is missing.
int ReadPrintLimits() { return platform::Profile::GetProfileInt(kReport, kPrintLimits, kPrintLimitsDefault); }

bool WritePrintLimits(int printLimits) { return platform::Profile::WriteProfileInt(kReport, kPrintLimits, printLimits); }

// The stored value is cut to its last component on reading and writing alike.
std::u16string ReadLogoFileName() { return LogoFileNameOf(platform::Profile::GetProfileString(kReport, kLogoFileName, {})); }

bool WriteLogoFileName(std::u16string_view fileName) {
  return platform::Profile::WriteProfileString(kReport, kLogoFileName, LogoFileNameOf(fileName));
}

// Keeps what follows the last '/' or '\\': "C:\\logos\\a.png" gives "a.png". A trailing separator
// gives an empty name, and so do "." and "..".
std::u16string LogoFileNameOf(std::u16string_view value) {
  const std::size_t separator = value.find_last_of(u"/\\");
  const std::u16string_view name = separator == std::u16string_view::npos ? value : value.substr(separator + 1);
  if (name == u"." || name == u"..") return {};
  return std::u16string(name);
}

}  // namespace qv

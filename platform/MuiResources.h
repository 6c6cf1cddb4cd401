// The language container's data: the 200-byte MUI configuration record in its Windows layout,
// the string table in blocks of sixteen strings, and the names under which each file exports
// them. The build tool writes them and the loader reads them, both through this one format.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::uint32_t kMuiSignature = 0xFECDFECD;
inline constexpr std::uint32_t kMuiConfigVersion = 0x10000;
inline constexpr std::uint32_t kMuiFileTypeMain = 0x21;
inline constexpr std::uint32_t kMuiFileTypeSatellite = 0x22;
inline constexpr std::uint32_t kMuiFallbackExternal = 2;  // the ultimate fallback lies in a satellite
inline constexpr std::u16string_view kMuiTypeName = u"MUI";
inline constexpr std::uint32_t kResourceTypeString = 6;
inline constexpr std::uint32_t kResourceTypeManifest = 24;

using MuiChecksum = std::array<std::uint8_t, 16>;

struct MuiConfig {
  std::uint32_t fileType = 0;
  std::uint32_t systemAttributes = 0;
  std::uint32_t fallbackLocation = 0;
  MuiChecksum serviceChecksum{};
  MuiChecksum checksum{};  // the same in a main file and its satellites
  std::vector<std::u16string> mainTypeNames;
  std::vector<std::uint32_t> mainTypeIds;
  std::vector<std::u16string> satelliteTypeNames;
  std::vector<std::uint32_t> satelliteTypeIds;
  std::u16string languageName;      // a satellite's own language; empty in a main file
  std::u16string ultimateFallback;  // a main file's "en-US"
  bool operator==(const MuiConfig&) const = default;
};

// The record: a 132-byte header (signature, size, version, file type, attributes, fallback
// location, the two checksums, then offset and size of each list and name), followed by the
// lists and names, each starting on an 8-byte border.
std::vector<std::uint8_t> WriteMuiConfig(const MuiConfig& config);
// Nothing when the bytes are not a whole, consistent record of this version.
std::optional<MuiConfig> ReadMuiConfig(std::span<const std::uint8_t> bytes);

// Whether `name` can be a language name ("en-US"): 1 to 85 letters, digits and hyphens, so that
// it is also safe as a folder name.
bool IsLanguageName(std::u16string_view name);

// String table blocks: block n holds the ids 16(n-1) to 16(n-1)+15, each as a 16-bit length and
// that many UTF-16LE code units; length 0 is a missing string.
unsigned StringBlockOf(unsigned id);
// The blocks holding `strings` (id → text), by block number; nothing when a text is longer than
// a block entry can hold.
std::optional<std::map<unsigned, std::vector<std::uint8_t>>> WriteStringBlocks(const std::map<unsigned, std::u16string>& strings);
// The text of `id` in its block: empty when the string is missing, nothing when the block is corrupt.
std::optional<std::u16string> ReadStringFromBlock(std::span<const std::uint8_t> block, unsigned id);

// The exported names of the resources: "qvres_MUI_1", "qvres_6_11", "qvres_24_2".
std::string ResourceSymbol(std::u16string_view typeName, unsigned id);
std::string ResourceSymbol(std::uint32_t type, unsigned id);

// The configuration record's resource id.
inline constexpr unsigned kMuiConfigId = 1;

}  // namespace platform

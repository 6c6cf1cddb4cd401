// Building the language container's data and its generated source.
#include "tools/LanguageContainerSource.h"

#include <fstream>
#include <string_view>

#include "base/ByteWriter.h"
#include "base/Numbers.h"

namespace {

// The manifest's text is stored byte for byte as a resource by ContainerManifest, with no
// terminating zero.
constexpr std::string_view kManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
    "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\n"
    "    <security>\n"
    "      <requestedPrivileges>\n"
    "        <requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>\n"
    "      </requestedPrivileges>\n"
    "    </security>\n"
    "  </trustInfo>\n"
    "</assembly>\n";
constexpr unsigned kManifestId = 2;

// Main and satellite share this record apart from the file type and what the callers add: both
// checksum fields carry the same value, so a main file and a satellite built from one text table
// match. The main file lists the manifest type and the satellite lists the string type.
platform::MuiConfig ConfigOf(std::uint32_t fileType, const platform::MuiChecksum& checksum) {
  platform::MuiConfig config;
  config.fileType = fileType;
  config.fallbackLocation = platform::kMuiFallbackExternal;
  config.serviceChecksum = checksum;
  config.checksum = checksum;
  config.mainTypeNames = {std::u16string(platform::kMuiTypeName)};
  config.mainTypeIds = {platform::kResourceTypeManifest};
  config.satelliteTypeNames = {std::u16string(platform::kMuiTypeName)};
  config.satelliteTypeIds = {platform::kResourceTypeString};
  return config;
}

// Main and satellite both export their configuration under this one name; each goes into a source
// of its own, so the names never meet.
std::string ConfigSymbol() { return platform::ResourceSymbol(platform::kMuiTypeName, platform::kMuiConfigId); }

}  // namespace

std::map<unsigned, std::u16string> ContainerTexts(std::span<const qv::UITextEntry> entries) {
  std::map<unsigned, std::u16string> texts;
  // emplace keeps the first text of a repeated id and drops the later ones.
  for (const qv::UITextEntry& entry : entries) texts.emplace(static_cast<unsigned>(entry.id), entry.text);
  return texts;
}

platform::MuiChecksum ContainerChecksum(const std::map<unsigned, std::u16string>& sourceTexts) {
  // 128-bit FNV-1a over each id, length and text.
  qv::ByteWriter bytes;
  // The map's id order makes the bytes, and so the checksum, independent of the table's entry
  // order. The length before each text keeps neighbours apart: without it, texts "ab","c" and
  // "a","bc" would feed the same bytes.
  for (const auto& [id, text] : sourceTexts) {
    bytes.U32LE(id);
    bytes.U32LE(static_cast<std::uint32_t>(text.size()));
    bytes.Utf16LE(text);
  }
  const unsigned __int128 prime = (static_cast<unsigned __int128>(1) << 88) + 0x13B;
  unsigned __int128 hash = (static_cast<unsigned __int128>(0x6C62272E07BB0142ULL) << 64) | 0x62B821756295C58DULL;
  for (std::uint8_t byte : bytes.Data()) {
    hash ^= byte;
    hash *= prime;
  }
  platform::MuiChecksum checksum{};
  // The last element takes the hash's lowest byte and each earlier one the next byte up, so the
  // bytes stand most significant first.
  for (std::size_t index = 0; index < checksum.size(); ++index)
    checksum[index] = static_cast<std::uint8_t>(hash >> (8 * (checksum.size() - 1 - index)));
  return checksum;
}

std::vector<std::uint8_t> ContainerManifest() { return std::vector<std::uint8_t>(kManifest.begin(), kManifest.end()); }

ContainerResources MainFileResources(std::u16string_view ultimateFallback, const platform::MuiChecksum& checksum) {
  platform::MuiConfig config = ConfigOf(platform::kMuiFileTypeMain, checksum);
  config.ultimateFallback = ultimateFallback;
  return {{ConfigSymbol(), platform::WriteMuiConfig(config)},
          {platform::ResourceSymbol(platform::kResourceTypeManifest, kManifestId), ContainerManifest()}};
}

std::optional<ContainerResources> SatelliteResources(std::u16string_view language, const platform::MuiChecksum& checksum,
                                                     const std::map<unsigned, std::u16string>& texts) {
  const auto blocks = platform::WriteStringBlocks(texts);
  // WriteStringBlocks fails when a text does not fit the string table; then no satellite is built
  // at all.
  if (!blocks) return std::nullopt;
  platform::MuiConfig config = ConfigOf(platform::kMuiFileTypeSatellite, checksum);
  config.languageName = language;
  ContainerResources resources{{ConfigSymbol(), platform::WriteMuiConfig(config)}};
  // Each string block becomes a data object of its own, named by its block number.
  for (const auto& [block, bytes] : *blocks) resources.emplace(platform::ResourceSymbol(platform::kResourceTypeString, block), bytes);
  return resources;
}

std::string ContainerDataSource(const ContainerResources& resources) {
  std::string source = "// Generated at build time from the UI text table: data only, no code.\n";
  // The map orders the objects by name, so the same resources always give the same source. extern
  // "C" keeps each symbol unmangled, as ResourceSymbol wrote it.
  for (const auto& [symbol, bytes] : resources) {
    source += "extern \"C\" const unsigned char " + symbol + "[" + qv::FormatInt(static_cast<long long>(bytes.size())) + "] = {";
    for (std::size_t index = 0; index < bytes.size(); ++index) {
      // Sixteen values per line: 20 bytes give a line of 16 and one of 4. The comma after the last
      // value is allowed in a C++ initializer.
      source += index % 16 == 0 ? "\n   " : "";
      source += ' ';
      source += qv::FormatInt(bytes[index]);
      source += ',';
    }
    source += "\n};\n";
  }
  return source;
}

bool WriteContainerDataSource(const std::filesystem::path& file, const ContainerResources& resources) {
  // Binary mode writes the newlines as they are on every platform.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << ContainerDataSource(resources);
  // Closing first flushes the stream, so a failed final write also shows in fail(); a file that
  // could not be opened fails too, because nothing can be written to it.
  out.close();
  return !out.fail();
}

// The data of the language container's files, built from a text table: the main file's
// configuration record and manifest, a satellite's configuration record and string table, and
// the C++ source that exports them as data objects (and nothing else) from a shared object.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/UITextTable.h"
#include "platform/MuiResources.h"

// A file's resources by exported name.
using ContainerResources = std::map<std::string, std::vector<std::uint8_t>>;

// The ids and texts of `entries`.
std::map<unsigned, std::u16string> ContainerTexts(std::span<const qv::UITextEntry> entries);

// Ties a main file to its satellites: made from the table that every satellite is translated from.
platform::MuiChecksum ContainerChecksum(const std::map<unsigned, std::u16string>& sourceTexts);

std::vector<std::uint8_t> ContainerManifest();
ContainerResources MainFileResources(std::u16string_view ultimateFallback, const platform::MuiChecksum& checksum);
// Nothing when a text is too long for the string table.
std::optional<ContainerResources> SatelliteResources(std::u16string_view language, const platform::MuiChecksum& checksum,
                                                     const std::map<unsigned, std::u16string>& texts);

std::string ContainerDataSource(const ContainerResources& resources);
// False when the file cannot be written.
bool WriteContainerDataSource(const std::filesystem::path& file, const ContainerResources& resources);

// Local file helpers: whole-file reads with a size cap, moves that never overwrite, and
// case-insensitive lookups (the recorder's names are upper case, ours may not be).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qv {

// Reads a whole file of at most `maxSize` bytes; nothing when it cannot be read or is larger.
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxSize);

// Renames `from` to `to`; refuses (false, nothing moved) when `to` already exists.
bool MoveFileNoOverwrite(const std::filesystem::path& from, const std::filesystem::path& to);

// Removes every entry of `folder` but its sub-folders; false when the folder cannot be listed.
bool RemoveFilesIn(const std::filesystem::path& folder);

// The entry of `folder` whose name equals `name` ignoring ASCII case; the exact match wins.
std::optional<std::filesystem::path> FindFileCaseInsensitive(const std::filesystem::path& folder, std::string_view name);

// The regular files of `folder` whose extension equals `extension` (".tml") ignoring ASCII
// case, sorted by name. Nothing when the folder cannot be read.
std::optional<std::vector<std::filesystem::path>> ListFilesWithExtension(const std::filesystem::path& folder, std::string_view extension);

}  // namespace qv

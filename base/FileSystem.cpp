// Local file helpers.
#include "base/FileSystem.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "base/Utf16.h"

namespace qv {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file, std::uintmax_t maxSize) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error || size > maxSize) return std::nullopt;
  std::ifstream stream(file, std::ios::binary);
  if (!stream) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) return std::nullopt;
  // A file that grew since its size was taken is not what we measured: refuse it.
  if (stream.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return bytes;
}

bool MoveFileNoOverwrite(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::error_code error;
  if (std::filesystem::exists(std::filesystem::symlink_status(to, error))) return false;
  if (!std::filesystem::exists(from, error)) return false;
  // A link takes the new name only while it is free, in one step, so that a file appearing
  // under it meanwhile is never replaced; a rename would replace it.
  std::filesystem::create_hard_link(from, to, error);
  if (!error) {
    std::filesystem::remove(from, error);
    return true;
  }
  if (error == std::errc::file_exists) return false;
  // File systems without links.
  error.clear();
  std::filesystem::rename(from, to, error);
  if (!error) return true;
  // Across file systems: copy, then remove the source only when the copy is whole.
  error.clear();
  if (!std::filesystem::copy_file(from, to, std::filesystem::copy_options::none, error) || error) {
    // A half-written copy goes; a file that took the name meanwhile is not ours to remove.
    std::error_code ignored;
    if (error && error != std::errc::file_exists) std::filesystem::remove(to, ignored);
    return false;
  }
  std::filesystem::remove(from, error);
  return true;
}

bool RemoveFilesIn(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return false;
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    std::error_code statusError;
    // A link goes whatever it points at; removing it never touches its target.
    if (it->symlink_status(statusError).type() != std::filesystem::file_type::directory) files.push_back(it->path());
  }
  if (error) return false;
  // Removed after the walk: a folder changed while it is walked may skip entries.
  for (const std::filesystem::path& file : files) std::filesystem::remove(file, error);
  return true;
}

std::optional<std::filesystem::path> FindFileCaseInsensitive(const std::filesystem::path& folder, std::string_view name) {
  std::error_code error;
  const std::filesystem::path exact = folder / std::filesystem::path(std::string(name));
  if (std::filesystem::exists(exact, error)) return exact;
  const std::string wanted = AsciiUpper(name);
  std::filesystem::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::optional<std::filesystem::path> found;
  // Stepping with an error code: the range form throws when a step fails.
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    // On Linux string() hands out the name's bytes as they are; it converts nothing and cannot throw.
    const std::string entryName = entry.path().filename().string();
    if (AsciiUpper(entryName) == wanted && (!found || entryName < found->filename().string())) found = entry.path();
  }
  return found;
}

std::optional<std::vector<std::filesystem::path>> ListFilesWithExtension(const std::filesystem::path& folder, std::string_view extension) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  const std::string wanted = AsciiUpper(extension);
  std::vector<std::filesystem::path> files;
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error)) {
    const std::filesystem::directory_entry& entry = *it;
    std::error_code statusError;
    if (!entry.is_regular_file(statusError)) continue;
    if (AsciiUpper(entry.path().extension().string()) == wanted) files.push_back(entry.path());
  }
  if (error) return std::nullopt;
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace qv

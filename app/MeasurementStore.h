// The measurement store's moves: a measurement copied from the recorder moves in under its own
// name or the first free numbered one, and a deleted measurement moves to a backup beside it.
// No move ever replaces a file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CMeasurementStore {
 public:
  explicit CMeasurementStore(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  const std::filesystem::path& Folder() const { return m_folder; }

  // The file names of the stored measurements ("*.tml" in any case), sorted; nothing when the
  // folder cannot be read.
  std::optional<std::vector<std::filesystem::path>> List() const;

  // Moves `file` into the store under its own name, or under the first of its numbered names
  // that no file of the store holds in any case. The new path; nothing, and `file` left where it
  // was, when a move fails for another reason than a taken name.
  std::optional<std::filesystem::path> TakeIn(const std::filesystem::path& file) const;

  // Moves the stored measurement `name` to its backup name, or to the first free numbered
  // backup name. The backup's path; nothing, and the measurement left in place, when it fails.
  std::optional<std::filesystem::path> MoveToBackup(const std::filesystem::path& name) const;

 private:
  std::optional<std::filesystem::path> MoveToFreeName(const std::filesystem::path& from, std::u16string_view name) const;

  std::filesystem::path m_folder;
};

// `name` with "_%03d" of `number` inserted before its last '.', or in front when it has none:
// "M0001.TML", 1 gives "M0001_001.TML"; "ABC", 0 gives "_000ABC".
std::u16string NumberedName(std::u16string_view name, int number);

// The backup name of a stored measurement: the name in upper case with its extension replaced
// by ".BAK" ("m0001.tml" gives "M0001.BAK").
std::u16string BackupName(std::u16string_view name);

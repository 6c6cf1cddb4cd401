// Moves into and inside the measurement store under names that never replace a file.
#include "app/MeasurementStore.h"

#include <set>
#include <system_error>

#include "base/FileSystem.h"
#include "base/Numbers.h"
#include "base/Utf16.h"

namespace {

constexpr std::string_view kMeasurementExtension = ".tml";
constexpr std::u16string_view kBackupExtension = u".BAK";
// Numbers beyond this are not tried: no store holds that many namesakes of one measurement.
constexpr int kLastNumber = 99999;

// The names of `folder` in upper case; nothing when it cannot be read. The recorder knows no
// case and a store may be copied to a file system that knows none, so a name taken in any case
// counts as taken.
std::optional<std::set<std::u16string>> TakenNames(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) return std::nullopt;
  std::set<std::u16string> names;
  for (const std::filesystem::directory_iterator end; !error && it != end; it.increment(error))
    names.insert(qv::AsciiUpper(qv::PathToUtf16(it->path().filename())));
  if (error) return std::nullopt;
  return names;
}

bool Exists(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

}  // namespace

std::u16string NumberedName(std::u16string_view name, int number) {
  const std::size_t dot = name.rfind(u'.');
  const std::size_t at = dot == std::u16string_view::npos ? 0 : dot;
  std::u16string numbered(name.substr(0, at));
  numbered += u'_';
  numbered += qv::AsciiToUtf16(qv::FormatPadded(number, 3));
  numbered += name.substr(at);
  return numbered;
}

std::u16string BackupName(std::u16string_view name) {
  const std::size_t dot = name.rfind(u'.');
  return qv::AsciiUpper(name.substr(0, dot)) + std::u16string(kBackupExtension);
}

std::optional<std::vector<std::filesystem::path>> CMeasurementStore::List() const {
  const auto files = qv::ListFilesWithExtension(m_folder, kMeasurementExtension);
  if (!files) return std::nullopt;
  std::vector<std::filesystem::path> names;
  names.reserve(files->size());
  for (const std::filesystem::path& file : *files) names.push_back(file.filename());
  return names;
}

std::optional<std::filesystem::path> CMeasurementStore::TakeIn(const std::filesystem::path& file) const {
  return MoveToFreeName(file, qv::PathToUtf16(file.filename()));
}

std::optional<std::filesystem::path> CMeasurementStore::MoveToBackup(const std::filesystem::path& name) const {
  return MoveToFreeName(m_folder / name, BackupName(qv::PathToUtf16(name)));
}

std::optional<std::filesystem::path> CMeasurementStore::MoveToFreeName(const std::filesystem::path& from,
                                                                       std::u16string_view name) const {
  std::optional<std::set<std::u16string>> taken = TakenNames(m_folder);
  if (!taken) return std::nullopt;
  for (int number = -1; number <= kLastNumber; ++number) {
    const std::u16string candidate = number < 0 ? std::u16string(name) : NumberedName(name, number);
    if (taken->contains(qv::AsciiUpper(candidate))) continue;
    const std::filesystem::path target = m_folder / qv::PathFromUtf16(candidate);
    if (qv::MoveFileNoOverwrite(from, target)) return target;
    // Only a name taken meanwhile sends us on to the next number.
    if (!Exists(target)) return std::nullopt;
    taken->insert(qv::AsciiUpper(candidate));
  }
  return std::nullopt;
}

// The limit-set file "swglear.dat": unit selections, the eleven limits of each of the 16 set
// slots as the low four bytes of their doubles, and every set's name in every language.
#include <algorithm>
#include <bit>
#include <cmath>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/Rounding.h"
#include "recorder/QVInternStruct.h"

namespace {

constexpr std::size_t kNameUnits = 100;  // per name: 99 characters and the terminator
constexpr char kFileName[] = "swglear.dat";

// At most the file's first `count` bytes; nothing when it cannot be opened.
std::optional<std::vector<std::uint8_t>> ReadFileStart(const std::filesystem::path& path, std::size_t count) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::vector<std::uint8_t> bytes(count);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
  bytes.resize(static_cast<std::size_t>(file.gcount()));
  return bytes;
}

// The file keeps only the low-order half of each limit's double.
std::uint32_t LowHalf(double value) { return static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(value)); }

double WithLowHalf(double value, std::uint32_t low) {
  const std::uint64_t high = std::bit_cast<std::uint64_t>(value) & 0xFFFFFFFF00000000u;
  return std::bit_cast<double>(high | low);
}

// Whether limit k of a set read from the file stays as it is: a limit not in use, or in use but
// not set, has no raw value of its own (none is computed from it); one that still rounds to its
// raw value (`inRawUnits`, the limit divided by one raw count) is whole.
bool KeepsItsValue(const GWSDEF& set, int k, double inRawUnits, std::uint32_t raw) {
  if (!set.IsEnabled(k) || set.limits[static_cast<std::size_t>(k)] == GWSDEF::kNotSet) return true;
  return std::isfinite(inRawUnits) && WrapToU32(RoundHalfUp(inRawUnits)) == raw;
}

// The folder's files named like the limit-set file in any case, the newest first: a copy from
// the recorder in upper case may sit beside our own older one.
std::vector<std::filesystem::path> LimitSetFileCopies() {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> copies;
  std::error_code error;
  // Stepping with an error code: the range form throws when a step fails.
  for (std::filesystem::directory_iterator it(qv::UserDefinitionFolder(), error), end; !error && it != end;
       it.increment(error)) {
    if (qv::AsciiUpper(it->path().filename().string()) != qv::AsciiUpper(kFileName)) continue;
    std::error_code timeError;
    copies.emplace_back(it->last_write_time(timeError), it->path());
  }
  // Equal times: the name as we write it first.
  const auto key = [](const auto& copy) { return std::pair(copy.first, copy.second.filename() == kFileName); };
  std::sort(copies.begin(), copies.end(), [&key](const auto& a, const auto& b) { return key(a) > key(b); });
  std::vector<std::filesystem::path> paths;
  for (auto& copy : copies) paths.push_back(std::move(copy.second));
  return paths;
}

}  // namespace


std::filesystem::path LimitSetFilePath() {
  const auto copies = LimitSetFileCopies();
  return copies.empty() ? qv::UserDefinitionFolder() / kFileName : copies.front();
}

bool CQVInternStruct::ReadLimitSetFile() {
  const std::filesystem::path path = LimitSetFilePath();
  const auto bytes = ReadFileStart(path, kLimitSetFileSize);
  if (!bytes) {
    // Only a missing file is made from the copy; one that is there but unreadable keeps the
    // recorder's set names and limits.
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(path, error))) return false;
    return WriteLimitSetFile(true);
  }
  ApplyLimitSetFile(*bytes);
  // The file's halves of the doubles make whole values again only over the high halves they
  // were cut from; the raw limits of the record are what the recorder compares.
  LimitsFromRaw(true);
  return true;
}

void CQVInternStruct::ApplyLimitSetFile(std::span<const std::uint8_t> bytes) {
  qv::ByteReader reader(bytes);
  // File order: acceleration, velocity, jerk; the units are kept as jerk, acceleration, velocity.
  for (const int unit : {1, 2, 0}) reader.U8(m_limitFileUnits[static_cast<std::size_t>(unit)]);
  for (GWSDEF& set : m_limitSets) {
    for (double& limit : set.limits) {
      std::uint32_t low = 0;
      if (reader.U32LE(low)) limit = WithLowHalf(limit, low);
    }
  }
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    for (GWSDEF& set : m_limitSets) {
      std::u16string name;
      if (!reader.Utf16LE(kNameUnits, name)) return;  // a short file leaves the rest as it was
      set.names[static_cast<std::size_t>(language)] = name.substr(0, std::min(name.find(u'\0'), GWSDEF::kMaxNameLength));
    }
  }
}

bool CQVInternStruct::WriteLimitSetFile(bool recompute) {
  if (recompute) LimitsFromRaw(false);
  const std::filesystem::path path = LimitSetFilePath();
  if (!qv::SaveFileAtomic(path, LimitSetFileBytes())) return false;
  // The whole folder goes to the recorder, whose names ignore case: an older copy beside
  // this one could arrive last and replace it there.
  for (const auto& copy : LimitSetFileCopies()) {
    std::error_code ignored;
    if (copy != path) std::filesystem::remove(copy, ignored);
  }
  return true;
}

std::vector<std::uint8_t> CQVInternStruct::LimitSetFileBytes() {
  qv::ByteWriter writer;
  writer.U8(m_accelerationUnit);
  writer.U8(m_velocityUnit);
  writer.U8(m_jerkUnit);
  for (const GWSDEF& set : m_limitSets) {
    for (const double limit : set.limits) writer.U32LE(LowHalf(limit));
  }
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    for (GWSDEF& set : m_limitSets) {
      std::u16string& name = set.names[static_cast<std::size_t>(language)];
      if (GWSDEF::IsFactorySet(set.number)) {
        name = g_UIText[GWSDEF::FactoryNameText(set.number)].substr(0, GWSDEF::kMaxNameLength);
      }
      const std::u16string_view kept = std::u16string_view(name).substr(0, GWSDEF::kMaxNameLength);
      writer.Utf16LE(kept);
      writer.Zeros(2 * (kNameUnits - kept.size()));
    }
  }
  return writer.Take();
}

void CQVInternStruct::LimitsFromRaw(bool onlyWhereTheyDisagree) {
  for (GWSDEF& set : m_limitSets) {
    // Seconds with their fraction: a creep limit of 4.98 s must not come back as 4 s.
    if (m_sampleRate != 0 &&
        !(onlyWhereTheyDisagree && KeepsItsValue(set, 0, set.limits[0] * m_sampleRate, set.creepDurationRaw)))
      set.limits[0] = static_cast<double>(set.creepDurationRaw) / m_sampleRate;
    for (int k = 1; k < GWSDEF::kLimits; ++k) {
      double& limit = set.limits[static_cast<std::size_t>(k)];
      const std::uint32_t raw = set.rawLimits[static_cast<std::size_t>(k - 1)];
      const double scale = *GetRawLimitScale(k);
      if (!(onlyWhereTheyDisagree && KeepsItsValue(set, k, limit / scale, raw))) limit = static_cast<double>(raw) * scale;
    }
  }
}

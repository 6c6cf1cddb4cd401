// Reading and writing measurement files record by record.
#include "measdata/TMLFile.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "base/AtomicFile.h"
#include "base/ByteReader.h"
#include "base/FileSystem.h"
#include "measdata/TMLRecordSource.h"
#include "measdata/TMLSplice.h"

namespace {

// The text ends at its first zero character: writers that store the terminator too must not
// leave an ID or set name that looks set but shows nothing.
std::u16string SiblingText(std::span<const std::uint8_t> data) {
  std::u16string text;
  qv::ByteReader(data).Utf16LE(data.size() / 2, text);
  text.resize(std::min(text.size(), text.find(u'\0')));
  return text;
}

// What a save writes for `record`; nothing when it is not valid or cannot be written.
std::optional<std::vector<std::uint8_t>> Written(CTMLItem& record) {
  std::vector<std::uint8_t> bytes;
  if (!record.m_valid || !record.Prepare() || !record.Write(bytes)) return std::nullopt;
  return bytes;
}

// The record as constructed, in the buffer it had: a load costs nothing per byte for the records
// it does not read.
template <class Record>
void Restart(Record& record) {
  Record fresh;
  fresh.TakeBuffer(record);
  record = std::move(fresh);
}

}  // namespace

bool CTMLFile::Load(const std::filesystem::path& path, unsigned mask) {
  TMLFileSource file(path);
  if (!file.IsOpen()) return false;
  m_path = path;
  m_modified = false;
  m_parsedBytes.reset();
  return ReadRecords(file, mask);
}

bool CTMLFile::ParseRecords(std::span<const std::uint8_t> bytes, unsigned mask) {
  m_parsedBytes.emplace(bytes.begin(), bytes.end());
  TMLByteSource source(bytes);
  return ReadRecords(source, mask);
}

bool CTMLFile::ReadRecords(TMLRecordSource& source, unsigned mask) {
  m_readMask = mask;
  m_evaluated = false;
  RestoreRecords();
  for (CTMLItem* record : RecordsInOrder()) record->Reset();
  for (;;) {
    const TMLNextRecord next = ReadTMLRecordHeader(source);
    // Anything after the last record is ignored; a record cut short fails the load whether or
    // not it is read: the file is broken.
    if (next.kind != TMLNextRecord::Kind::kRecord) return next.kind == TMLNextRecord::Kind::kEnd;
    const std::string& tag = next.tag;
    const std::uint32_t length = next.length;
    const bool sibling = (mask & kLoadSiblings) && (tag == SiblingTag(m_index) || tag == SiblingTag(m_parameters));
    CTMLItem* record = MemberRecord(tag, mask);
    if ((record || sibling) && length > CTMLItem::kBufferSize) return false;
    if (record) {
      if (!record->ReadData(source, length)) return false;
      if (record->Parse()) AfterParse(*record);
    } else if (sibling) {
      std::vector<std::uint8_t> data(length);
      if (!source.Read(data)) return false;
      if (tag == SiblingTag(m_index)) m_index.ApplyExtendedID(SiblingText(data));
      if (tag == SiblingTag(m_parameters)) m_parameters.ApplyActGWSName(SiblingText(data));
    } else if (!source.Skip(length)) {
      return false;
    }
  }
}

CTMLItem* CTMLFile::MemberRecord(std::string_view tag, unsigned mask) {
  const struct {
    std::string_view tag;
    unsigned bit;
    CTMLItem* record;
  } known[] = {
      {"Version", kLoadVersion, &m_version},
      {"ID_Index", kLoadIndex, &m_index},
      {"Parameters", kLoadParameters, &m_parameters},
      {"XAcceleration", kLoadXAcceleration, &m_xAcceleration},
      {"YAcceleration", kLoadYAcceleration, &m_yAcceleration},
      {"ZAcceleration", kLoadZAcceleration, &m_zAcceleration},
      {"Jerk", kLoadJerk, &m_jerk},
      {"Velocity", kLoadVelocity, &m_velocity},
      {"Distance", kLoadDistance, &m_distance},
      {"Results", kLoadResults, &m_results},
      {"DateTime", kLoadDateTime, &m_dateTime},
      {"LiftInfo", kLoadLiftInfo, &m_liftInfo},
  };
  for (const auto& entry : known)
    if (entry.tag == tag) return (mask & entry.bit) ? entry.record : nullptr;
  return nullptr;
}

void CTMLFile::AfterParse(const CTMLItem& record) {
  if (&record == &m_version) {
    const float version = m_version.m_versionNumber;
    m_parameters.m_version = version;
    m_parameters.m_oldFormat = version < qv::kFirmwareNewLayout;
    // A block read before its version record is read again as that version wrote it (old
    // layout, extension), and the channels then take their scales from that read. A block that
    // does not read that way keeps its first reading, so that nothing of it is lost on saving.
    if (m_parameters.m_length > 0 && m_parameters.ParseAgain()) ApplyParameterBlock();
  } else if (&record == &m_parameters) {
    ApplyParameterBlock();
  } else if (&record == &m_results) {
    m_parameters.m_velocityDivisor = m_results.m_velocityDivisor;
    m_parameters.m_distanceDivisor = m_results.m_distanceDivisor;
    // The stored velocity and distance samples are divided by these divisors.
    if (m_parameters.m_valid) {
      m_parameters.GetVelocityScaleOf(m_parameters.m_velocityUnit);
      m_parameters.GetDistanceScale(m_parameters.m_velocityUnit);
    }
  }
}

void CTMLFile::ApplyParameterBlock() {
  CTMLItemParameters& p = m_parameters;
  m_xAcceleration.m_scale = p.GetXAccelerationScaleOf(p.m_accelerationUnit);
  m_yAcceleration.m_scale = p.GetYAccelerationScaleOf(p.m_accelerationUnit);
  ApplyEvaluatedScales();
}

void CTMLFile::ApplyEvaluatedScales() {
  CTMLItemParameters& p = m_parameters;
  m_distance.m_scale = p.GetDistanceScale(p.m_velocityUnit);
  m_jerk.m_scale = p.GetJerkScaleOf(p.m_jerkUnit);
  m_velocity.m_scale = p.GetVelocityScaleOf(p.m_velocityUnit);
  m_zAcceleration.m_scale = p.GetAccelerationScaleOf(p.m_accelerationUnit);
  m_distance.SetUnitLabel(p.GetDistanceUnitLabel());
  m_jerk.SetUnitLabel(p.GetJerkUnitLabel());
  m_velocity.SetUnitLabel(p.GetVelocityUnitLabel());
  m_zAcceleration.SetUnitLabel(p.GetAccelerationUnitLabel());
  m_index.m_charSet = p.m_deviceLanguage;
  m_index.Parse();
}

bool CTMLFile::Save(const std::filesystem::path& path, const SaveCheck& accept) {
  const std::filesystem::path& target = path.empty() ? m_path : path;
  if (target.empty()) return false;
  std::optional<std::vector<std::uint8_t>> origin;
  if (!ReadOrigin(origin)) return false;
  const std::optional<std::vector<std::uint8_t>> bytes = SavedBytes(origin);
  if (!bytes || (accept && !accept(*bytes)) || !qv::SaveFileAtomic(target, *bytes)) return false;
  m_modified = false;
  return true;
}

bool CTMLFile::ReadOrigin(std::optional<std::vector<std::uint8_t>>& origin) const {
  origin = m_parsedBytes;
  if (origin || m_path.empty()) return true;
  std::error_code error;
  const bool present = std::filesystem::exists(m_path, error);
  if (error) return false;
  if (present) origin = qv::ReadWholeFile(m_path, kMaxKeptFileSize);
  return !present || origin.has_value();
}

std::optional<std::vector<std::uint8_t>> CTMLFile::SavedBytes(const std::optional<std::vector<std::uint8_t>>& origin) {
  // The records as the read left them, evaluated and shown as they were since: a record that
  // still writes as it did then is unchanged, and only what was edited is written anew.
  const auto asRead = std::make_unique<CTMLFile>();
  std::span<const std::uint8_t> bytes;
  if (origin) {
    bytes = *origin;
    TMLByteSource source(bytes);
    asRead->ReadRecords(source, m_readMask);
    if (m_evaluated) asRead->Evaluate();
  }
  // Showing the ride's figures puts a unit selection this program cannot show back to the first
  // unit; that is its view too, and no edit, on either side.
  m_parameters.ResetSelectionsOutOfRange();
  asRead->m_parameters.ResetSelectionsOutOfRange();
  TMLSplice file(bytes);
  const std::array<CTMLItem*, 13> records = RecordsInOrder();
  const std::array<CTMLItem*, 13> readRecords = asRead->RecordsInOrder();
  for (std::size_t i = 0; i < records.size(); ++i) {
    CTMLItem& record = *records[i];
    if (!record.m_valid) continue;
    std::vector<std::uint8_t> now;
    if (!record.Prepare() || !record.Write(now)) return std::nullopt;
    if (Written(*readRecords[i]) == now) continue;
    const std::optional<std::size_t> last = file.Last(record.m_tag);
    // What this program holds of a record it could not read is not that record: writing it would
    // lose the rest of the recorder's bytes, so such a change is not saved, and not as a success.
    if (last && !readRecords[i]->m_valid) return std::nullopt;
    // The record brings its sibling; siblings the read did not take are left where they are.
    const std::string_view sibling = SiblingTag(record);
    if (!sibling.empty() && (m_readMask & kLoadSiblings)) file.Remove(sibling);
    if (last) {
      file.Replace(*last, now);
    } else {
      file.Insert(file.Records().size(), now);
    }
  }
  return file.Spliced();
}

std::u16string CTMLFile::GetTitle() const {
  return FormatDateTime(m_dateTime.m_dateTime) + u"   ID: " + m_index.GetID();
}

std::array<CTMLItem*, 13> CTMLFile::RecordsInOrder() {
  return {&m_version,  &m_index,         &m_idChars,       &m_parameters,    &m_results,  &m_distance, &m_jerk,
          &m_velocity, &m_xAcceleration, &m_yAcceleration, &m_zAcceleration, &m_dateTime, &m_liftInfo};
}

std::string_view CTMLFile::SiblingTag(const CTMLItem& record) const {
  if (&record == &m_index) return CTMLItemIndex::kExtendedIDTag;
  if (&record == &m_parameters) return CTMLItemParameters::kSetNameTag;
  return {};
}

// A reused object must not show or save anything of the file it held before.
void CTMLFile::RestoreRecords() {
  Restart(m_version);
  Restart(m_index);
  Restart(m_idChars);
  Restart(m_parameters);
  Restart(m_results);
  Restart(m_distance);
  Restart(m_jerk);
  Restart(m_velocity);
  Restart(m_xAcceleration);
  Restart(m_yAcceleration);
  Restart(m_zAcceleration);
  Restart(m_dateTime);
  Restart(m_liftInfo);
}

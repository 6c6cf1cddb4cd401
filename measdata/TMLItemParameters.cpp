// The parameter record's two layouts, its check words and the block's life cycle.
#include "measdata/TMLItemParameters.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"

namespace {

// Offsets of the base record (current layout).
constexpr std::size_t kSensitivityZ = 0, kCalibZ = 2, kJerkDenominator = 4, kThresholds = 8, kIntegrationLimit = 20;
// Nine 5-byte unit entries from 24 end at 69; each current set takes 45 bytes (number, 2-byte
// creep duration, 4-byte raw limits, 2-byte mask), so sixteen sets from 69 end at 789, the set
// count.
constexpr std::size_t kUnitTable = 24, kLimitSets = 69, kSetSize = 45, kSetCount = 789, kLanguageList = 790;
// Forty-four 4-byte language entries from 790 end at 966, and the 32 identification bytes from 967
// end at 999.
constexpr std::size_t kLanguageCount = 966, kIdentification = 967, kRecorderValue1 = 999, kActiveSet = 1003;
constexpr std::size_t kVelocityUnit = 1004, kAccelerationUnit = 1005, kJerkUnit = 1006, kRecorderValue2 = 1007;
// Three 16-bit and six 32-bit recorder values fill 1009 to 1038, so the base check word sits at
// 1039-1040 and the base record is 1041 bytes.
constexpr std::size_t kDeviceLanguage = 1008, kRecorderValues3 = 1009, kRecorderValues4 = 1015, kBaseCheck = 1039;
// The extension.
constexpr std::size_t kExtensionByte = 1041, kSensitivityX = 1042, kCalibX = 1044, kSensitivityY = 1046;
// Ten 5-byte extension units from 1050 end at 1100, where the extension check word makes the full
// record 1102 bytes.
constexpr std::size_t kCalibY = 1048, kExtensionUnits = 1050, kExtensionCheck = 1100;
// The old layout's own places.
constexpr std::size_t kOldSetSize = 25, kOldSetCount = 869, kOldLanguageList = 870;
// Six 16-byte old language entries from 870 end at 966, the same language-count byte as in the
// current layout.
constexpr std::size_t kOldLanguageEntries = 6, kOldLanguageSize = 16;

// The base record holds only these 9 of the 19 unit entries (velocity 0-1, Z acceleration 2-6,
// jerk 17-18); entries 7-16 for X and Y come from the extension.
constexpr int kBaseUnitEntries[9] = {0, 1, 2, 3, 4, 5, 6, 17, 18};
constexpr std::size_t kUnitSize = 5;

// Big-endian reads into a zero-initialised value; U8 gives 0 past the end of the record.
struct In {
  std::span<const std::uint8_t> bytes;
  std::uint8_t U8(std::size_t offset) const { return offset < bytes.size() ? bytes[offset] : 0; }
  std::uint16_t U16(std::size_t offset) const {
    std::uint16_t value = 0;
    qv::LoadU16BE(bytes, offset, value);
    return value;
  }
  std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
  std::uint32_t U32(std::size_t offset) const {
    std::uint32_t value = 0;
    qv::LoadU32BE(bytes, offset, value);
    return value;
  }
};

// Fields that do not lie wholly inside the record are not written.
struct Out {
  std::span<std::uint8_t> bytes;
  void U8(std::size_t offset, std::uint8_t value) const {
    if (offset < bytes.size()) bytes[offset] = value;
  }
  void U16(std::size_t offset, std::uint16_t value) const { qv::StoreU16BE(bytes, offset, value); }
  void I16(std::size_t offset, std::int16_t value) const { U16(offset, static_cast<std::uint16_t>(value)); }
  void U32(std::size_t offset, std::uint32_t value) const { qv::StoreU32BE(bytes, offset, value); }
};

// The check word that makes the 16-bit sum of bytes [first, end) plus the word zero.
std::uint16_t CheckWord(std::span<const std::uint8_t> bytes, std::size_t first, std::size_t end) {
  std::uint16_t sum = 0;
  for (std::size_t i = first; i < end; ++i) sum = static_cast<std::uint16_t>(sum + bytes[i]);
  // Example: a sum of 0x1234 gives 0x10000 - 0x1234 = 0xEDCC, and 0x1234 + 0xEDCC wraps to 0; a
  // sum of 0 gives 0x10000, which the cast turns into 0.
  return static_cast<std::uint16_t>(0x10000 - sum);
}

// The word is stored big-endian right after the range, at `end`; since CheckWord indexes the bytes
// directly, callers first check that the record reaches past the word.
bool ChecksOut(std::span<const std::uint8_t> bytes, std::size_t first, std::size_t end) {
  return CheckWord(bytes, first, end) == In{bytes}.U16(end);
}

UNITDEF ReadUnit(const In& in, std::size_t offset, bool denominatorFirst) {
  const std::uint16_t first = in.U16(offset);
  const std::uint16_t second = in.U16(offset + 2);
  // Each entry is two 16-bit values and a decimal-code byte; the old layout keeps the denominator
  // first, so the pair is swapped into numerator, denominator order.
  return denominatorFirst ? UNITDEF{second, first, in.U8(offset + 4)} : UNITDEF{first, second, in.U8(offset + 4)};
}

// Always writes the current order, numerator first, whichever layout was read.
void WriteUnit(const Out& out, std::size_t offset, const UNITDEF& unit) {
  out.U16(offset, unit.numerator);
  out.U16(offset + 2, unit.denominator);
  out.U8(offset + 4, unit.decimalCode);
}

}  // namespace

CTMLItemParameters::CTMLItemParameters() : CTMLItem("Parameters") {
  // Only the first 15 of the 21 scales start at 1.0; the rest stay 0.
  std::fill(m_scales.begin(), m_scales.begin() + 15, 1.0);
}

bool CTMLItemParameters::Parse() {
  m_valid = false;
  // Decode fills the base fields before it checks the extension, so a false result can leave the
  // base fields already overwritten.
  m_valid = Decode(Data());
  return m_valid;
}

bool CTMLItemParameters::ParseAgain() {
  const auto record = Data();
  const bool reads = BaseReads(record) && (m_version < qv::kFirmwareLongRecord || ExtensionReads(record));
  // A valid block whose record no longer reads is left untouched and still valid; otherwise Parse
  // reruns and sets the valid flag from the new result.
  if (m_valid && !reads) return false;
  return Parse();
}

bool CTMLItemParameters::BaseReads(std::span<const std::uint8_t> record) const {
  // kBaseLength (1041) covers the base check word at 1039-1040 that ChecksOut reads.
  return record.size() >= kBaseLength && ChecksOut(record, 0, kBaseCheck);
}

bool CTMLItemParameters::ExtensionReads(std::span<const std::uint8_t> record) const {
  // The extension check covers bytes 1041-1099 only; the base bytes are not part of it.
  return record.size() >= kFullLength && ChecksOut(record, kExtensionByte, kExtensionCheck);
}

bool CTMLItemParameters::Decode(std::span<const std::uint8_t> record) {
  if (!BaseReads(record)) return false;
  DecodeBase(record);
  // Decode reads m_oldFormat and m_version but never sets them; they must describe the record's
  // layout and firmware before parsing.
  if (m_oldFormat) {
    DecodeOldTables(record);
  } else {
    DecodeCurrentTables(record);
  }
  // The distance unit is not stored in the record; it copies the velocity selection, so 0 (m/s)
  // gives 0 (m).
  m_distanceUnit = m_velocityUnit;
  // Records of older firmware stop at the base; from the long-record version on, a failing
  // extension makes the whole parse fail.
  if (m_version >= qv::kFirmwareLongRecord) {
    if (!ExtensionReads(record)) return false;
    DecodeExtension(record);
  }
  return true;
}

// The fields at the same places in both layouts.
void CTMLItemParameters::DecodeBase(std::span<const std::uint8_t> record) {
  const In in{record};
  m_sensitivityZ = in.U16(kSensitivityZ);
  m_calibZ = in.U16(kCalibZ);
  m_jerkDenominator = in.U32(kJerkDenominator);
  // Six signed 16-bit thresholds fill 8 to 19: jerk +T/-T, then low acceleration +B/-B, then
  // acceleration +A/-A.
  m_jerkThreshold = {in.I16(kThresholds), in.I16(kThresholds + 2)};
  m_accelThresholdLow = {in.I16(kThresholds + 4), in.I16(kThresholds + 6)};
  m_accelThreshold = {in.I16(kThresholds + 8), in.I16(kThresholds + 10)};
  m_integrationLimit = in.U32(kIntegrationLimit);
  m_languageCount = in.U8(kLanguageCount);
  for (std::size_t i = 0; i < m_identification.size(); ++i) m_identification[i] = in.U8(kIdentification + i);
  m_recorderValue1 = in.U32(kRecorderValue1);
  m_activeLimitSet = in.U8(kActiveSet);
  m_velocityUnit = in.U8(kVelocityUnit);
  m_accelerationUnit = in.U8(kAccelerationUnit);
  m_jerkUnit = in.U8(kJerkUnit);
  m_recorderValue2 = in.U8(kRecorderValue2);
  m_deviceLanguage = in.U8(kDeviceLanguage);
  for (std::size_t i = 0; i < m_recorderValues3.size(); ++i) m_recorderValues3[i] = in.U16(kRecorderValues3 + 2 * i);
  for (std::size_t i = 0; i < m_recorderValues4.size(); ++i) m_recorderValues4[i] = in.U32(kRecorderValues4 + 4 * i);
  m_baseCheck = in.U16(kBaseCheck);
}

void CTMLItemParameters::DecodeCurrentTables(std::span<const std::uint8_t> record) {
  const In in{record};
  // Table position i feeds entry kBaseUnitEntries[i]: position 7 at 24 + 5·7 = 59 fills entry 17,
  // the first jerk unit.
  for (int i = 0; i < 9; ++i) m_units[kBaseUnitEntries[i]] = ReadUnit(in, kUnitTable + kUnitSize * i, false);
  for (int slot = 0; slot < kLimitSetSlots; ++slot) {
    GWSDEF& set = m_limitSets[slot];
    // Slot 5 starts at 69 + 45·5 = 294, its mask at 294 + 43 = 337.
    const std::size_t at = kLimitSets + kSetSize * slot;
    set.number = in.U8(at);
    set.creepDurationRaw = in.U16(at + 1);
    for (int k = 0; k < GWSDEF::kRawLimits; ++k) set.rawLimits[k] = in.U32(at + 3 + 4 * k);
    set.enableMask = in.U16(at + 43);
    // Sets read from a record start with every tile flag 0; SetLimitSet, AppendLimitSet and
    // DeleteLimitSet raise the flags of the sets they change.
    set.tileFlags.fill(0);
  }
  // The count is kept as read and may exceed the sixteen slots; RepairLimitSetCount lowers it, and
  // the set operations cap it at sixteen when they use it.
  m_limitSetCount = in.U8(kSetCount);
  for (int entry = 0; entry < kLanguageEntries; ++entry)
    for (int b = 0; b < 4; ++b) m_languages[entry][b] = in.U8(kLanguageList + 4 * entry + b);
}

// Sets beyond the block's sixteen slots are dropped; their 2-byte limits are widened.
void CTMLItemParameters::DecodeOldTables(std::span<const std::uint8_t> record) {
  const In in{record};
  for (int i = 0; i < 9; ++i) m_units[kBaseUnitEntries[i]] = ReadUnit(in, kUnitTable + kUnitSize * i, true);
  for (int slot = 0; slot < kLimitSetSlots; ++slot) {
    GWSDEF& set = m_limitSets[slot];
    // Old slot 3 starts at 69 + 25·3 = 144, its mask at 144 + 23 = 167.
    const std::size_t at = kLimitSets + kOldSetSize * slot;
    set.number = in.U8(at);
    set.creepDurationRaw = in.U16(at + 1);
    // Two-byte old raw limits are zero-extended into the 32-bit fields.
    for (int k = 0; k < GWSDEF::kRawLimits; ++k) set.rawLimits[k] = in.U16(at + 3 + 2 * k);
    set.enableMask = in.U16(at + 23);
    set.tileFlags.fill(0);
  }
  // An old count of 20 becomes 16, matching the sixteen slots read above.
  m_limitSetCount = std::min<std::uint8_t>(in.U8(kOldSetCount), kLimitSetSlots);
  // Only six entries are filled, from the first three bytes of each 16-byte entry with the index
  // as fourth byte; entries 6-43 keep what they held before.
  for (std::size_t entry = 0; entry < kOldLanguageEntries; ++entry) {
    const std::size_t at = kOldLanguageList + kOldLanguageSize * entry;
    m_languages[entry] = {in.U8(at), in.U8(at + 1), in.U8(at + 2), static_cast<std::uint8_t>(entry)};
  }
}

void CTMLItemParameters::DecodeExtension(std::span<const std::uint8_t> record) {
  const In in{record};
  // The extension follows the base check word: flag byte, X and Y sensitivity and calibration,
  // then the ten X and Y units for entries 7-16.
  m_extensionByte = in.U8(kExtensionByte);
  m_sensitivityX = in.U16(kSensitivityX);
  m_calibX = in.U16(kCalibX);
  m_sensitivityY = in.U16(kSensitivityY);
  m_calibY = in.U16(kCalibY);
  for (int i = 0; i < 10; ++i) m_units[7 + i] = ReadUnit(in, kExtensionUnits + kUnitSize * i, false);
  m_extensionCheck = in.U16(kExtensionCheck);
}

void CTMLItemParameters::EncodeInto(std::span<std::uint8_t> record) {
  const Out out{record};
  out.U16(kSensitivityZ, m_sensitivityZ);
  out.U16(kCalibZ, m_calibZ);
  out.U32(kJerkDenominator, m_jerkDenominator);
  // Same order as decoding: jerk, low acceleration, acceleration, each positive then negative.
  const std::int16_t thresholds[6] = {m_jerkThreshold[0],     m_jerkThreshold[1],  m_accelThresholdLow[0],
                                      m_accelThresholdLow[1], m_accelThreshold[0], m_accelThreshold[1]};
  for (int i = 0; i < 6; ++i) out.I16(kThresholds + 2 * i, thresholds[i]);
  out.U32(kIntegrationLimit, m_integrationLimit);
  for (int i = 0; i < 9; ++i) WriteUnit(out, kUnitTable + kUnitSize * i, m_units[kBaseUnitEntries[i]]);
  for (int slot = 0; slot < kLimitSetSlots; ++slot) {
    const GWSDEF& set = m_limitSets[slot];
    const std::size_t at = kLimitSets + kSetSize * slot;
    out.U8(at, set.number);
    out.U16(at + 1, set.creepDurationRaw);
    for (int k = 0; k < GWSDEF::kRawLimits; ++k) out.U32(at + 3 + 4 * k, set.rawLimits[k]);
    out.U16(at + 43, set.enableMask);
  }
  // The count is written as held, even above sixteen; only RepairLimitSetCount lowers it.
  out.U8(kSetCount, m_limitSetCount);
  for (int entry = 0; entry < kLanguageEntries; ++entry)
    for (int b = 0; b < 4; ++b) out.U8(kLanguageList + 4 * entry + b, m_languages[entry][b]);
  out.U8(kLanguageCount, m_languageCount);
  for (std::size_t i = 0; i < m_identification.size(); ++i) out.U8(kIdentification + i, m_identification[i]);
  out.U32(kRecorderValue1, m_recorderValue1);
  out.U8(kActiveSet, m_activeLimitSet);
  out.U8(kVelocityUnit, m_velocityUnit);
  out.U8(kAccelerationUnit, m_accelerationUnit);
  out.U8(kJerkUnit, m_jerkUnit);
  out.U8(kRecorderValue2, m_recorderValue2);
  out.U8(kDeviceLanguage, m_deviceLanguage);
  for (std::size_t i = 0; i < m_recorderValues3.size(); ++i) out.U16(kRecorderValues3 + 2 * i, m_recorderValues3[i]);
  for (std::size_t i = 0; i < m_recorderValues4.size(); ++i) out.U32(kRecorderValues4 + 4 * i, m_recorderValues4[i]);
  // The check word is computed only after every base field is written, over the bytes now in the
  // record; a record shorter than 1041 gets no word because CheckWord would read past it.
  if (record.size() >= kBaseLength) {
    m_baseCheck = CheckWord(record, 0, kBaseCheck);
    out.U16(kBaseCheck, m_baseCheck);
  }
  // A base-length record, as older firmware holds, stops here and gets no extension.
  if (record.size() < kFullLength) return;
  out.U8(kExtensionByte, m_extensionByte);
  out.U16(kSensitivityX, m_sensitivityX);
  out.U16(kCalibX, m_calibX);
  out.U16(kSensitivityY, m_sensitivityY);
  out.U16(kCalibY, m_calibY);
  for (int i = 0; i < 10; ++i) WriteUnit(out, kExtensionUnits + kUnitSize * i, m_units[7 + i]);
  // Like the base word, computed last over 1041-1099 so that it matches the extension just
  // written.
  m_extensionCheck = CheckWord(record, kExtensionByte, kExtensionCheck);
  out.U16(kExtensionCheck, m_extensionCheck);
}

CTMLItemParameters& CTMLItemParameters::Encode() {
  // A record of 0 or 1 byte is left alone and its valid flag is not changed.
  if (m_length <= 1) return *this;
  // An old-layout block is marked valid without rewriting, since EncodeInto would write the
  // current layout over it.
  if (!m_oldFormat) EncodeInto(Data());
  m_valid = true;
  return *this;
}

bool CTMLItemParameters::CompareBlock(std::span<const std::uint8_t> bytes, float version) const {
  // Older firmware compares 1041 bytes, newer the block's whole length; either side shorter than
  // that count gives false.
  const std::size_t count = version < qv::kFirmwareLongRecord ? kBaseLength : m_length;
  const auto own = Data();
  if (own.size() < count || bytes.size() < count) return false;
  return std::equal(own.begin(), own.begin() + static_cast<std::ptrdiff_t>(count), bytes.begin());
}

void CTMLItemParameters::Reset() {
  m_actGWSNameRead.clear();
  for (GWSDEF& set : m_limitSets)
    for (std::u16string& name : set.names) name.clear();
  // With the layout flag cleared, a following parse reads the current layout unless the caller
  // sets the flag again.
  m_oldFormat = false;
  CTMLItem::Reset();
}

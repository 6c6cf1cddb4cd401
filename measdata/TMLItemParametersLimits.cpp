// Thresholds, unit table and raw limits derived from the sensitivities, and the
// operations on the limit-value sets and their names.
#include <algorithm>
#include <utility>

#include "measdata/Rounding.h"
#include "measdata/TMLItemParameters.h"

namespace {

// Twice the 9.8065 m/s² default gravity: the acceleration that the sensitivity's counts stand for.
constexpr double kTwoG = 19.613;  // m/s², what a sensitivity's counts stand for
constexpr double kJerkDenominator = 13300.0;

// The wrapped 16-bit value is taken as signed, so a result of 0xFFFF reads as -1.
std::int16_t ToI16(double value) { return static_cast<std::int16_t>(WrapToU16(value)); }

// A set's names fit the recorder's name fields.
void CutNames(GWSDEF& set) {
  for (std::u16string& name : set.names)
    if (name.size() > GWSDEF::kMaxNameLength) name.resize(GWSDEF::kMaxNameLength);
}

}  // namespace

bool CTMLItemParameters::ComputeThresholds(bool keepRawLimits) {
  m_jerkDenominator = static_cast<std::uint32_t>(kJerkDenominator);
  // Restores each language entry's fourth byte to its own index, as the old layout's reading and
  // SetDefaults also store it.
  for (int entry = 0; entry < kLanguageEntries; ++entry) m_languages[entry][3] = static_cast<std::uint8_t>(entry);
  KeepActiveSetInCount();
  const double s = m_sensitivityZ;
  const double fs = m_sampleRate;
  // With the factory sensitivity 25876 and a rate of 50: t ≈ 25876·63.84/256/19.613 ≈ 329.0, a ≈
  // 250.7 and b ≈ 10.6 before rounding.
  const std::int16_t t = ToI16(RoundHalfUp(s * (kJerkDenominator * 2.4 / 10 / fs) / 256 / kTwoG));
  const std::int16_t a = ToI16(RoundHalfUp(s * 1.9 / 10 / kTwoG));
  const std::int16_t b = ToI16(RoundHalfUp(s * 0.08 / 10 / kTwoG));
  m_jerkThreshold = {t, static_cast<std::int16_t>(-t)};
  m_accelThreshold = {a, static_cast<std::int16_t>(-a)};
  m_accelThresholdLow = {b, static_cast<std::int16_t>(-b)};
  // 39.226 is 2·19.613; the factory values give 25876·50/39.226 ≈ 32983.2, which fits 16 bits.
  m_integrationLimit = WrapToU16(RoundHalfUp(s * fs / 39.226));
  ComputeUnitTable();
  // With the flag true the sets keep their raw limits as they are, even though the unit table has
  // just changed.
  if (!keepRawLimits) ComputeRawLimits();
  // Encode only rewrites the record when its length is above one and the layout is not the old
  // one.
  Encode();
  return true;
}

// An active index at or past the count becomes the last set: count 4 and index 7 give 3.
void CTMLItemParameters::KeepActiveSetInCount() {
  // With no sets the active index stays 0 rather than wrapping to 255.
  if (m_activeLimitSet >= m_limitSetCount) m_activeLimitSet = m_limitSetCount == 0 ? 0 : m_limitSetCount - 1;
}

bool CTMLItemParameters::RepairLimitSetCount() {
  if (m_limitSetCount <= kLimitSetSlots) return false;
  // Example: a count of 40 becomes 6, the factory sets, and an active index of 20 becomes 5.
  m_limitSetCount = kFactorySetCount;
  KeepActiveSetInCount();
  // A block that did not read stays not valid: a write must not take it for a good one.
  if (m_valid) Encode();
  return true;
}

void CTMLItemParameters::ComputeUnitTable() {
  const double s = m_sensitivityZ;
  const double fs = m_sampleRate;
  // 2 g in each acceleration unit (m/s², mg, g, Gal, ft/s²); divided by an axis's sensitivity it
  // gives that unit per count.
  const double perCount[] = {kTwoG, 2000.0, 2.0, 1961.3, kTwoG / kMetresPerFoot};  // m/s², mg, g, Gal, f/s² for 2 g
  double values[kUnitCount] = {};
  // Velocity per count is acceleration per count times the sample period: 19.613/50/25876 ≈
  // 1.52e-5 m/s for the factory values.
  values[0] = kTwoG / fs / s;
  values[1] = kTwoG / fs / s / kMetresPerFoot;
  const double sensitivities[3] = {s, static_cast<double>(m_sensitivityX), static_cast<double>(m_sensitivityY)};
  for (int axis = 0; axis < 3; ++axis)
    for (int unit = 0; unit < 5; ++unit) values[2 + 5 * axis + unit] = perCount[unit] / sensitivities[axis];
  values[17] = fs * 256 / s * kTwoG / kJerkDenominator;
  values[18] = values[17] / kMetresPerFoot;
  for (int entry = 0; entry < kUnitCount; ++entry) {
    UNITDEF& unit = m_units[entry];
    // Each value is scaled by its decimal divisor and kept as the fraction numerator/denominator
    // that ApproximateFraction picks.
    ApproximateFraction(GetDecimalDivisor(unit.decimalCode) * values[entry], unit.numerator, unit.denominator);
  }
}

void CTMLItemParameters::ComputeRawLimits() {
  // Sets beyond the sixteen slots have no storage and are skipped.
  const int sets = std::min<int>(m_limitSetCount, kLimitSetSlots);
  for (int i = 0; i < sets; ++i) {
    GWSDEF& set = m_limitSets[i];
    for (int k = 0; k < GWSDEF::kLimits; ++k) {
      if (!set.IsEnabled(k) || set.limits[k] == GWSDEF::kNotSet) continue;
      if (GWSDEF::RawUnitOf(k) == GWSDEF::RawUnit::Samples) {
        // A limit kept in samples becomes the creep duration: limit 0 of 1.5 at a rate of 50 gives
        // 75.
        set.creepDurationRaw = WrapToU16(RoundHalfUp(set.limits[0] * m_sampleRate));
        continue;
      }
      const UNITDEF& unit = m_units[RawLimitEntry(k)];
      // The inverse of the unit's value per count: raw = divisor·limit·denominator/numerator;
      // limit k goes to raw slot k-1, since limit 0 uses the creep field instead.
      const double raw =
          RoundHalfUp(GetDecimalDivisor(unit.decimalCode) * set.limits[k] / unit.numerator * unit.denominator);
      set.rawLimits[k - 1] = WrapToU32(raw);
    }
  }
}

bool CTMLItemParameters::SetLimitSet(std::size_t index, GWSDEF set) {
  // Only sets already counted can be replaced; the set count does not change.
  if (index >= m_limitSetCount || index >= kLimitSetSlots) return false;
  CutNames(set);
  // Marks the set as changed, as the append and delete paths also do.
  set.tileFlags.fill(1);
  m_limitSets[index] = std::move(set);
  return true;
}

bool CTMLItemParameters::DeleteLimitSet(std::size_t index) {
  const std::size_t count = std::min<std::size_t>(m_limitSetCount, kLimitSetSlots);
  if (index >= count) return false;
  // Sets before the deleted one keep their place with flags 0; from the deleted slot on, each
  // takes its successor and is flagged changed, while slot 15 has no successor and keeps its
  // content.
  for (std::size_t slot = 0; slot < count; ++slot) {
    if (slot < index) {
      m_limitSets[slot].tileFlags.fill(0);
      continue;
    }
    if (slot + 1 < kLimitSetSlots) m_limitSets[slot] = m_limitSets[slot + 1];
    m_limitSets[slot].tileFlags.fill(1);
  }
  // A count above sixteen was capped first, so it drops to 15, not to one less than the stored
  // count.
  m_limitSetCount = static_cast<std::uint8_t>(count - 1);
  // The active set stays the set it was; when that set is gone, the first set becomes active.
  if (m_activeLimitSet == index)
    m_activeLimitSet = 0;
  else if (m_activeLimitSet > index && m_activeLimitSet < count)
    --m_activeLimitSet;
  return true;
}

bool CTMLItemParameters::AppendLimitSet(GWSDEF set) {
  if (m_limitSetCount >= kLimitSetSlots) return false;
  // The number is taken before the set is stored, so the new set itself is not among those
  // checked.
  set.number = NewSetNumber();
  CutNames(set);
  set.tileFlags.fill(1);
  m_limitSets[m_limitSetCount] = std::move(set);
  ++m_limitSetCount;
  return true;
}

std::uint8_t CTMLItemParameters::NewSetNumber() const {
  const auto inUse = m_limitSets.begin() + std::min<int>(m_limitSetCount, kLimitSetSlots);
  const auto taken = [&](int number) {
    return std::any_of(m_limitSets.begin(), inUse, [number](const GWSDEF& set) { return set.number == number; });
  };
  // Example: with 3 sets, 164 is used unless a set already has it; otherwise the lowest free
  // number from 161 to 176, and 161 when all are taken.
  const int slotNumber = kFirstUserSetNumber + m_limitSetCount;
  if (m_limitSetCount < kLimitSetSlots && !taken(slotNumber)) return static_cast<std::uint8_t>(slotNumber);
  for (int number = kFirstUserSetNumber; number < kFirstUserSetNumber + kLimitSetSlots; ++number)
    if (!taken(number)) return static_cast<std::uint8_t>(number);
  return kFirstUserSetNumber;
}

const GWSDEF* CTMLItemParameters::ActiveLimitSet() const {
  if (m_activeLimitSet >= m_limitSetCount || m_activeLimitSet >= kLimitSetSlots) return nullptr;
  return &m_limitSets[m_activeLimitSet];
}

const GWSDEF* CTMLItemParameters::ActiveSetInLanguage() const {
  // The language indexes the names array, so a language at or past the table gives no set.
  return m_deviceLanguage < qv::kRecorderLanguages ? ActiveLimitSet() : nullptr;
}

GWSDEF* CTMLItemParameters::ActiveSetInLanguage() {
  // Shares the const overload's rule and returns the same slot as writable.
  return const_cast<GWSDEF*>(std::as_const(*this).ActiveSetInLanguage());
}

std::u16string CTMLItemParameters::GetActiveLimitSetName() const {
  const GWSDEF* set = ActiveSetInLanguage();
  return set ? set->names[m_deviceLanguage] : std::u16string();
}

void CTMLItemParameters::SetActiveLimitSetName(std::u16string_view name) {
  // Without an active set, or with the language out of range, the name is dropped.
  if (GWSDEF* set = ActiveSetInLanguage()) set->names[m_deviceLanguage] = name.substr(0, GWSDEF::kMaxNameLength);
}

std::u16string CTMLItemParameters::GetLimitSetName(std::size_t index) const {
  if (index >= kLimitSetSlots || m_deviceLanguage >= qv::kRecorderLanguages) return {};
  return m_limitSets[index].names[m_deviceLanguage];
}

void CTMLItemParameters::ApplyActGWSName(std::u16string_view text) {
  // The text is kept, cut to the name length, even when there is no active set to receive it.
  m_actGWSNameRead = text.substr(0, GWSDEF::kMaxNameLength);
  SetActiveLimitSetName(text);
}

bool CTMLItemParameters::Prepare() {
  Encode();
  m_appended = 0;
  const std::u16string name = GetActiveLimitSetName();
  // An empty name, as with no active set, adds no sibling record.
  if (name.empty()) return true;
  return AppendSibling(kSetNameTag, name);
}

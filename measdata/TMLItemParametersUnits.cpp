// Scales and unit labels of the sample channels, and the recorder's identification.
#include <string>

#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/TMLItemParameters.h"

namespace {

// Scale-table slots of the first unit of each quantity.
constexpr int kZScale = 0, kXScale = 5, kYScale = 10, kVelocityScale = 15, kJerkScale = 17, kDistanceScale = 19;
// There are five acceleration units, matching the gap of 5 between the Z, X and Y slots. Velocity,
// jerk and distance have two units each, in slots 15–16, 17–18 and 19–20.
constexpr std::uint8_t kAccelerationUnits = 5, kTwoUnits = 2;

// A selection at or past the unit count falls back to the first unit: InRange(7, 5) gives 0 and
// InRange(1, 2) gives 1.
std::uint8_t InRange(std::uint8_t selection, std::uint8_t units) { return selection < units ? selection : 0; }

std::u16string Text(qv::TextId id) { return std::u16string(g_UIText[id]); }

// Two lowercase hex digits, high nibble first, so 0x3A gives "3a".
std::u16string HexByte(std::uint8_t value) {
  static constexpr char16_t kDigits[] = u"0123456789abcdef";
  return {kDigits[value >> 4], kDigits[value & 0x0F]};
}

// Two BCD digits as a number; nothing when a nibble is not a decimal digit.
std::optional<int> Bcd(std::uint8_t value) {
  // For example, 0x25 gives 25, while 0x2A gives nothing because its low nibble is above 9.
  if ((value >> 4) > 9 || (value & 0x0F) > 9) return std::nullopt;
  return (value >> 4) * 10 + (value & 0x0F);
}

}  // namespace

// A zero denominator is stored back as 1 before dividing, which is why this changes m_units. For
// example, numerator 981, denominator 100 and decimal code 3 give 981 / 100 / 10 = 0.981.
double CTMLItemParameters::UnitValue(int entry) {
  UNITDEF& unit = m_units[entry];
  if (unit.denominator == 0) unit.denominator = 1;
  return static_cast<double>(unit.numerator) / unit.denominator / GetDecimalDivisor(unit.decimalCode);
}

// Each ...ScaleOf call recomputes its slot from the unit table and returns a pointer to that slot,
// so a later call for the same slot rewrites the value seen through an earlier pointer.
const double* CTMLItemParameters::GetAccelerationScaleOf(std::uint8_t selection) {
  const std::uint8_t s = InRange(selection, kAccelerationUnits);
  // A quantity's unit-table entries lie next to each other, one per unit, in the same order as its
  // scale slots.
  m_scales[kZScale + s] = UnitValue(kZEntry + s);
  return &m_scales[kZScale + s];
}

const double* CTMLItemParameters::GetXAccelerationScaleOf(std::uint8_t selection) {
  const std::uint8_t s = InRange(selection, kAccelerationUnits);
  m_scales[kXScale + s] = UnitValue(kXEntry + s);
  return &m_scales[kXScale + s];
}

const double* CTMLItemParameters::GetYAccelerationScaleOf(std::uint8_t selection) {
  const std::uint8_t s = InRange(selection, kAccelerationUnits);
  m_scales[kYScale + s] = UnitValue(kYEntry + s);
  return &m_scales[kYScale + s];
}

const double* CTMLItemParameters::GetVelocityScaleOf(std::uint8_t selection) {
  const std::uint8_t s = InRange(selection, kTwoUnits);
  // Only the velocity scale is multiplied by m_velocityDivisor.
  m_scales[kVelocityScale + s] = UnitValue(kVelocityEntry + s) * m_velocityDivisor;
  return &m_scales[kVelocityScale + s];
}

const double* CTMLItemParameters::GetJerkScaleOf(std::uint8_t selection) {
  const std::uint8_t s = InRange(selection, kTwoUnits);
  m_scales[kJerkScale + s] = UnitValue(kJerkEntry + s);
  return &m_scales[kJerkScale + s];
}

// Unlike the other scales, distance ignores the unit table and fills both slots on every call. A
// zero Z sensitivity is stored back as 1. With divisors 1, gravity 9.81, rate 100 and sensitivity
// 1, metres get 2 * 9.81 / 100 / 100 = 0.001962 and feet get 0.001962 / 0.3048 ≈ 0.006437.
const double* CTMLItemParameters::GetDistanceScale(std::uint8_t selection) {
  if (m_sensitivityZ == 0) m_sensitivityZ = 1;
  const double fs = m_sampleRate;
  const double divisors = m_distanceDivisor * static_cast<double>(m_velocityDivisor);
  m_scales[kDistanceScale] = divisors * 2 * m_gravity / fs / fs / m_sensitivityZ;
  m_scales[kDistanceScale + 1] = divisors * 2 * m_gravity / kMetresPerFoot / fs / fs / m_sensitivityZ;
  return &m_scales[kDistanceScale + InRange(selection, kTwoUnits)];
}

int CTMLItemParameters::RawLimitEntry(int k) {
  // Samples, velocity and any value outside these cases all map to the velocity entry.
  switch (GWSDEF::RawUnitOf(k)) {
    case GWSDEF::RawUnit::Acceleration:
      return kZEntry;
    case GWSDEF::RawUnit::Jerk:
      return kJerkEntry;
    case GWSDEF::RawUnit::Samples:
    case GWSDEF::RawUnit::Velocity:
      break;
  }
  return kVelocityEntry;
}

// Always uses the first unit of the quantity, whatever the current selection, and leaves the
// stored selections unchanged.
const double* CTMLItemParameters::GetRawLimitScale(int k) {
  switch (RawLimitEntry(k)) {
    case kZEntry:
      return GetAccelerationScaleOf(0);
    case kJerkEntry:
      return GetJerkScaleOf(0);
    default:
      return GetVelocityScaleOf(0);
  }
}

// Called only for the side effect of the getters: each stored selection that is out of range is
// reset to 0 and its slot refreshed. X and Y share m_accelerationUnit; the distance unit is not
// touched.
void CTMLItemParameters::ResetSelectionsOutOfRange() {
  GetVelocityScale();
  GetAccelerationScale();
  GetJerkScale();
}

const double* CTMLItemParameters::GetAccelerationScale() {
  // The clamped selection is stored back so that the unit label and later calls agree with the
  // scale returned.
  m_accelerationUnit = InRange(m_accelerationUnit, kAccelerationUnits);
  return GetAccelerationScaleOf(m_accelerationUnit);
}

const double* CTMLItemParameters::GetXAccelerationScale() {
  m_accelerationUnit = InRange(m_accelerationUnit, kAccelerationUnits);
  return GetXAccelerationScaleOf(m_accelerationUnit);
}

const double* CTMLItemParameters::GetYAccelerationScale() {
  m_accelerationUnit = InRange(m_accelerationUnit, kAccelerationUnits);
  return GetYAccelerationScaleOf(m_accelerationUnit);
}

const double* CTMLItemParameters::GetVelocityScale() {
  m_velocityUnit = InRange(m_velocityUnit, kTwoUnits);
  return GetVelocityScaleOf(m_velocityUnit);
}

const double* CTMLItemParameters::GetJerkScale() {
  m_jerkUnit = InRange(m_jerkUnit, kTwoUnits);
  return GetJerkScaleOf(m_jerkUnit);
}

std::u16string CTMLItemParameters::GetAccelerationUnitLabel() const {
  // Reads the stored selection unclamped. Selection 0 and any value above 4 give the default
  // label.
  switch (m_accelerationUnit) {
    case 1:
      return Text(qv::TextId::UnitMilliG);
    case 2:
      return Text(qv::TextId::UnitG);
    case 3:
      return Text(qv::TextId::UnitGal);
    case 4:
      return Text(qv::TextId::UnitFeetPerSecond2);
    default:
      return Text(qv::TextId::UnitMetresPerSecond2);
  }
}

std::u16string CTMLItemParameters::GetVelocityUnitLabel() const { return Text(m_velocityUnit == 1 ? qv::TextId::UnitFeetPerSecond : qv::TextId::UnitMetresPerSecond); }

std::u16string CTMLItemParameters::GetJerkUnitLabel() const { return Text(m_jerkUnit == 1 ? qv::TextId::UnitFeetPerSecond3 : qv::TextId::UnitMetresPerSecond3); }

// These two labels are literals, not taken from the text table. Any value other than 1 gives
// metres.
std::u16string CTMLItemParameters::GetDistanceUnitLabel() const { return m_distanceUnit == 1 ? u"ft" : u"m"; }

std::u16string CTMLItemParameters::GetSerialNumber() const {
  std::u16string serial;
  // The first six identification bytes become 12 hex digits.
  for (int i = 0; i < 6; ++i) serial += HexByte(m_identification[i]);
  return serial;
}

// Bytes 6 to 9 hold day, month, century and year as BCD. The year is century * 100 + year. Any
// nibble above 9 gives nothing.
std::optional<TMLDateTime> CTMLItemParameters::GetCalibrationDate() const {
  const auto day = Bcd(m_identification[6]);
  const auto month = Bcd(m_identification[7]);
  const auto century = Bcd(m_identification[8]);
  const auto year = Bcd(m_identification[9]);
  if (!day || !month || !century || !year) return std::nullopt;
  return MakeDateTime(*century * 100 + *year, *month, *day, 0, 0, 0);
}

bool CTMLItemParameters::UsesDecimalComma() const {
  // A language index beyond the table gives false rather than reading past it.
  return m_deviceLanguage < kLanguageEntries && m_languages[m_deviceLanguage][1] == 0x20;
}

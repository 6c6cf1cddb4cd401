// The editor's units from the parameter block, and limits between raw, shown and SI values.
#include "app/pages/LimitUnits.h"

#include <cmath>
#include <limits>

#include "base/UITextTable.h"
#include "measdata/TMLItemParameters.h"

namespace {

constexpr double kLargestCreepSamples = std::numeric_limits<std::uint16_t>::max();
// The record's 32-bit raw limits are unsigned, but the report page and the report read them as
// signed numbers: beyond this count they would show and check another number.
constexpr double kLargestRawLimit = std::numeric_limits<std::int32_t>::max();
constexpr double kCountRoom = 0.25;

// The decimals of the selected unit among a quantity's entries; a selection out of range counts as 0.
int Decimals(const CTMLItemParameters& block, int firstEntry, std::uint8_t selection, std::uint8_t lastSelection) {
  const int offset = selection > lastSelection ? 0 : selection;
  return block.m_units[static_cast<std::size_t>(firstEntry + offset)].decimalCode;
}

// The raw count a shown value becomes.
double RawCount(double value, int k, const LimitUnits& units) {
  if (GWSDEF::RawUnitOf(k) == GWSDEF::RawUnit::Samples) return value * units.sampleRate;
  return value / units.UnitOfLimit(k).scale;
}

}  // namespace

LimitUnits LimitUnits::Of(CTMLItemParameters& block) {
  LimitUnits units;
  units.velocity = {block.GetVelocityUnitLabel(), *block.GetVelocityScaleOf(block.m_velocityUnit),
                    Decimals(block, CTMLItemParameters::kVelocityEntry, block.m_velocityUnit, 1)};
  units.acceleration = {block.GetAccelerationUnitLabel(), *block.GetAccelerationScaleOf(block.m_accelerationUnit),
                        Decimals(block, CTMLItemParameters::kZEntry, block.m_accelerationUnit, 4)};
  units.jerk = {block.GetJerkUnitLabel(), *block.GetJerkScaleOf(block.m_jerkUnit),
                Decimals(block, CTMLItemParameters::kJerkEntry, block.m_jerkUnit, 1)};
  units.sampleRate = block.m_sampleRate;
  units.decimalComma = block.UsesDecimalComma();
  return units;
}

LimitUnit LimitUnits::UnitOfLimit(int k) const {
  switch (GWSDEF::RawUnitOf(k)) {
    case GWSDEF::RawUnit::Samples:
      return {std::u16string(g_UIText[qv::TextId::UnitSeconds]), sampleRate > 0 ? 1.0 / sampleRate : 0.0,
              kCreepDurationDecimals};
    case GWSDEF::RawUnit::Acceleration:
      return acceleration;
    case GWSDEF::RawUnit::Jerk:
      return jerk;
    case GWSDEF::RawUnit::Velocity:
      break;
  }
  return velocity;
}

std::optional<double> ShownLimit(const GWSDEF& set, int k, const LimitUnits& units) {
  if (k < 0 || k >= GWSDEF::kLimits) return std::nullopt;
  if (k == 0) {
    if (units.sampleRate == 0) return std::nullopt;
    return static_cast<double>(set.creepDurationRaw) / units.sampleRate;
  }
  return static_cast<double>(set.rawLimits[static_cast<std::size_t>(k - 1)]) * units.UnitOfLimit(k).scale;
}

bool FitsRawField(double value, int k, const LimitUnits& units) {
  if (!std::isfinite(value) || value < 0.0) return false;
  const double largest = k == 0 ? kLargestCreepSamples : kLargestRawLimit;
  // The block rounds the count half up, by a calculation of its own that may differ from this
  // one in the last digits: a quarter count of room takes the largest count shown and read back,
  // and nothing that either calculation could round past the field.
  return RawCount(value, k, units) <= largest + kCountRoom;
}

double LargestShownLimit(int k, const LimitUnits& units) {
  if (k == 0 && units.sampleRate == 0) return 0.0;
  const double largest = k == 0 ? kLargestCreepSamples / units.sampleRate : kLargestRawLimit * units.UnitOfLimit(k).scale;
  // Typed values are read as 32-bit floats: the largest of them that the field takes.
  float value = static_cast<float>(largest);
  while (value > 0.0f && !FitsRawField(value, k, units)) value = std::nextafter(value, 0.0f);
  return value;
}

void LimitsToSI(GWSDEF& set, const LimitUnits& shown, CTMLItemParameters& block) {
  for (int k = 1; k < GWSDEF::kLimits; ++k) {
    if (!set.IsEnabled(k)) continue;
    double& limit = set.limits[static_cast<std::size_t>(k)];
    limit = limit / shown.UnitOfLimit(k).scale * *block.GetRawLimitScale(k);
  }
}

// The ride's figures from the results record, converted with the parameter block's stored units.
#include "app/report/FigureTexts.h"

#include <cmath>
#include <cstdlib>

#include "base/Numbers.h"
#include "base/UITextTable.h"
#include "base/Utf16.h"
#include "measdata/TMLFile.h"

namespace {

enum class Quantity { Velocity, Duration, Jerk, Acceleration };

// The raw figure of the results record, as the limits are compared with it.
using RawFigure = std::int32_t (*)(const CTMLItemResults&);

struct FigureDefinition {
  Quantity quantity;
  RawFigure raw;
  int maximumLimit;  // -1: none
  int minimumLimit;
};

constexpr std::array<FigureDefinition, kRideFigureCount> kFigures{{
    {Quantity::Velocity, [](const CTMLItemResults& r) { return r.m_maxVelocity; }, 9, 10},
    {Quantity::Duration, [](const CTMLItemResults& r) -> std::int32_t { return r.m_constantSpeedDuration; }, -1, -1},
    {Quantity::Velocity, [](const CTMLItemResults& r) { return r.m_creepVelocity; }, 1, 2},
    {Quantity::Duration, [](const CTMLItemResults& r) -> std::int32_t { return r.m_creepDuration; }, 0, -1},
    {Quantity::Jerk, [](const CTMLItemResults& r) { return r.m_startJerk; }, 7, -1},
    {Quantity::Jerk, [](const CTMLItemResults& r) { return r.m_stopJerk; }, 8, -1},
    {Quantity::Acceleration, [](const CTMLItemResults& r) { return r.m_accelerationPeak; }, 3, 4},
    {Quantity::Acceleration, [](const CTMLItemResults& r) { return r.m_decelerationPeak; }, 5, 6},
    {Quantity::Duration, [](const CTMLItemResults& r) -> std::int32_t { return r.m_rideDuration; }, -1, -1},
}};

// Unit-table entries of each quantity's first unit.
constexpr int kVelocityEntry = 0;
constexpr int kAccelerationEntry = 2;
constexpr int kJerkEntry = 17;
constexpr std::uint8_t kVelocityUnits = 2;
constexpr std::uint8_t kAccelerationUnits = 5;
constexpr std::uint8_t kJerkUnits = 2;
constexpr int kDurationDecimals = 1;
constexpr std::u16string_view kSeconds = u"s";

// A raw value in a quantity's unit is raw × scale ÷ divisor, written with `decimals` decimals.
struct Conversion {
  double scale = 1.0;
  double divisor = 1.0;
  int decimals = 0;
  std::u16string unit;

  double Of(double raw) const { return raw * scale / divisor; }
};

// A divisor of 0 from a damaged file divides by 1.
double Divisor(unsigned value) { return value != 0 ? value : 1.0; }

// The decimal code of the unit-table entry of `selection`, taken as the number of decimals; a
// selection outside the quantity's units counts as its first.
int Decimals(const CTMLItemParameters& parameters, int firstEntry, std::uint8_t selection, std::uint8_t units) {
  return parameters.m_units[firstEntry + (selection < units ? selection : 0)].decimalCode;
}

Conversion ConversionOf(Quantity quantity, CTMLFile& file) {
  CTMLItemParameters& p = file.m_parameters;
  switch (quantity) {
    case Quantity::Velocity:
      return {*p.GetVelocityScale(), Divisor(file.m_results.m_velocityDivisor),
              Decimals(p, kVelocityEntry, p.m_velocityUnit, kVelocityUnits), p.GetVelocityUnitLabel()};
    case Quantity::Duration:
      return {1.0, Divisor(p.m_sampleRate), kDurationDecimals, std::u16string(kSeconds)};
    case Quantity::Jerk:
      return {*p.GetJerkScale(), 1.0, Decimals(p, kJerkEntry, p.m_jerkUnit, kJerkUnits), p.GetJerkUnitLabel()};
    case Quantity::Acceleration:
      break;
  }
  return {*p.GetAccelerationScale(), 1.0, Decimals(p, kAccelerationEntry, p.m_accelerationUnit, kAccelerationUnits),
          p.GetAccelerationUnitLabel()};
}

std::u16string NumberText(double value, int decimals, bool decimalComma) {
  return qv::AsciiToUtf16(qv::ApplyDecimalComma(qv::FormatFixed(std::fabs(value), decimals), decimalComma));
}

// Limit 0 is the 16-bit creep duration in samples, limits 1 to 10 the set's 32-bit raw limits,
// which are signed numbers as the limit check compares them.
std::int32_t RawLimit(const GWSDEF& set, int limit) {
  if (limit == 0) return set.creepDurationRaw;
  return static_cast<std::int32_t>(set.rawLimits[static_cast<std::size_t>(limit - 1)]);
}

FigureText MakeFigure(const FigureDefinition& definition, const Conversion& conversion, const CTMLItemResults& results,
                      const GWSDEF& set, bool decimalComma) {
  FigureText figure;
  const std::int32_t raw = definition.raw(results);
  figure.text = NumberText(conversion.Of(raw), conversion.decimals, decimalComma);
  figure.unit = conversion.unit;
  figure.maximumLimit = definition.maximumLimit;
  figure.minimumLimit = definition.minimumLimit;
  std::int32_t maximum = 0;
  std::int32_t minimum = 0;
  // Written like the figure, by its magnitude: the text says what the check compares.
  if (definition.maximumLimit >= 0) {
    maximum = RawLimit(set, definition.maximumLimit);
    figure.maximumEnabled = set.IsEnabled(definition.maximumLimit);
    figure.maximumText = NumberText(conversion.Of(maximum), conversion.decimals, decimalComma);
  }
  if (definition.minimumLimit >= 0) {
    minimum = RawLimit(set, definition.minimumLimit);
    figure.minimumEnabled = set.IsEnabled(definition.minimumLimit);
    figure.minimumText = NumberText(conversion.Of(minimum), conversion.decimals, decimalComma);
  }
  figure.check = CheckLimits(raw, figure.maximumEnabled, maximum, figure.minimumEnabled, minimum);
  return figure;
}

// The nine values; all 0 unless every axis had vibration cycles.
std::array<std::u16string, kVibrationValueCount> VibrationTexts(CTMLFile& file, const Conversion& acceleration,
                                                                bool decimalComma) {
  CTMLItemParameters& p = file.m_parameters;
  const auto& axes = file.m_results.m_vibration;
  const bool cycles = axes[0].cycleCount != 0 && axes[1].cycleCount != 0 && axes[2].cycleCount != 0;
  const std::array<double, 3> scales{*p.GetXAccelerationScale(), *p.GetYAccelerationScale(), *p.GetAccelerationScale()};
  std::array<std::u16string, kVibrationValueCount> texts;
  for (std::size_t axis = 0; axis < axes.size(); ++axis) {
    const VIBRESULTDEF& v = axes[axis];
    const std::array<std::int16_t, 3> raw{v.maxPeakToPeak, v.a95, v.maxZeroToPeak};
    for (std::size_t kind = 0; kind < raw.size(); ++kind) {
      const double value = cycles ? raw[kind] * scales[axis] : 0.0;
      texts[3 * axis + kind] = value == 0.0 ? std::u16string(kNotAvailable) : NumberText(value, acceleration.decimals, decimalComma);
    }
  }
  return texts;
}

}  // namespace

LimitCheck CheckLimits(std::int32_t value, bool maximumEnabled, std::int32_t maximum, bool minimumEnabled,
                       std::int32_t minimum) {
  if (!maximumEnabled && !minimumEnabled) return LimitCheck::NotChecked;
  // In 64 bits, where the magnitude of the most negative 32-bit number fits.
  const auto magnitude = [](std::int32_t v) { return std::abs(static_cast<std::int64_t>(v)); };
  if (minimumEnabled && magnitude(value) < magnitude(minimum)) return LimitCheck::Broken;
  if (maximumEnabled && magnitude(value) > magnitude(maximum)) return LimitCheck::Broken;
  return LimitCheck::Kept;
}

FigureTexts ComputeFigureTexts(CTMLFile& file) {
  FigureTexts out;
  const bool decimalComma = file.m_parameters.UsesDecimalComma();
  const GWSDEF* active = file.m_parameters.ActiveLimitSet();
  const GWSDEF set = active != nullptr ? *active : GWSDEF{};
  for (std::size_t k = 0; k < kFigures.size(); ++k) {
    const Conversion conversion = ConversionOf(kFigures[k].quantity, file);
    out.figures[k] = MakeFigure(kFigures[k], conversion, file.m_results, set, decimalComma);
  }
  const Conversion acceleration = ConversionOf(Quantity::Acceleration, file);
  out.vibration = VibrationTexts(file, acceleration, decimalComma);
  out.accelerationUnit = acceleration.unit;
  out.limitSetName = file.m_parameters.GetActiveLimitSetName();
  return out;
}

bool HasTrueFigures(const CTMLFile& file) { return file.m_results.m_valid && file.m_parameters.m_valid; }

std::u16string VibrationAxisHeading(std::size_t axis) {
  return std::u16string(kVibrationAxes[axis]) + u"-" + std::u16string(g_UIText[qv::TextId::Acceleration]);
}

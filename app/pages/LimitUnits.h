// How the limit-value set editor shows limits: per quantity the unit's label, the value of one raw
// count in it and its decimals, the sample rate for the creep duration and the decimal separator;
// with the conversions between raw, shown and SI values and the range a typed value must keep.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "measdata/GWSDef.h"

class CTMLItemParameters;

struct LimitUnit {
  std::u16string label;
  double scale = 0.0;  // the value of one raw count in this unit
  int decimals = 0;
};

struct LimitUnits {
  static constexpr int kCreepDurationDecimals = 1;

  LimitUnit velocity;
  LimitUnit acceleration;
  LimitUnit jerk;
  std::uint8_t sampleRate = 0;  // samples per second: the creep duration's raw unit
  bool decimalComma = false;

  // The units of the block's selections, its sample rate and its recorder language's separator.
  static LimitUnits Of(CTMLItemParameters& block);

  // The unit limit k is shown in; the creep duration's scale is one sample, 0 without a sample rate.
  LimitUnit UnitOfLimit(int k) const;
};

// What the edit of limit k shows for the set's raw value; nothing for the creep duration when
// there is no sample rate to divide by.
std::optional<double> ShownLimit(const GWSDEF& set, int k, const LimitUnits& units);

// Whether a shown value of limit k becomes a raw value its field holds as it is read: a finite
// number from 0 up to the largest count (16 bits of samples for the creep duration, else the
// largest signed 32-bit number, as the limits are read for the report).
bool FitsRawField(double value, int k, const LimitUnits& units);
// The largest value of limit k, in its shown unit, that a typed number (a 32-bit float) can have
// and FitsRawField takes.
double LargestShownLimit(int k, const LimitUnits& units);

// Turns limits 1 to 10 that the set uses from the `shown` units into SI units, which the block
// then turns into raw values; limits not in use keep their SI values, and the creep duration is
// in seconds either way.
void LimitsToSI(GWSDEF& set, const LimitUnits& shown, CTMLItemParameters& block);

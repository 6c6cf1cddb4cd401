// The ride's figures as the report page and the report show them: each figure in the units
// stored in the measurement's parameter block with its text, and checked against the active
// limit-value set of that parameter block.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "measdata/GWSDef.h"

class CTMLFile;

// What a figure's limits say about it.
enum class LimitCheck { NotChecked, Kept, Broken };

// A figure against its enabled limits: broken when its magnitude is above an enabled maximum's
// or below an enabled minimum's; a figure equal to a limit keeps it. Not checked when neither
// limit is enabled.
LimitCheck CheckLimits(std::int32_t value, bool maximumEnabled, std::int32_t maximum, bool minimumEnabled,
                       std::int32_t minimum);

// The nine figures, in the order the page and the report list them.
enum RideFigureIndex : int {
  kRatedSpeed,
  kConstantSpeedDuration,
  kCreepSpeed,
  kCreepDuration,
  kStartJerk,
  kStopJerk,
  kStartAcceleration,
  kStopDeceleration,
  kRideDuration,
  kRideFigureCount
};

struct FigureText {
  std::u16string text;  // the absolute value with its unit's decimals
  std::u16string unit;
  int maximumLimit = -1;  // the limit number (0-10) of its maximum; -1: it has none
  int minimumLimit = -1;
  bool maximumEnabled = false;
  bool minimumEnabled = false;
  std::u16string maximumText;  // the limit converted and written like the figure; empty without one
  std::u16string minimumText;
  LimitCheck check = LimitCheck::NotChecked;

  bool HasLimits() const { return maximumLimit >= 0 || minimumLimit >= 0; }
};

// The vibration values of the three axes: for X, Y and Z each the maximum peak-to-peak, A95
// and maximum 0-to-peak.
inline constexpr int kVibrationValueCount = 9;

struct FigureTexts {
  std::array<FigureText, kRideFigureCount> figures;
  std::array<std::u16string, kVibrationValueCount> vibration;  // "N/A" for a value of 0
  std::u16string accelerationUnit;
  std::u16string limitSetName;
};

// The figures of the parameter block and results record as they stand in memory, whatever their
// valid flags say. Without an active set the limits are a set of zeros: none enabled, no name.
FigureTexts ComputeFigureTexts(CTMLFile& file);

// Whether the ride's figures are true ones: its results and the parameter block that gives their
// units are both valid. Only such a ride is reported, or saved from the report page.
bool HasTrueFigures(const CTMLFile& file);

// The text of a vibration value of 0.
inline constexpr std::u16string_view kNotAvailable = u"N/A";

// How the vibration values are named, in the order of FigureTexts::vibration: the axes, a
// heading per axis ("X-Beschleunigung") and a label per kind.
inline constexpr std::array<std::u16string_view, 3> kVibrationAxes{u"X", u"Y", u"Z"};
std::u16string VibrationAxisHeading(std::size_t axis);
inline constexpr std::array<std::u16string_view, 3> kVibrationKindLabels{u"Max. Pk to Pk", u"A95", u"Max. 0 to Pk"};

// One limit-value set (Grenzwertsatz): eleven limits with an enable mask, their raw forms
// as the recorder compares them, and the set's name in each recorder language.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "base/FolderPaths.h"
#include "base/UITextId.h"

struct GWSDEF {
  static constexpr int kLimits = 11;
  static constexpr int kRawLimits = 10;
  static constexpr std::size_t kMaxNameLength = 99;
  static constexpr double kNotSet = -1.0;
  // The six factory sets: their numbers, and their names as UI texts in the same order.
  static constexpr std::uint8_t kFirstFactorySet = 149;
  static constexpr std::uint8_t kLastFactorySet = 154;
  static constexpr bool IsFactorySet(int number) { return number >= kFirstFactorySet && number <= kLastFactorySet; }
  // Sets numbered above the factory sets are the user's: their names and tiles are edited.
  static constexpr bool IsUserSet(int number) { return number > kLastFactorySet; }
  static constexpr qv::TextId FactoryNameText(int number) {
    return static_cast<qv::TextId>(static_cast<int>(qv::TextId::FactorySetRopeOneSpeed) + number - kFirstFactorySet);
  }

  // The unit in which a limit's raw value is kept in the record, as the recorder compares it.
  enum class RawUnit { Samples, Velocity, Acceleration, Jerk };
  static constexpr RawUnit RawUnitOf(int k) {
    if (k == 0) return RawUnit::Samples;
    if (k >= 3 && k <= 6) return RawUnit::Acceleration;
    if (k == 7 || k == 8) return RawUnit::Jerk;
    return RawUnit::Velocity;
  }

  std::uint8_t number = 0;                            // the set's tile image on the recorder
  std::uint16_t creepDurationRaw = 0;                 // limit 0 in samples
  std::array<std::uint32_t, kRawLimits> rawLimits{};  // limits 1-10 in raw units
  std::uint16_t enableMask = 0;                       // bit k: limit k in use
  std::array<double, kLimits> limits{};               // SI units; kNotSet for none
  std::array<std::u16string, qv::kRecorderLanguages> names;       // at most kMaxNameLength characters each
  std::array<std::uint8_t, qv::kRecorderLanguages> tileFlags{};   // tile still to be made and sent

  bool IsEnabled(int k) const { return k >= 0 && k < kLimits && (enableMask >> k) & 1u; }
  bool operator==(const GWSDEF&) const = default;
};

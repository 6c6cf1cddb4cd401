// The recorder's parameter block (record "Parameters"): sensitivities, thresholds, unit
// table and selections, limit-value sets, language list and identification, with the
// scales and unit labels of the sample channels derived from it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "measdata/FirmwareVersions.h"
#include "measdata/GWSDef.h"
#include "measdata/TMLDateTime.h"
#include "measdata/TMLItem.h"
#include "measdata/UnitDef.h"

class CTMLItemParameters : public CTMLItem {
 public:
  static constexpr std::uint32_t kBaseLength = 1041;
  static constexpr std::uint32_t kFullLength = 1102;  // with the extension of firmware 1.27 on
  // The length of the record that a recorder of firmware `version` holds.
  static constexpr std::uint32_t RecordLength(float version) {
    return version >= qv::kFirmwareLongRecord ? kFullLength : kBaseLength;
  }
  // The sibling record that carries the active set's name.
  static constexpr std::string_view kSetNameTag = "ActGWSName";
  static constexpr int kUnitCount = 19;
  static constexpr int kScaleCount = 21;
  static constexpr int kLimitSetSlots = 16;
  static constexpr int kLanguageEntries = 44;
  static constexpr std::uint8_t kFirstUserSetNumber = 161;
  static constexpr std::uint8_t kFactorySetCount = GWSDEF::kLastFactorySet - GWSDEF::kFirstFactorySet + 1;
  // Unit-table entries of the first unit of each quantity (m/s, m/s² of Z, X and Y, m/s³).
  static constexpr int kVelocityEntry = 0, kZEntry = 2, kXEntry = 7, kYEntry = 12, kJerkEntry = 17;

  CTMLItemParameters();

  bool Parse() override;
  // Encode, then the active set's name as the sibling record "ActGWSName".
  bool Prepare() override;
  // Forgets the set names and the kept set name; the fields, version and valid flag stay.
  void Reset() override;

  // The parse of `record` into the fields, as Parse does for the record's own bytes
  // (m_valid is not touched). False only for a short record or a failing check word. The set
  // and language counts are kept as read, except the old layout's set count, which is cut to
  // the sixteen slots that keep its first sets; whoever indexes a table with them checks them.
  bool Decode(std::span<const std::uint8_t> record);
  // Parses the record again with the current version and layout flag. A block whose earlier
  // reading was valid keeps that reading, valid, when the record does not read this way; true
  // when the record was read again.
  bool ParseAgain();
  // Writes the fields into `record` (current layout) where they fit, with both check words.
  void EncodeInto(std::span<std::uint8_t> record);
  // Encodes the fields into the record's own bytes and marks the block valid. A block read
  // in the old layout keeps its bytes as read, so that it reads back the same.
  CTMLItemParameters& Encode();
  // Compares the record bytes with `bytes`: the base record for versions below 1.27, else
  // the whole record.
  bool CompareBlock(std::span<const std::uint8_t> bytes, float version) const;

  // Scales of the stored selections; a selection out of range is first reset to 0.
  const double* GetVelocityScale();
  const double* GetAccelerationScale();
  const double* GetXAccelerationScale();
  const double* GetYAccelerationScale();
  const double* GetJerkScale();
  // What the scales above do to the stored selections, for all three: a selection out of range
  // (a unit of newer firmware) becomes 0.
  void ResetSelectionsOutOfRange();
  // Scales of a given selection; out of range counts as 0.
  const double* GetVelocityScaleOf(std::uint8_t selection);
  const double* GetAccelerationScaleOf(std::uint8_t selection);
  const double* GetXAccelerationScaleOf(std::uint8_t selection);
  const double* GetYAccelerationScaleOf(std::uint8_t selection);
  const double* GetJerkScaleOf(std::uint8_t selection);
  const double* GetDistanceScale(std::uint8_t selection);
  // The unit-table entry whose unit raw limit k (1-10) is kept in: the first unit of its quantity.
  static int RawLimitEntry(int k);
  // The value in SI units of one count of raw limit k (1-10): the scale of RawLimitEntry(k),
  // for velocity with the velocity divisor.
  const double* GetRawLimitScale(int k);

  std::u16string GetAccelerationUnitLabel() const;
  std::u16string GetVelocityUnitLabel() const;
  std::u16string GetJerkUnitLabel() const;
  std::u16string GetDistanceUnitLabel() const;

  std::u16string GetSerialNumber() const;
  // The calibration date; nothing when its digits give no valid date.
  std::optional<TMLDateTime> GetCalibrationDate() const;
  // Flag byte 1 of the recorder language's entry is 0x20 where numbers take a decimal comma.
  bool UsesDecimalComma() const;

  // Thresholds, unit table and (flag false) the raw limits of every set; then Encode.
  bool ComputeThresholds(bool keepRawLimits);
  bool SetDefaults();

  // A set count above the sixteen slots becomes the factory sets' count, the active set is kept
  // among them, and a valid record's bytes follow, so that a write sends the repaired count.
  // True when the count was repaired.
  bool RepairLimitSetCount();
  bool SetLimitSet(std::size_t index, GWSDEF set);
  // The active set follows its set down; deleting the active set makes the first set active.
  bool DeleteLimitSet(std::size_t index);
  // The appended set takes the number NewSetNumber gives.
  bool AppendLimitSet(GWSDEF set);
  // The number of its slot (set count + 161) when no set in use has it, else the lowest number
  // from 161 that none has: two sets never share a tile.
  std::uint8_t NewSetNumber() const;
  // The active limit-value set: the set at the active index when that index is below the set
  // count and the slots; none otherwise. Its name, its limit checks and the report all follow
  // this one rule.
  const GWSDEF* ActiveLimitSet() const;
  // Names in the recorder language; empty when the language is outside the tables or there is
  // no such set (for the active set's name: no active set).
  std::u16string GetActiveLimitSetName() const;
  void SetActiveLimitSetName(std::u16string_view name);
  std::u16string GetLimitSetName(std::size_t index) const;
  // Takes the text of an "ActGWSName" record read from a file.
  void ApplyActGWSName(std::u16string_view text);

  std::uint16_t m_sensitivityZ = 0;  // counts for 2 g
  std::uint16_t m_sensitivityX = 0;
  std::uint16_t m_sensitivityY = 0;
  std::uint16_t m_calibZ = 0;
  std::uint16_t m_calibX = 0;
  std::uint16_t m_calibY = 0;
  std::uint16_t m_extensionCheck = 0;
  std::uint8_t m_extensionByte = 0;
  std::uint32_t m_jerkDenominator = 1;
  std::array<UNITDEF, kUnitCount> m_units{};
  std::uint8_t m_jerkUnit = 0;                     // 0 m/s³, 1 f/s³
  std::uint8_t m_accelerationUnit = 0;             // 0 m/s², 1 mg, 2 g, 3 Gal, 4 f/s²
  std::uint8_t m_velocityUnit = 0;                 // 0 m/s, 1 f/s
  std::uint8_t m_distanceUnit = 0;                 // 0 m, 1 ft; follows the velocity unit
  std::array<std::uint8_t, 3> m_limitFileUnits{};  // jerk, acceleration, velocity of the limit-set file
  std::array<double, kScaleCount> m_scales{};
  std::uint16_t m_velocityDivisor = 1;
  std::uint16_t m_distanceDivisor = 1;
  std::uint8_t m_sampleRate = 50;
  double m_gravity = 9.8065;
  std::array<std::int16_t, 2> m_jerkThreshold{};      // +T, -T
  std::array<std::int16_t, 2> m_accelThresholdLow{};  // +B, -B
  std::array<std::int16_t, 2> m_accelThreshold{};     // +A, -A
  std::uint32_t m_integrationLimit = 0;
  std::array<GWSDEF, kLimitSetSlots> m_limitSets{};
  std::uint8_t m_limitSetCount = 0;  // as the recorder keeps it: may exceed the sixteen slots
  // Per entry: image number, flag byte 1, flag byte 2, the entry's own index.
  std::array<std::array<std::uint8_t, 4>, kLanguageEntries> m_languages{};
  std::uint8_t m_languageCount = qv::kRecorderLanguages;  // as read: may exceed the list
  std::array<std::uint8_t, 32> m_identification{};  // serial number, calibration date (BCD)
  std::uint32_t m_recorderValue1 = 0;
  std::uint8_t m_activeLimitSet = 0;
  std::uint8_t m_recorderValue2 = 0;
  std::uint8_t m_deviceLanguage = 0;  // recorder language, 0-14
  std::array<std::uint16_t, 3> m_recorderValues3{};
  std::array<std::uint32_t, 6> m_recorderValues4{};
  std::uint16_t m_baseCheck = 0;
  bool m_oldFormat = false;  // layout of firmware below 1.06
  std::u16string m_actGWSNameRead;
  float m_version = 0.0f;

 private:
  // Whether the base record, and the extension, read with the current layout flag and version.
  bool BaseReads(std::span<const std::uint8_t> record) const;
  bool ExtensionReads(std::span<const std::uint8_t> record) const;
  void DecodeBase(std::span<const std::uint8_t> record);
  void DecodeCurrentTables(std::span<const std::uint8_t> record);
  void DecodeOldTables(std::span<const std::uint8_t> record);
  void DecodeExtension(std::span<const std::uint8_t> record);
  double UnitValue(int entry);
  void ComputeUnitTable();
  void ComputeRawLimits();
  void KeepActiveSetInCount();
  GWSDEF* ActiveSetInLanguage();
  const GWSDEF* ActiveSetInLanguage() const;
};

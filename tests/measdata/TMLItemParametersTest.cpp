// The parameter block: both layouts, check words, counts from the record, scales, labels
// and identification.
#include <gtest/gtest.h>

#include <cmath>

#include "base/UITextTable.h"
#include "measdata/TMLItemParameters.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using qvtest::Bytes;
using qvtest::ParameterRecordBuilder;

// Exercises the parameter block through the fixture's Parse helper, which sets the version, stores
// a built record and parses it. Tests then read decoded fields, re-encode and compare bytes, or
// call the scale, label, name and identification getters. From version 1.27 on, the record is 1102
// bytes long and carries two check words: a base word at bytes 1039–1040 and an extension word at
// bytes 1100–1101. Below 1.27, 1041 bytes are enough and the extension is neither read nor
// checked. The German UI texts are loaded before each test, so labels and limit-set names compare
// against German strings.
class Parameters : public ::testing::Test {
 protected:
  // Limit-set names and some labels come from the UI text table, so the German table must be
  // loaded into g_UIText before any test reads them.
  void SetUp() override { qv::LoadGermanUITexts(g_UIText); }

  // The version has to be set before Parse, because it decides how many bytes are needed and
  // whether the extension is decoded. A failing SetData only records a non-fatal failure, so Parse
  // still runs, and its result is returned.
  static bool Parse(CTMLItemParameters& block, const Bytes& record, float version) {
    block.m_version = version;
    EXPECT_TRUE(block.SetData(record));
    return block.Parse();
  }
};

// Copies whatever the block's Data() view exposes into a Bytes, so that whole records can be
// compared with ==.
Bytes Record(const CTMLItemParameters& block) { return Bytes(block.Data().begin(), block.Data().end()); }

// The check word is stored big-endian at check and check+1, and it is the two's complement of the
// byte sum. For bytes 1 and 2 followed by the word 0xFFFD, the sum is 0xFFFD + 1 + 2 = 0x10000,
// whose low 16 bits are zero.
bool SumsToZero(const Bytes& bytes, std::size_t first, std::size_t check) {
  unsigned sum = (bytes[check] << 8) | bytes[check + 1];
  for (std::size_t i = first; i < check; ++i) sum += bytes[i];
  return (sum & 0xFFFF) == 0;
}

TEST_F(Parameters, DecodesEveryFieldOfTheCurrentLayout) {
  CTMLItemParameters block;
  // Version 1.34 is at least 1.27, so the extension fields (X and Y sensitivity and calibration)
  // are decoded as well.
  ASSERT_TRUE(Parse(block, ParameterRecordBuilder().Typical().Build(), 1.34f));
  EXPECT_TRUE(block.m_valid);
  EXPECT_EQ(block.m_sensitivityZ, 25876);
  EXPECT_EQ(block.m_calibZ, 25846);
  EXPECT_EQ(block.m_jerkDenominator, 13300u);
  EXPECT_EQ(block.m_jerkThreshold, (std::array<std::int16_t, 2>{329, -329}));
  EXPECT_EQ(block.m_accelThresholdLow, (std::array<std::int16_t, 2>{11, -11}));
  EXPECT_EQ(block.m_accelThreshold, (std::array<std::int16_t, 2>{251, -251}));
  EXPECT_EQ(block.m_integrationLimit, 32983u);
  EXPECT_EQ(block.m_units[0], (UNITDEF{100, 1000, 2}));
  EXPECT_EQ(block.m_units[6], (UNITDEF{106, 1000, 2}));
  // Unit slots 17 and 18 carry numbers 107 and 108, which continue the run in slots 0–6. Slots
  // 7–16 form a second group with denominator 999 and one decimal.
  EXPECT_EQ(block.m_units[17], (UNITDEF{107, 1000, 2}));
  EXPECT_EQ(block.m_units[18], (UNITDEF{108, 1000, 2}));
  EXPECT_EQ(block.m_units[7], (UNITDEF{200, 999, 1}));
  EXPECT_EQ(block.m_units[16], (UNITDEF{209, 999, 1}));
  EXPECT_EQ(block.m_limitSetCount, 6);
  EXPECT_EQ(block.m_limitSets[5].number, 154);
  EXPECT_EQ(block.m_limitSets[5].creepDurationRaw, 255);
  EXPECT_EQ(block.m_limitSets[5].rawLimits[9], 5009u);
  EXPECT_EQ(block.m_limitSets[5].enableMask, 0x1F9);
  EXPECT_EQ(block.m_languages[14], (std::array<std::uint8_t, 4>{0x23, 0x21, 0x20, 14}));
  EXPECT_EQ(block.m_languageCount, 15);
  EXPECT_EQ(block.m_recorderValue1, 0xA1B2C3D4u);
  EXPECT_EQ(block.m_activeLimitSet, 2);
  EXPECT_EQ(block.m_velocityUnit, 1);
  EXPECT_EQ(block.m_distanceUnit, 1);
  EXPECT_EQ(block.m_accelerationUnit, 1);
  EXPECT_EQ(block.m_jerkUnit, 1);
  EXPECT_EQ(block.m_recorderValue2, 0x77);
  EXPECT_EQ(block.m_deviceLanguage, 1);
  EXPECT_EQ(block.m_recorderValues3[2], 0x1002);
  EXPECT_EQ(block.m_recorderValues4[5], 0x20000005u);
  EXPECT_EQ(block.m_extensionByte, 0x5A);
  EXPECT_EQ(block.m_sensitivityX, 25000);
  EXPECT_EQ(block.m_calibX, 25100);
  EXPECT_EQ(block.m_sensitivityY, 26000);
  EXPECT_EQ(block.m_calibY, 26100);
}

// Re-encoding an unchanged block must reproduce the record byte for byte. Changing one base field
// and one extension field must then move both check words.
TEST_F(Parameters, EncodeGivesBackTheRecordWithBothCheckWords) {
  const Bytes record = ParameterRecordBuilder().Typical().Build();
  CTMLItemParameters block;
  ASSERT_TRUE(Parse(block, record, 1.34f));
  block.Encode();
  EXPECT_EQ(Record(block), record);
  block.m_sensitivityX = 1;
  block.m_sensitivityZ = 2;
  block.Encode();
  const Bytes changed = Record(block);
  EXPECT_EQ(changed.size(), 1102u);
  // The Z sensitivity sits big-endian at bytes 0–1, so the value 2 lands in byte 1. The X
  // sensitivity sits at bytes 1042–1043, so its value 1 lands in byte 1043.
  EXPECT_EQ(changed[1], 2);
  EXPECT_EQ(changed[1043], 1);
  // The base word covers bytes 0–1038. The extension word covers bytes 1041–1099, which start
  // right after the base word.
  EXPECT_TRUE(SumsToZero(changed, 0, 1039));
  EXPECT_TRUE(SumsToZero(changed, 1041, 1100));
  EXPECT_EQ(block.m_baseCheck, (changed[1039] << 8) | changed[1040]);
  EXPECT_EQ(block.m_extensionCheck, (changed[1100] << 8) | changed[1101]);
}

// A record shorter than its version needs is refused. A longer one is accepted, so 1102 bytes also
// parse at 1.26. An empty record never parses.
TEST_F(Parameters, RecordLengthAgainstVersion) {
  const struct {
    std::size_t length;
    float version;
    bool valid;
  } cases[] = {
      {1040, 1.0f, false}, {1041, 1.26f, true}, {1041, 1.27f, false}, {1101, 1.27f, false},
      {1102, 1.27f, true}, {1102, 1.26f, true}, {0, 1.0f, false},
  };
  for (const auto& c : cases) {
    CTMLItemParameters block;
    EXPECT_EQ(Parse(block, ParameterRecordBuilder(c.length).Typical().Build(), c.version), c.valid)
        << c.length << " " << c.version;
    // The length a version's record needs is the one that parses.
    EXPECT_EQ(c.length >= CTMLItemParameters::RecordLength(c.version), c.valid) << c.length << " " << c.version;
  }
}

TEST_F(Parameters, FailingBaseCheckChangesNothing) {
  // Flipping a bit anywhere in the base data, or in either byte of the base word, breaks the sum.
  // No field is decoded until the check passes, so the fields stay zero.
  for (std::size_t position : {0u, 500u, 1038u, 1039u, 1040u}) {
    Bytes record = ParameterRecordBuilder().Typical().Build();
    record[position] ^= 0x01;
    CTMLItemParameters block;
    EXPECT_FALSE(Parse(block, record, 1.34f)) << position;
    EXPECT_EQ(block.m_sensitivityZ, 0) << position;
    EXPECT_EQ(block.m_limitSetCount, 0) << position;
  }
}

TEST_F(Parameters, FailingExtensionLeavesTheBaseFieldsTaken) {
  Bytes record = ParameterRecordBuilder().Typical().Build();
  // Byte 1060 lies inside the extension, so only the extension check fails.
  record[1060] ^= 0x10;
  CTMLItemParameters block;
  EXPECT_FALSE(Parse(block, record, 1.27f));
  // Base fields are taken before the extension is checked, so they keep their values while the
  // extension fields stay zero.
  EXPECT_EQ(block.m_sensitivityZ, 25876);
  EXPECT_EQ(block.m_sensitivityX, 0);
  EXPECT_TRUE(Parse(block, record, 1.26f));  // below 1.27 the extension is not read
}

// A block is refused only for its length and check words: counts beyond the tables are read as
// they stand (the recorder's own update run expects set counts above 16), and what indexes a
// table with them checks them there.
TEST_F(Parameters, CountsBeyondTheirTablesAreReadAsTheyStand) {
  const struct {
    std::size_t offset;
    std::uint8_t value;
  } cases[] = {{789, 16}, {789, 17}, {789, 20}, {789, 255}, {966, 44}, {966, 45}, {966, 255}};
  // Offset 789 holds the limit-set count and offset 966 the language count.
  for (const auto& c : cases) {
    CTMLItemParameters block;
    ASSERT_TRUE(Parse(block, ParameterRecordBuilder().Typical().U8(c.offset, c.value).Build(), 1.34f)) << c.offset << "=" << int(c.value);
    EXPECT_EQ(c.offset == 789 ? block.m_limitSetCount : block.m_languageCount, c.value) << c.offset;
    // The other fields still decode, which shows that large counts do not stop the parse.
    EXPECT_EQ(block.m_sensitivityZ, 25876) << c.offset << "=" << int(c.value);
  }
}

// An old-layout record: units denominator first, 32 sets of 25 bytes, six language entries of 16.
Bytes OldLayoutRecord() {
  // The test fills only 1041 bytes because the old layout is used with version 1.05. No check word
  // is written, so the all-zero sums must already balance, or the builder handles them.
  ParameterRecordBuilder builder(1041);
  // In the old layout, the units denominator at byte 24 comes before the first unit's number at 26
  // and its decimals at 28. The test expects these to read back as UNITDEF {77, 1000, 2}.
  builder.U16(0, 25876).U16(24, 1000).U16(26, 77).U8(28, 2);
  for (int set = 0; set < 32; ++set) {
    // Each set takes 25 bytes: the set number, a two-byte creep duration, ten two-byte limits and
    // a two-byte enable mask. The 32 sets end at byte 869.
    const std::size_t at = 69 + 25 * set;
    builder.U8(at, static_cast<std::uint8_t>(set)).U16(at + 1, static_cast<std::uint16_t>(300 + set));
    for (int k = 0; k < 10; ++k) builder.U16(at + 3 + 2 * k, static_cast<std::uint16_t>(0xF000 + k));
    builder.U16(at + 23, 0x0101);
  }
  // The stored set count is 20, but the test expects only the first 16 sets to be kept.
  builder.U8(869, 20);
  for (int entry = 0; entry < 6; ++entry)
    for (int b = 0; b < 16; ++b) builder.U8(870 + 16 * entry + b, static_cast<std::uint8_t>(0x40 + b));
  // Byte 966 holds the language count and byte 1004 the distance-unit selection.
  builder.U8(966, 6).U8(1004, 1);
  return builder.Build();
}

TEST_F(Parameters, OldLayoutKeepsTheFirstSixteenSetsAndWidensTheirLimits) {
  CTMLItemParameters block;
  // The old-layout flag must be set before Parse. Only the flag, not the version, selects this
  // layout.
  block.m_oldFormat = true;
  ASSERT_TRUE(Parse(block, OldLayoutRecord(), 1.05f));
  EXPECT_EQ(block.m_units[0], (UNITDEF{77, 1000, 2}));
  EXPECT_EQ(block.m_limitSetCount, 16);
  for (int slot = 0; slot < 16; ++slot) {
    EXPECT_EQ(block.m_limitSets[slot].number, slot);
    EXPECT_EQ(block.m_limitSets[slot].creepDurationRaw, 300 + slot);
    // A limit of 0xF009 reads back as the unsigned value 0xF009, with no sign extension.
    EXPECT_EQ(block.m_limitSets[slot].rawLimits[9], 0xF009u);
    EXPECT_EQ(block.m_limitSets[slot].enableMask, 0x0101);
  }
  // Only the first three bytes of each 16-byte entry are kept. The fourth byte is the entry's
  // index, 5, not record byte 0x43.
  EXPECT_EQ(block.m_languages[5], (std::array<std::uint8_t, 4>{0x40, 0x41, 0x42, 5}));
  EXPECT_EQ(block.m_languageCount, 6);
  EXPECT_EQ(block.m_distanceUnit, 1);
}

TEST_F(Parameters, OldLayoutBlockKeepsItsBytesWhenEncoded) {
  const Bytes record = OldLayoutRecord();
  CTMLItemParameters block;
  block.m_oldFormat = true;
  ASSERT_TRUE(Parse(block, record, 1.05f));
  // After ComputeThresholds, an old-layout block must still hold exactly the bytes it was parsed
  // from.
  block.ComputeThresholds(false);
  EXPECT_EQ(Record(block), record);
  EXPECT_TRUE(block.m_valid);
}

TEST_F(Parameters, EncodeNeverChangesTheLength) {
  CTMLItemParameters block;
  // Leaves 0xEE in bytes 1041–1101 of the buffer, so the test can show that Encode never writes
  // past the current record.
  ASSERT_TRUE(block.SetData(Bytes(1102, 0xEE)));  // what an earlier, longer record left in the buffer
  ASSERT_TRUE(Parse(block, ParameterRecordBuilder(1041).Typical().Build(), 1.26f));
  block.m_sensitivityX = 1234;
  // At version 1.26 the extension is outside the record, so changing X sensitivity writes nothing
  // beyond byte 1040.
  block.Encode();
  EXPECT_EQ(block.m_length, 1041u);
  for (std::size_t i = 1041; i < 1102; ++i) EXPECT_EQ(block.m_data[i], 0xEE) << i;
  CTMLItemParameters tiny;
  // A one-byte record is too short to parse. Encode leaves its byte as it is, and the block stays
  // invalid.
  tiny.SetData(Bytes{9});
  tiny.Encode();
  EXPECT_EQ(tiny.m_data[0], 9);
  EXPECT_FALSE(tiny.m_valid);
}

// Below 1.27, CompareBlock compares only the base part. A difference at byte 1050 in the extension
// therefore counts only at 1.27.
TEST_F(Parameters, CompareBlockCoversTheBaseBelowVersion127) {
  CTMLItemParameters block;
  const Bytes record = ParameterRecordBuilder().Typical().Build();
  ASSERT_TRUE(Parse(block, record, 1.34f));
  Bytes other = record;
  other[1050] ^= 1;
  EXPECT_TRUE(block.CompareBlock(other, 1.26f));
  EXPECT_FALSE(block.CompareBlock(other, 1.27f));
  EXPECT_TRUE(block.CompareBlock(record, 1.27f));
  other = record;
  other[1000] ^= 1;
  EXPECT_FALSE(block.CompareBlock(other, 1.26f));
  // A record one byte short of the base length never compares equal, whatever the version.
  EXPECT_FALSE(block.CompareBlock(Bytes(record.begin(), record.begin() + 1040), 1.0f));
}

// The scale getters return a pointer to one slot of m_scales. Each getter first resets a stored
// selection that is out of range to 0, and replaces a zero denominator with 1. The value is number
// / 10^decimals / denominator × divisor. For unit 0 {3, 0, 2} with velocity divisor 4, that gives
// 3 / 100 / 1 × 4 = 0.12 in slot 15.
TEST_F(Parameters, StoredSelectionsOutOfRangeAreResetToZero) {
  CTMLItemParameters block;
  block.m_units[0] = {3, 0, 2};  // a zero denominator counts as 1
  block.m_units[1] = {9, 1, 0};
  block.m_velocityDivisor = 4;
  block.m_velocityUnit = 3;
  EXPECT_EQ(block.GetVelocityScale(), &block.m_scales[15]);
  EXPECT_EQ(block.m_velocityUnit, 0);
  EXPECT_EQ(block.m_units[0].denominator, 1);
  EXPECT_DOUBLE_EQ(block.m_scales[15], 3.0 / 100 * 4);
  block.m_jerkUnit = 1;
  EXPECT_EQ(block.GetJerkScale(), &block.m_scales[18]);
  block.m_accelerationUnit = 9;
  EXPECT_EQ(block.GetAccelerationScaleOf(9), &block.m_scales[0]);
  EXPECT_EQ(block.m_accelerationUnit, 9);  // the given-selection form leaves the block alone
  EXPECT_EQ(block.GetXAccelerationScale(), &block.m_scales[5]);
  EXPECT_EQ(block.m_accelerationUnit, 0);
  EXPECT_EQ(block.GetYAccelerationScaleOf(4), &block.m_scales[14]);
  EXPECT_EQ(block.GetVelocityScaleOf(1), &block.m_scales[16]);
  // Unit 1 {9, 1, 0} gives 9 / 10^0 / 1 × 4 = 36 for velocity selection 1.
  EXPECT_DOUBLE_EQ(block.m_scales[16], 9.0 * 4);
}

TEST_F(Parameters, DistanceScaleFromSensitivityAndDivisors) {
  CTMLItemParameters block;
  block.m_velocityDivisor = 2;
  block.m_distanceDivisor = 3;
  // Selection 1 writes slot 20, the feet value. A zero Z sensitivity is replaced by 1 before
  // dividing.
  EXPECT_EQ(block.GetDistanceScale(1), &block.m_scales[20]);
  EXPECT_EQ(block.m_sensitivityZ, 1);  // a sensitivity of 0 counts as 1
  block.m_sensitivityZ = 25876;
  // Selection 7 is not 1, so the metre slot, 19, is returned.
  EXPECT_EQ(block.GetDistanceScale(7), &block.m_scales[19]);
  // Distance divisor × velocity divisor × 2 × 9.8065, divided by 50 twice and by the Z
  // sensitivity: 3 × 2 × 2 × 9.8065 / 2500 / 25876.
  const double metres = 3.0 * 2 * 2 * 9.8065 / 50 / 50 / 25876;
  EXPECT_DOUBLE_EQ(block.m_scales[19], metres);
  EXPECT_DOUBLE_EQ(block.m_scales[20], metres / 0.3048);
}

TEST_F(Parameters, UnitLabelsFollowTheSelections) {
  CTMLItemParameters block;
  // Selection 5, past the named units, falls back to the first label. Likewise selection 2 falls
  // back to the metric label in the loop below.
  const std::u16string acceleration[] = {u"m/s²", u"mg", u"g", u"Gal", u"f/s²", u"m/s²"};
  for (std::uint8_t unit = 0; unit < 6; ++unit) {
    block.m_accelerationUnit = unit;
    EXPECT_EQ(block.GetAccelerationUnitLabel(), acceleration[unit]);
  }
  const std::u16string velocity[] = {u"m/s", u"f/s", u"m/s"}, jerk[] = {u"m/s³", u"f/s³", u"m/s³"},
                       distance[] = {u"m", u"ft", u"m"};
  for (std::uint8_t unit = 0; unit < 3; ++unit) {
    block.m_velocityUnit = block.m_jerkUnit = block.m_distanceUnit = unit;
    EXPECT_EQ(block.GetVelocityUnitLabel(), velocity[unit]);
    EXPECT_EQ(block.GetJerkUnitLabel(), jerk[unit]);
    EXPECT_EQ(block.GetDistanceUnitLabel(), distance[unit]);
  }
}

// The serial number and the calibration date both come from the identification bytes, with the
// date digits stored one digit per nibble.
TEST_F(Parameters, SerialNumberAndCalibrationDate) {
  CTMLItemParameters block;
  ASSERT_TRUE(Parse(block, ParameterRecordBuilder().Typical().Build(), 1.34f));
  EXPECT_EQ(block.GetSerialNumber(), u"123456789abc");
  EXPECT_EQ(block.GetCalibrationDate(), (TMLDateTime{2012, 3, 15, 0, 0, 0}));
  // A month of 13 makes GetCalibrationDate return an empty result rather than a date that cannot
  // exist.
  block.m_identification[7] = 0x13;  // month 13
  EXPECT_FALSE(block.GetCalibrationDate());
  block.m_identification[7] = 0x1A;  // not a decimal digit
  EXPECT_FALSE(block.GetCalibrationDate());
}

// The decimal comma is decided by the device language's entry. Defaults give selection 0 (no
// comma), 1 gives a comma, and 200, being outside the table, gives none.
TEST_F(Parameters, DecimalCommaFromTheRecorderLanguagesEntry) {
  CTMLItemParameters block;
  block.SetDefaults();
  EXPECT_FALSE(block.UsesDecimalComma());
  block.m_deviceLanguage = 1;
  EXPECT_TRUE(block.UsesDecimalComma());
  block.m_deviceLanguage = 200;
  EXPECT_FALSE(block.UsesDecimalComma());
}

// Reset clears the applied and read names, the old-layout flag and the length. It keeps the valid
// flag, the version and every decoded field.
TEST_F(Parameters, ResetForgetsNamesButKeepsFieldsAndVersion) {
  CTMLItemParameters block;
  ASSERT_TRUE(Parse(block, ParameterRecordBuilder().Typical().Build(), 1.34f));
  block.m_oldFormat = true;
  block.ApplyActGWSName(u"Test");
  block.Reset();
  EXPECT_TRUE(block.GetActiveLimitSetName().empty());
  EXPECT_TRUE(block.m_actGWSNameRead.empty());
  EXPECT_FALSE(block.m_oldFormat);
  EXPECT_EQ(block.m_length, 0u);
  EXPECT_TRUE(block.m_valid);
  EXPECT_EQ(block.m_version, 1.34f);
  EXPECT_EQ(block.m_sensitivityZ, 25876);
}

TEST_F(Parameters, PrepareAppendsTheActiveSetsName) {
  CTMLItemParameters block;
  ASSERT_TRUE(Parse(block, ParameterRecordBuilder().Typical().Build(), 1.34f));
  // With no name applied, Prepare appends no sibling record.
  ASSERT_TRUE(block.Prepare());
  EXPECT_EQ(block.m_appended, 0u);
  block.ApplyActGWSName(u"Hydraulik");
  ASSERT_TRUE(block.Prepare());
  // The sibling header is 16 bytes ('<', four length bytes, the 10-character tag and '>').
  // "Hydraulik" adds 9 UTF-16 units, which is 18 bytes.
  EXPECT_EQ(block.m_appended, 16u + 18u);
  Bytes expected = qvtest::AsciiBytes(TMLRecordHeader("Parameters", 1102));
  const Bytes record = ParameterRecordBuilder().Typical().Build();
  expected.insert(expected.end(), record.begin(), record.end());
  const Bytes sibling = qvtest::AsciiBytes(TMLRecordHeader("ActGWSName", 18));
  expected.insert(expected.end(), sibling.begin(), sibling.end());
  const Bytes name = qvtest::Utf16Bytes(u"Hydraulik");
  expected.insert(expected.end(), name.begin(), name.end());
  EXPECT_EQ(qvtest::WrittenBytes(block), expected);
}

TEST_F(Parameters, NamesOutsideTheTablesAreNeitherReadNorWritten) {
  CTMLItemParameters block;
  block.SetDefaults();
  EXPECT_EQ(block.GetActiveLimitSetName(), u"Seilaufzug, eine Geschwindigkeit");
  // A 150-character name is cut to 99 characters.
  block.SetActiveLimitSetName(std::u16string(150, u'n'));
  EXPECT_EQ(block.GetActiveLimitSetName().size(), 99u);
  // Language 15 is outside the name table. Setting a name then stores nothing, and every name
  // reads empty.
  block.m_deviceLanguage = 15;
  block.SetActiveLimitSetName(u"x");
  EXPECT_TRUE(block.GetActiveLimitSetName().empty());
  EXPECT_TRUE(block.GetLimitSetName(0).empty());
  block.m_deviceLanguage = 0;
  block.m_activeLimitSet = 16;
  // With the active set at 16 (out of range), the applied name is only remembered in
  // m_actGWSNameRead and is not given to any set.
  block.ApplyActGWSName(u"y");
  EXPECT_TRUE(block.GetActiveLimitSetName().empty());
  EXPECT_EQ(block.m_actGWSNameRead, u"y");
  EXPECT_TRUE(block.GetLimitSetName(16).empty());
  EXPECT_EQ(block.GetLimitSetName(1), u"Seilaufzug, zwei Geschwindigkeiten");
  ASSERT_TRUE(block.Prepare());
  // Because no active-set name could be stored, Prepare appends no ActGWSName sibling.
  EXPECT_EQ(block.m_appended, 0u);
}

}  // namespace

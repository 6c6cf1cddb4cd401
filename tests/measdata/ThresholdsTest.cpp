// Rounding, fractions, the derived thresholds and unit table, and the factory defaults.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/UITextTable.h"
#include "measdata/Rounding.h"
#include "measdata/TMLItemParameters.h"

namespace {

// Each TEST_F here starts with the German UI texts in g_UIText, because SetDefaults names the
// limit sets from that table and the layout test compares against it.
class Thresholds : public ::testing::Test {
 protected:
  void SetUp() override { qv::LoadGermanUITexts(g_UIText); }
};

TEST(Rounding, HalvesRoundUp) {
  // Halves go up toward positive infinity, not away from zero: -2.5 gives -2 and -0.5 gives 0. The
  // 791.6 case reappears below as the default raw limit 792.
  const struct { double x, expected; } cases[] = {{2.5, 3}, {-2.5, -2}, {2.4999, 2}, {-0.5, 0}, {0.0, 0}, {791.6, 792}};
  for (const auto& c : cases) EXPECT_EQ(RoundHalfUp(c.x), c.expected) << c.x;
}

TEST(Rounding, WrapsIntoTheRecordsWidths) {
  // 83535 wraps to 17999, the figure that the last test's integration limit gets from a
  // sensitivity of 65535. Negative values wrap to the top of the range, and infinity and NaN give
  // 0.
  EXPECT_EQ(WrapToU16(83535.0), 83535 - 65536);
  EXPECT_EQ(WrapToU16(-1.0), 0xFFFF);
  EXPECT_EQ(WrapToU16(std::numeric_limits<double>::infinity()), 0);
  EXPECT_EQ(WrapToU16(std::nan("")), 0);
  EXPECT_EQ(WrapToU32(4294967296.0 + 5), 5u);
  EXPECT_EQ(WrapToU32(1e300), 0u);
}

TEST(Rounding, ApproximateFractionFindsTheClosestFraction) {
  std::uint16_t n = 0, d = 0;
  ApproximateFraction(0.5, n, d);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(d, 2);
  ApproximateFraction(0.0, n, d);  // 0/1 becomes 1/1
  EXPECT_EQ(n, 1);
  EXPECT_EQ(d, 1);
  ApproximateFraction(M_PI, n, d);  // numerators stop at 65535: nothing much better than 355/113
  EXPECT_LE(std::abs(static_cast<double>(n) / d - M_PI), std::abs(355.0 / 113 - M_PI));
  // The preset 7/0 shows both halves of the rule: infinity leaves the numerator as it was and
  // still sets the denominator to 1.
  n = 7;
  d = 0;
  ApproximateFraction(std::numeric_limits<double>::infinity(), n, d);
  EXPECT_EQ(n, 7);
  EXPECT_EQ(d, 1);
}

TEST_F(Thresholds, FactoryDefaultsGiveTheKnownFigures) {
  CTMLItemParameters block;
  ASSERT_TRUE(block.SetDefaults());
  EXPECT_EQ(block.m_jerkThreshold, (std::array<std::int16_t, 2>{329, -329}));
  EXPECT_EQ(block.m_accelThreshold, (std::array<std::int16_t, 2>{251, -251}));
  EXPECT_EQ(block.m_accelThresholdLow, (std::array<std::int16_t, 2>{11, -11}));
  // With the default sensitivity 25876, 25876 × 50 / 39.226 = 32983.2, which rounds half up to
  // 32983.
  EXPECT_EQ(block.m_integrationLimit, 32983u);
  EXPECT_EQ(block.m_jerkDenominator, 13300u);
  // Unit entries are compared only as quotients within 1e-9, so any numerator and denominator with
  // the right ratio pass. Entry 17 also divides by the jerk denominator 13300.
  const double entry2 = 100 * 19.613 / 25876;
  const double entry17 = 100 * 50 * 256 / 25876.0 * 19.613 / 13300;
  EXPECT_EQ(block.m_units[2].decimalCode, 2);
  EXPECT_NEAR(static_cast<double>(block.m_units[2].numerator) / block.m_units[2].denominator, entry2, 1e-9);
  EXPECT_NEAR(static_cast<double>(block.m_units[17].numerator) / block.m_units[17].denominator, entry17, 1e-9);
  // Set 0: acceleration at the start 0.6 m/s², jerk 1.2 m/s³; set 1: creep duration 5.0 s.
  EXPECT_EQ(block.m_limitSets[0].rawLimits[2], 792u);
  // 0.6 × 25876 / 19.613 = 791.6 gives 792. 1.2 × 25876 × 13300 / (19.613 × 50 × 256) = 1645.04
  // gives 1645. Each equals 100 × limit / unit quotient.
  EXPECT_EQ(block.m_limitSets[0].rawLimits[6], 1645u);
  // 5.0 s is stored as 250, which is 50 per second.
  EXPECT_EQ(block.m_limitSets[1].creepDurationRaw, 250);
  EXPECT_EQ(block.m_limitSets[2].creepDurationRaw, 75);
  EXPECT_EQ(block.m_limitSets[0].creepDurationRaw, 0);  // limit 0 not set in set 0
}

TEST_F(Thresholds, FactoryDefaultsLayOutTheSetsAndLanguages) {
  CTMLItemParameters block;
  ASSERT_TRUE(block.SetDefaults());
  // Slots 0 to 5 are the six sets in use. Slots 6 to 15 must have every limit at -1 and no name.
  EXPECT_EQ(block.m_limitSetCount, 6);
  const std::uint8_t numbers[16] = {149, 150, 151, 152, 153, 154, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176};
  const std::uint16_t masks[6] = {0x1F8, 0x1F9, 0x1F9, 0x1F9, 0x1F9, 0x1F9};
  for (int slot = 0; slot < 16; ++slot) {
    const GWSDEF& set = block.m_limitSets[slot];
    EXPECT_EQ(set.number, numbers[slot]);
    if (slot < 6) {
      EXPECT_EQ(set.enableMask, masks[slot]);
      for (int language = 0; language < 15; ++language) EXPECT_EQ(set.names[language], g_UIText.Text(253 + slot));
    } else {
      EXPECT_EQ(set.limits, (std::array<double, 11>{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}));
      EXPECT_TRUE(set.names[0].empty());
    }
  }
  EXPECT_EQ(block.m_limitSets[4].limits[3], 0.75);
  EXPECT_EQ(block.m_limitSets[3].limits[8], 1.4);
  // Each checked language row carries its own row index in its last byte. Rows exist up to at
  // least 43, although only 15 languages count.
  EXPECT_EQ(block.m_languages[0], (std::array<std::uint8_t, 4>{0x15, 0x21, 0x20, 0}));
  EXPECT_EQ(block.m_languages[11], (std::array<std::uint8_t, 4>{0xB6, 0x20, 0x21, 11}));
  EXPECT_EQ(block.m_languages[43][3], 43);
  EXPECT_EQ(block.m_languageCount, 15);
  EXPECT_EQ(block.m_calibZ, 25846);
  EXPECT_EQ(block.m_calibY, 25846);
}

TEST_F(Thresholds, ZeroSensitivitiesKeepTheirUnitFractions) {
  CTMLItemParameters block;
  // Entries 7 and 16 are preset on a fresh block, and SetDefaults must leave both of them
  // unchanged.
  block.m_units[7] = {3, 4, 2};
  block.m_units[16] = {5, 6, 2};
  ASSERT_TRUE(block.SetDefaults());
  EXPECT_EQ(block.m_units[7], (UNITDEF{3, 4, 2}));
  EXPECT_EQ(block.m_units[16], (UNITDEF{5, 6, 2}));
}

TEST_F(Thresholds, ActiveSetIsKeptInsideTheSetsInUse) {
  const struct {
    std::uint8_t count, active, expected;
  } cases[] = {{6, 9, 5}, {6, 5, 5}, {6, 0, 0}, {0, 3, 0}, {0, 0, 0}};
  for (const auto& c : cases) {
    CTMLItemParameters block;
    block.m_sensitivityZ = 25876;
    block.m_limitSetCount = c.count;
    block.m_activeLimitSet = c.active;
    ASSERT_TRUE(block.ComputeThresholds(true));
    EXPECT_EQ(block.m_activeLimitSet, c.expected) << int(c.count) << "/" << int(c.active);
  }
}

TEST_F(Thresholds, RawLimitsOnlyForEnabledLimitsThatAreSet) {
  CTMLItemParameters block;
  ASSERT_TRUE(block.SetDefaults());
  GWSDEF& set = block.m_limitSets[0];
  // Limit k reads limits[k] and bit k of enableMask, and it writes rawLimits[k - 1]. 0x1FA has bit
  // 1 set but not bit 9, so neither of these two raw values may change.
  set.rawLimits[0] = 1111;  // limit 1: enabled, not set
  set.rawLimits[8] = 2222;  // limit 9: set, not enabled
  set.limits[1] = GWSDEF::kNotSet;
  set.enableMask = 0x1FA;
  set.limits[9] = 1.0;
  set.limits[3] = 1.2;
  ASSERT_TRUE(block.ComputeThresholds(true));  // the evaluation's form leaves raw limits alone
  EXPECT_EQ(set.rawLimits[2], 792u);
  ASSERT_TRUE(block.ComputeThresholds(false));
  EXPECT_EQ(set.rawLimits[0], 1111u);
  EXPECT_EQ(set.rawLimits[8], 2222u);
  // 1.2 × 25876 / 19.613 = 1583.2, which rounds to 1583.
  EXPECT_EQ(set.rawLimits[2], 1583u);
}

TEST_F(Thresholds, LargeSensitivityWrapsTheIntegrationLimitTo16Bits) {
  CTMLItemParameters block;
  block.m_sensitivityZ = 65535;
  ASSERT_TRUE(block.ComputeThresholds(true));
  // 65535 × 50 / 39.226 = 83535.2 rounds to 83535, and only its low 16 bits, 17999, are kept.
  EXPECT_EQ(block.m_integrationLimit, static_cast<std::uint32_t>(std::floor(65535 * 50 / 39.226 + 0.5)) & 0xFFFF);
}

}  // namespace

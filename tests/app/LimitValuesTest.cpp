// The limit-value set editor's numbers without a window: texts read and shown with the recorder
// language's separator, the units taken from the parameter block, the range a typed limit must
// keep, and limits in use converted to SI units and back to the same raw values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

#include "app/pages/LimitText.h"
#include "app/pages/LimitUnits.h"
#include "base/UITextTable.h"
#include "measdata/TMLItemParameters.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A limit text is one number, with ',' or '.' as its separator in any language, and nothing
// but blanks around it: whatever else follows the number makes the whole text no number.
TEST(LimitText, ReadsAWholeNumberAsA32BitFloat) {
  struct Case {
    std::u16string text;
    std::optional<float> expected;
  };
  const Case cases[] = {
      {u"0,5", 0.5f},
      {u"0.5", 0.5f},
      {u"1,5", 1.5f},
      {u" \t0,9  ", 0.9f},
      {u"1.23456789", 1.23456789f},
      {u"-3", -3.0f},
      {u"  1,25 m/s", std::nullopt},
      {u"0,9 m/s²", std::nullopt},
      {u"1.234,5", std::nullopt},  // no thousands separator
      {u"1,234.5", std::nullopt},
      {u"0,5,", std::nullopt},
      {u"1 2", std::nullopt},
      {u"0x10", std::nullopt},
      {u"abc", std::nullopt},
      {u"", std::nullopt},
      {u",", std::nullopt},
      {u"ü1", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    EXPECT_EQ(ParseLimitText(c.text), c.expected);
  }
  // Wider than a float holds: the double it gives is the float's, not the text's.
  EXPECT_EQ(static_cast<double>(*ParseLimitText(u"1.23456789")), 1.2345678806304932);
  EXPECT_TRUE(std::isinf(*ParseLimitText(u"inf")));
  EXPECT_TRUE(std::isnan(*ParseLimitText(u"nan")));
}

TEST(LimitText, ShowsFixedDecimalsWithTheLanguagesSeparator) {
  EXPECT_EQ(FormatLimitText(0.5, 2, true), u"0,50");
  EXPECT_EQ(FormatLimitText(0.5, 2, false), u"0.50");
  EXPECT_EQ(FormatLimitText(1.2345, 2, true), u"1,23");
  EXPECT_EQ(FormatLimitText(5.0, 1, false), u"5.0");
  EXPECT_EQ(FormatLimitText(792.4, 0, true), u"792");
  EXPECT_TRUE(IsBlankLimitText(u" \t"));
  EXPECT_FALSE(IsBlankLimitText(u" x"));
}

class LimitUnitsOfBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    m_block.SetDefaults();
  }
  CTMLItemParameters m_block;
};

TEST_F(LimitUnitsOfBlock, TakeTheSelectedUnitsDecimalsAndSeparator) {
  m_block.m_accelerationUnit = 1;  // mg
  m_block.m_velocityUnit = 1;      // f/s
  m_block.m_deviceLanguage = 1;    // writes a decimal comma
  const LimitUnits units = LimitUnits::Of(m_block);
  EXPECT_EQ(units.acceleration.label, u"mg");
  EXPECT_EQ(units.acceleration.decimals, 0);
  EXPECT_EQ(units.acceleration.scale, *m_block.GetAccelerationScaleOf(1));
  EXPECT_EQ(units.velocity.label, u"f/s");
  EXPECT_EQ(units.velocity.decimals, 2);
  EXPECT_EQ(units.velocity.scale, *m_block.GetVelocityScaleOf(1));
  EXPECT_EQ(units.jerk.label, u"m/s³");
  EXPECT_EQ(units.jerk.scale, *m_block.GetJerkScaleOf(0));
  EXPECT_EQ(units.sampleRate, 50);
  EXPECT_TRUE(units.decimalComma);
  EXPECT_EQ(units.UnitOfLimit(0).label, u"s");
  EXPECT_EQ(units.UnitOfLimit(0).decimals, 1);

  // Selections out of range show the first unit; language 0 writes a decimal point.
  m_block.m_accelerationUnit = 7;
  m_block.m_jerkUnit = 3;
  m_block.m_deviceLanguage = 0;
  const LimitUnits fallback = LimitUnits::Of(m_block);
  EXPECT_EQ(fallback.acceleration.label, u"m/s²");
  EXPECT_EQ(fallback.acceleration.decimals, 2);
  EXPECT_EQ(fallback.acceleration.scale, *m_block.GetAccelerationScaleOf(0));
  EXPECT_EQ(fallback.jerk.label, u"m/s³");
  EXPECT_FALSE(fallback.decimalComma);
}

TEST_F(LimitUnitsOfBlock, ShowRawLimitsInTheShownUnit) {
  const GWSDEF& set = m_block.m_limitSets[1];  // 5.0 s creep, 0.6 m/s² at the start
  LimitUnits units = LimitUnits::Of(m_block);
  ASSERT_EQ(set.creepDurationRaw, 250);
  EXPECT_EQ(ShownLimit(set, 0, units), 5.0);
  EXPECT_EQ(ShownLimit(set, 3, units), set.rawLimits[2] * units.acceleration.scale);
  EXPECT_EQ(ShownLimit(set, 7, units), set.rawLimits[6] * units.jerk.scale);
  EXPECT_EQ(ShownLimit(set, 9, units), set.rawLimits[8] * units.velocity.scale);
  units.sampleRate = 0;
  EXPECT_EQ(ShownLimit(set, 0, units), std::nullopt);
  EXPECT_EQ(ShownLimit(set, 3, units), set.rawLimits[2] * units.acceleration.scale);
}

// A 32-bit raw limit keeps to the largest signed count, as the report page and the report read
// it; the largest value offered is the largest typed number (a 32-bit float) within that.
TEST_F(LimitUnitsOfBlock, TypedLimitsMustFitTheirRawField) {
  const LimitUnits units = LimitUnits::Of(m_block);
  const double largestVelocity = 2147483647.0 * units.velocity.scale;
  const double offered = LargestShownLimit(9, units);
  EXPECT_EQ(static_cast<double>(static_cast<float>(offered)), offered);
  EXPECT_LE(offered, largestVelocity);
  EXPECT_GT(static_cast<double>(std::nextafter(static_cast<float>(offered), std::numeric_limits<float>::infinity())), largestVelocity);
  EXPECT_EQ(LargestShownLimit(0, units), static_cast<double>(1310.7f));
  struct Case {
    double value;
    int k;
    bool fits;
  };
  const Case cases[] = {
      {0.0, 9, true},     {0.8, 3, true},      {largestVelocity, 10, true}, {largestVelocity * 1.000001, 10, false},
      {2147483648.0 * units.velocity.scale, 10, false}, {4294967295.0 * units.acceleration.scale, 3, false},
      {2147483647.0 * units.acceleration.scale, 3, true}, {2147483648.0 * units.jerk.scale, 7, false},
      {-0.01, 3, false},  {-kInf, 3, false},   {kInf, 7, false},            {kNaN, 1, false},
      {1310.7, 0, true},  {1310.72, 0, false}, {-1.0, 0, false},            {kNaN, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "limit " << c.k << " value " << c.value);
    EXPECT_EQ(FitsRawField(c.value, c.k, units), c.fits);
  }
  LimitUnits noRate = units;
  noRate.sampleRate = 0;
  EXPECT_TRUE(FitsRawField(1e9, 0, noRate));  // no raw samples at all
  EXPECT_EQ(LargestShownLimit(0, noRate), 0.0);
}

// In a unit other than SI, the limits in use come back to the raw values they were shown from;
// limits not in use keep their SI values, "not set" included.
TEST_F(LimitUnitsOfBlock, LimitsInUseGoToSIAndBackToTheirRawValues) {
  m_block.m_accelerationUnit = 1;  // mg
  m_block.m_velocityUnit = 1;      // f/s
  m_block.m_jerkUnit = 1;          // f/s³
  m_block.ComputeThresholds(false);
  const LimitUnits shown = LimitUnits::Of(m_block);
  GWSDEF set = m_block.m_limitSets[2];
  set.enableMask = static_cast<std::uint16_t>(set.enableMask | (1u << 9));
  set.rawLimits[8] = 1234;
  const GWSDEF before = set;
  for (int k = 1; k < GWSDEF::kLimits; ++k)
    if (set.IsEnabled(k)) set.limits[static_cast<std::size_t>(k)] = *ShownLimit(set, k, shown);
  set.limits[1] = GWSDEF::kNotSet;
  set.limits[10] = 0.25;

  LimitsToSI(set, shown, m_block);
  EXPECT_EQ(set.limits[1], GWSDEF::kNotSet);
  EXPECT_EQ(set.limits[10], 0.25);
  EXPECT_NEAR(set.limits[3], 0.9, 0.001);  // m/s², the factory limit that was shown in mg
  ASSERT_TRUE(m_block.SetLimitSet(2, set));
  m_block.ComputeThresholds(false);
  EXPECT_EQ(m_block.m_limitSets[2].rawLimits, before.rawLimits);
  EXPECT_EQ(m_block.m_limitSets[2].creepDurationRaw, before.creepDurationRaw);
}

}  // namespace

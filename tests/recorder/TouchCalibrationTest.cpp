// The touchscreen map without a recorder: the recorder's usability test, solving from three raw
// points, the check within 3 pixels, the ranges and the bytes rounded half up.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "recorder/TouchCalibration.h"

namespace {

using qv::TouchCalibration;
using qv::TouchCoefficientBytes;
using qv::TouchPoint;
using Raw = TouchCalibration::RawPoints;

// Each case maps the three raw points onto kTouchTargets, and the fourth point onto
// kTouchCheckTarget.
TEST(TouchCalibration, SolvesTheWorkedCasesAndEncodesOnlyWhatTheRecorderTakes) {
  struct Case {
    const char* name;
    Raw raw;
    TouchPoint check;
    std::optional<TouchCoefficientBytes> bytes;
  };
  // In the third case, x' = 2/3·x + c gives 144 = 150.67 + c, so c = −6.67. Likewise f = −13.33.
  // These encode as a·256 = 170.67 → 171, c → −7 → 249 and f → −13 → 243. The check point
  // {130,110} then lands on {80,60}. The first two cases have a·256 of 256 and 512, above 255, so
  // they have no bytes.
  const Case cases[] = {
      {"raw points equal to the targets: a·256 = 256", {{{144, 60}, {80, 108}, {16, 12}}}, {80, 60}, std::nullopt},
      {"raw points at half the targets: a·256 = 512", {{{72, 30}, {40, 54}, {8, 6}}}, {40, 30}, std::nullopt},
      {"two thirds and an offset", {{{226, 110}, {130, 182}, {34, 38}}}, {130, 110}, {{171, 0, 249, 0, 171, 243}}},
  };
  for (const Case& c : cases) {
    const std::optional<TouchCalibration> map = TouchCalibration::Solve(c.raw);
    ASSERT_TRUE(map) << c.name;
    EXPECT_TRUE(TouchCalibration::Usable(c.raw)) << c.name;
    EXPECT_TRUE(map->Hits(c.check, qv::kTouchCheckTarget)) << c.name;
    // Every calibration point must also hit its own target, not only the check point.
    for (std::size_t i = 0; i < c.raw.size(); ++i) EXPECT_TRUE(map->Hits(c.raw[i], qv::kTouchTargets[i])) << c.name;
    EXPECT_EQ(map->CoefficientBytes(), c.bytes) << c.name;
  }

  const TouchCalibration identity = *TouchCalibration::Solve(cases[0].raw);
  EXPECT_EQ((std::array{identity.a, identity.b, identity.c, identity.d, identity.e, identity.f}),
            (std::array{1.0, 0.0, 0.0, 0.0, 1.0, 0.0}));
  const TouchCalibration half = *TouchCalibration::Solve(cases[1].raw);
  EXPECT_EQ(half.a, 2.0);
  EXPECT_EQ(half.e, 2.0);
  const TouchCalibration twoThirds = *TouchCalibration::Solve(cases[2].raw);
  // The comparison is exact, so Solve must produce the same double as the literal 2.0 / 3.0.
  EXPECT_EQ(twoThirds.a, 2.0 / 3.0);
  EXPECT_EQ(twoThirds.e, 2.0 / 3.0);
}

// Usable and Solve are independent. Some point sets the recorder refuses still have a map, and
// collinear points pass the recorder's test but give no map.
TEST(TouchCalibration, RefusesPointsTheRecorderCannotUseOrThatGiveNoMap) {
  struct Case {
    const char* name;
    Raw raw;
    bool usable;
    bool solvable;
  };
  const Case cases[] = {
      {"good points", {{{226, 110}, {130, 182}, {34, 38}}}, true, true},
      {"Y2 = Y3", {{{100, 50}, {120, 80}, {40, 80}}}, false, false},
      {"X1 = 0 and Y1 = Y3", {{{0, 38}, {130, 182}, {34, 38}}}, false, true},
      {"every X is 0", {{{0, 10}, {0, 182}, {0, 38}}}, false, false},
      {"X1 = 0 but X2 is not", {{{0, 10}, {130, 182}, {0, 38}}}, true, true},
      {"on one line through the origin", {{{0, 0}, {1, 1}, {2, 2}}}, true, false},
      {"on one line elsewhere", {{{10, 20}, {20, 40}, {30, 60}}}, true, false},
      {"on one upright line", {{{50, 50}, {50, 60}, {50, 70}}}, true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TouchCalibration::Usable(c.raw), c.usable) << c.name;
    const std::optional<TouchCalibration> map = TouchCalibration::Solve(c.raw);
    EXPECT_EQ(map.has_value(), c.solvable) << c.name;
    if (!map) continue;
    // Whenever Solve returns a map, all six coefficients must be finite.
    for (const double value : {map->a, map->b, map->c, map->d, map->e, map->f})
      EXPECT_TRUE(std::isfinite(value)) << c.name;
  }
}

TEST(TouchCalibration, TheCheckPointMayBeOffByThreePixelsOnEachAxis) {
  const TouchCalibration identity{1, 0, 0, 0, 1, 0};
  struct Case {
    TouchPoint raw;
    bool hits;
  };
  // The tolerance is inclusive: 3 pixels off on an axis still hits, and 4 misses, on either side
  // of {80,60}.
  const Case cases[] = {{{80, 60}, true},  {{83, 57}, true},  {{77, 63}, true},  {{84, 60}, false},
                        {{76, 60}, false}, {{80, 64}, false}, {{80, 56}, false}, {{84, 64}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(identity.Hits(c.raw, qv::kTouchCheckTarget), c.hits) << c.raw.x << "," << c.raw.y;
  // A NaN coefficient must never produce a hit, even at the exact target.
  const TouchCalibration noMap{std::numeric_limits<double>::quiet_NaN(), 0, 0, 0, 1, 0};
  EXPECT_FALSE(noMap.Hits({80, 60}, qv::kTouchCheckTarget));
}

// a·256 and e·256 must lie in 0..255, b·256 and d·256 in −128..127, and c and f in −128..127. The
// range is checked on the unrounded value, so 127.25 fails although it would round to 127.
// Rounding is half up (−0.5 → 0, −1.5 → −1, 2.5 → 3, 170.5 → 171). Negatives go out as two's
// complement (−128 → 0x80, −1 → 0xFF, −7 → 249). NaN or infinity anywhere gives no bytes.
TEST(TouchCalibration, BytesAreRangeCheckedBeforeRoundingHalfUpAndSentAsTwosComplement) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* name;
    TouchCalibration map;
    std::optional<TouchCoefficientBytes> bytes;
  };
  const Case cases[] = {
      {"halves", {0.5, 0, 0, 0, 0.5, 0}, {{128, 0, 0, 0, 128, 0}}},
      {"a·256 and e·256 at 255", {255.0 / 256, 0, 0, 0, 255.0 / 256, 0}, {{255, 0, 0, 0, 255, 0}}},
      {"a·256 at 256", {1, 0, 0, 0, 0.5, 0}, std::nullopt},
      {"e·256 just above 255", {0.5, 0, 0, 0, 255.25 / 256, 0}, std::nullopt},
      {"a·256 just below 0", {-0.25 / 256, 0, 0, 0, 0.5, 0}, std::nullopt},
      {"b·256 and d·256 at -128", {0.5, -0.5, 0, -0.5, 0.5, 0}, {{128, 0x80, 0, 0x80, 128, 0}}},
      {"b·256 at 127", {0.5, 127.0 / 256, 0, 0, 0.5, 0}, {{128, 127, 0, 0, 128, 0}}},
      {"b·256 at 127.25, which would round into range", {0.5, 127.25 / 256, 0, 0, 0.5, 0}, std::nullopt},
      {"d·256 below -128", {0.5, 0, 0, -128.25 / 256, 0.5, 0}, std::nullopt},
      {"c = -0.5 rounds to 0, f = -1.5 to -1", {0.5, 0, -0.5, 0, 0.5, -1.5}, {{128, 0, 0, 0, 128, 0xFF}}},
      {"c = 2.5 rounds to 3, f = -6.6 to -7", {0.5, 0, 2.5, 0, 0.5, -6.6}, {{128, 0, 3, 0, 128, 249}}},
      {"c and f at the ends", {0.5, 0, -128, 0, 0.5, 127}, {{128, 0, 0x80, 0, 128, 127}}},
      {"c = -128.5", {0.5, 0, -128.5, 0, 0.5, 0}, std::nullopt},
      {"f = 127.5", {0.5, 0, 0, 0, 0.5, 127.5}, std::nullopt},
      {"e·256 = 170.5 rounds up", {0.5, 0, 0, 0, 170.5 / 256, 0}, {{128, 0, 0, 0, 171, 0}}},
      {"a not a number", {nan, 0, 0, 0, 0.5, 0}, std::nullopt},
      {"c not a number", {0.5, 0, nan, 0, 0.5, 0}, std::nullopt},
      {"d infinite", {0.5, 0, 0, -inf, 0.5, 0}, std::nullopt},
      {"f infinite", {0.5, 0, 0, 0, 0.5, inf}, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(c.map.CoefficientBytes(), c.bytes) << c.name;
}

}  // namespace

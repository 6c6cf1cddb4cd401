// The touchscreen's map from raw touch coordinates to display pixels: solved from touches at
// three fixed targets, checked on a fourth and turned into the six bytes the recorder takes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace qv {

struct TouchPoint {
  int x = 0;
  int y = 0;
  bool operator==(const TouchPoint&) const = default;
};

// Where the recorder shows its targets, in display pixels: three to solve, one to check.
inline constexpr std::array<TouchPoint, 3> kTouchTargets{{{144, 60}, {80, 108}, {16, 12}}};
inline constexpr TouchPoint kTouchCheckTarget{80, 60};

// a·256, b·256, c, d·256, e·256, f, each a two's-complement byte.
using TouchCoefficientBytes = std::array<std::uint8_t, 6>;

// x = a·X + b·Y + c and y = d·X + e·Y + f for a raw point (X, Y).
struct TouchCalibration {
  using RawPoints = std::array<TouchPoint, 3>;

  // The recorder's own test of three raw points, made before anything is solved:
  // Y2 ≠ Y3, and X1 ≠ 0 or (Y1 ≠ Y3 and (X2 ≠ 0 or X3 ≠ 0)).
  static bool Usable(const RawPoints& raw);
  // The map that takes each raw point to its target. Nothing when the points lie on one line or
  // Y2 = Y3: neither divisor is ever zero, so every coefficient returned is finite.
  static std::optional<TouchCalibration> Solve(const RawPoints& raw);

  // The map takes `raw` to within 3 pixels of `target` on both axes.
  bool Hits(TouchPoint raw, TouchPoint target) const;
  // The six bytes, rounded half up; nothing when a value lies outside the range the recorder
  // takes (a·256 and e·256: 0 to 255; the others: -128 to 127).
  std::optional<TouchCoefficientBytes> CoefficientBytes() const;

  double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

}  // namespace qv

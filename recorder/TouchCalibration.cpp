// Solving, checking and encoding the touchscreen's map.
#include "recorder/TouchCalibration.h"

#include <cmath>

#include "measdata/Rounding.h"

namespace qv {
namespace {

constexpr double kCheckTolerancePixels = 3.0;
constexpr double kFractionScale = 256.0;

// What the recorder takes, checked before rounding: the diagonal scales (a, e) are never
// negative, the rest are signed bytes.
struct Range {
  double low;
  double high;
};
// The entries are in the order a, b, c, d, e, f, matching the values built in CoefficientBytes.
constexpr Range kRanges[] = {{0, 255}, {-128, 127}, {-128, 127}, {-128, 127}, {0, 255}, {-128, 127}};

// Written so that NaN fails too.
bool InRange(double value, double low, double high) { return low <= value && value <= high; }

std::uint8_t LowByte(double value) {
  // The cast to int and the mask give the two's-complement byte: -3.0 becomes -3, then 0xFD (253).
  return static_cast<std::uint8_t>(static_cast<int>(RoundHalfUp(value)) & 0xFF);
}

}  // namespace

bool TouchCalibration::Usable(const RawPoints& raw) {
  const auto [p1, p2, p3] = raw;
  // Y2 ≠ Y3 matters because Solve divides by y2 - y3 to get b and e.
  return p2.y != p3.y && (p1.x != 0 || (p1.y != p3.y && (p2.x != 0 || p3.x != 0)));
}

std::optional<TouchCalibration> TouchCalibration::Solve(const RawPoints& raw) {
  const double x1 = raw[0].x, y1 = raw[0].y, x2 = raw[1].x, y2 = raw[1].y, x3 = raw[2].x, y3 = raw[2].y;
  const auto [t1, t2, t3] = kTouchTargets;
  // This is the determinant of the three raw points; it is zero exactly when they lie on one line,
  // and a and d are divided by it.
  const double det = (y3 - y1) * x2 + (y2 - y3) * x1 + (y1 - y2) * x3;
  if (det == 0 || y2 == y3) return std::nullopt;
  TouchCalibration map;
  // a comes from Cramer's rule. Subtracting the equations for points 2 and 3 gives a(x2 - x3) +
  // b(y2 - y3) = t2.x - t3.x, which yields b. Point 3 then fixes c.
  map.a = ((y3 - y1) * t2.x + (y2 - y3) * t1.x + (y1 - y2) * t3.x) / det;
  map.b = (map.a * (x3 - x2) + t2.x - t3.x) / (y2 - y3);
  map.c = t3.x - map.a * x3 - map.b * y3;
  // The y row is solved the same way, using the targets' y values.
  map.d = ((y3 - y1) * t2.y + (y2 - y3) * t1.y + (y1 - y2) * t3.y) / det;
  map.e = (map.d * (x3 - x2) + t2.y - t3.y) / (y2 - y3);
  map.f = t3.y - map.d * x3 - map.e * y3;
  return map;
}

bool TouchCalibration::Hits(TouchPoint raw, TouchPoint target) const {
  const double x = a * raw.x + b * raw.y + c;
  const double y = d * raw.x + e * raw.y + f;
  return std::abs(target.x - x) <= kCheckTolerancePixels && std::abs(target.y - y) <= kCheckTolerancePixels;
}

std::optional<TouchCoefficientBytes> TouchCalibration::CoefficientBytes() const {
  // The four scales are sent with 8 fraction bits (a = 0.5 becomes 128); the offsets c and f go as
  // whole pixels.
  const double values[] = {a * kFractionScale, b * kFractionScale, c, d * kFractionScale, e * kFractionScale, f};
  TouchCoefficientBytes bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The range is checked before rounding, so a·256 = 255.4 is refused even though it would round
    // to 255; one bad value refuses the whole map.
    if (!InRange(values[i], kRanges[i].low, kRanges[i].high)) return std::nullopt;
    bytes[i] = LowByte(values[i]);
  }
  return bytes;
}

}  // namespace qv

// Small algorithms over sorted point sequences and the float/integer rectangles of the chart.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "ChartCtrlLib/PointT.h"

// std::floor without the long instruction sequence the baseline x86-64 instruction set needs for
// it: the same value for every argument but for the sign of a zero result.
template <class T>
T Floor(T v) {
  // From here on every value is whole; NaN and the infinities fail the test and stay as they are.
  constexpr T kWhole = sizeof(T) == sizeof(float) ? T(0x1p23) : T(0x1p52);
  if (!(std::fabs(v) < kWhole)) return v;
  const T whole = static_cast<T>(static_cast<std::int64_t>(v));
  return whole > v ? whole - 1 : whole;
}

// Qt's drawing code may return with the upper halves of the wide vector registers in use; the
// processor then makes every following scalar floating-point instruction wait on them (false
// dependencies, state transitions), which slows the chart's own loops several times over. Code
// that runs such loops calls this first. Code built for AVX keeps values in those registers and
// clears them itself, so there it does nothing.
inline void ClearWideVectorState() {
#if (defined(__x86_64__) || defined(__i386__)) && !defined(__AVX__)
  static const bool avx = __builtin_cpu_supports("avx");
  if (avx) asm volatile("vzeroupper");
#endif
}

struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  RectF Deflated(float by) const { return RectF{x + by, y + by, width - 2 * by, height - 2 * by}; }
};

struct RectI {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const RectI&) const = default;
};

struct PointI {
  int x = 0;
  int y = 0;
  bool operator==(const PointI&) const = default;
};

// Brackets [startX, endX]: first is the first point at startX, else the last point left of it,
// else the first point; second is the first point at or right of endX, else the end.
template <class It>
std::pair<It, It> FindXRange(It first, It end, double startX, double endX) {
  std::pair<It, It> result{first, end};
  bool seen = false;
  for (It it = first; it != end; ++it) {
    if (it->x < startX) {
      result.first = it;
    } else if (it->x == startX && !seen) {
      result.first = it;
      seen = true;
    } else if (it->x >= endX) {
      result.second = it;
      break;
    }
  }
  return result;
}

// The same bracket by binary search, for sorted points and a proper range (startX < endX).
template <class It>
std::pair<It, It> FindXRangeSorted(It first, It end, double startX, double endX) {
  if (!(startX < endX)) return FindXRange(first, end, startX, endX);
  const auto byX = [](const auto& p, double x) { return p.x < x; };
  It lower = std::lower_bound(first, end, startX, byX);
  It from =
      lower != end && lower->x == startX ? lower : (lower != first ? std::prev(lower) : first);
  return {from, std::lower_bound(lower, end, endX, byX)};
}

template <class It>
std::pair<It, It> MinMaxByY(It first, It end) {
  return std::minmax_element(first, end, [](const auto& a, const auto& b) { return a.y < b.y; });
}

// The first of two neighbouring screen points with different x that lie closer than `distance`.
template <class It>
It FindCrowdedPair(It first, It end, float distance) {
  if (first == end) return end;
  for (It p = first, q = std::next(first); q != end; ++p, ++q) {
    if (q->x != p->x && q->x - p->x < distance) return p;
  }
  return end;
}

template <class It>
It FindNearScreenPoint(It first, It end, PointF at, double toleranceX, double toleranceY) {
  return std::find_if(first, end, [&](const PointF& p) {
    return std::fabs(p.x - at.x) < toleranceX && std::fabs(p.y - at.y) < toleranceY;
  });
}

RectF RectFFromCentre(float x, float y, float width, float height);
RectI RectFToPixels(const RectF& rect);
// Rounds each coordinate half away from zero.
PointI RoundToPoint(float x, float y);

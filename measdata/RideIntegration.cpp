// Drift-corrected double integration of a ride's acceleration into 16-bit channels.
#include "measdata/RideIntegration.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "measdata/RideArithmetic.h"

using qv::Wrap16;

namespace {

constexpr std::int64_t kWrapped = 32768;

// The samples of a channel before each doubling of its divisor, which must all be halved once
// per later doubling. Halving toward zero n times equals one division by 2^n, so the halvings
// are applied once, at the end, instead of at every doubling.
class PendingHalvings {
 public:
  explicit PendingHalvings(int first) : m_first(first) {}
  void Doubled(int end) { m_ends[m_count++] = end; }
  void Apply(std::span<std::int16_t> channel) const {
    int begin = m_first;
    for (int i = 0; i < m_count; ++i) {
      const int halvings = m_count - i;
      for (int j = begin; j < m_ends[i]; ++j) channel[j] = static_cast<std::int16_t>(channel[j] / (1 << halvings));
      begin = m_ends[i];
    }
  }

 private:
  int m_first;
  int m_ends[16] = {};  // a 16-bit divisor doubles at most 15 times
  int m_count = 0;
};

// Division truncating toward zero; by shifting when the divisor is a power of two, as the
// doubling divisors are.
class TruncatingDivider {
 public:
  explicit TruncatingDivider(std::int64_t divisor)
      : m_divisor(divisor),
        m_shift(std::has_single_bit(static_cast<std::uint64_t>(divisor))
                    ? std::countr_zero(static_cast<std::uint64_t>(divisor))
                    : -1) {}
  std::int64_t operator()(std::int64_t x) const {
    if (m_shift < 0) return x / m_divisor;
    return (x + ((x >> 63) & ((std::int64_t{1} << m_shift) - 1))) >> m_shift;
  }

 private:
  std::int64_t m_divisor;
  int m_shift;
};

// Sums step(k) / (scale * divisor) over [first, end) into a 16-bit running value; when the
// value wraps, the divisor doubles and the samples so far are halved. False when the divisor
// is 0 or would leave 16 bits.
template <typename Step>
bool Accumulate(std::span<std::int16_t> out, int first, int end, std::uint16_t& divisor, std::int64_t scale,
                Step step) {
  if (divisor == 0) return false;
  TruncatingDivider divide(scale * divisor);
  PendingHalvings halvings(first);
  std::int16_t value = 0;
  for (int k = first; k < end; ++k) {
    std::int16_t next = Wrap16(value + divide(step(k)));
    if (std::abs(int{value} - int{next}) > kWrapped) {
      if (divisor > 0x7FFF) return false;
      divisor = static_cast<std::uint16_t>(divisor * 2);
      divide = TruncatingDivider(scale * divisor);
      halvings.Doubled(k);
      next = Wrap16(divide(step(k)) + value / 2);
    }
    out[k] = next;
    value = next;
  }
  halvings.Apply(out);
  return true;
}

}  // namespace

std::int64_t RideDriftSum(std::span<const std::int16_t> acceleration, int rideStart, int stop) {
  std::int64_t sum = 0;
  for (int k = rideStart; k < stop; ++k) sum += acceleration[k];
  return sum;
}

bool IntegrateRide(std::span<const std::int16_t> a, std::span<std::int16_t> velocity,
                   std::span<std::int16_t> distance, RideIntegration& in) {
  const auto end = static_cast<std::size_t>(std::max(in.stop, in.samplesEvaluated));
  if (end > a.size() || end > velocity.size() || end > distance.size()) return false;
  const std::int64_t drift = RideDriftSum(a, in.rideStart, in.stop);
  if (in.rideStart == 0 || in.stop <= in.rideStart) return false;
  if (drift > std::int64_t{in.limit} || drift < -std::int64_t{in.limit}) return false;
  const std::int64_t w = 4 * drift / (in.stop - in.rideStart);
  const bool velocityFits = Accumulate(velocity, in.rideStart, in.stop, in.velocityDivisor, 4,
                                       [&](int k) { return std::int64_t{4} * a[k] - w; });
  if (!velocityFits) return false;
  // The distance subtracts the same mean as the velocity did.
  const bool distanceFits = Accumulate(distance, in.rideStart, in.stop, in.distanceDivisor, 1,
                                       [&](int k) { return std::int64_t{velocity[k]} - w; });
  if (!distanceFits) return false;
  for (int k = in.stop; k < in.samplesEvaluated; ++k) {
    velocity[k] = 0;
    distance[k] = distance[in.stop - 1];
  }
  return true;
}

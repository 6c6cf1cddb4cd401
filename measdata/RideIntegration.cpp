// Drift-corrected double integration of a ride's acceleration into 16-bit channels.
#include "measdata/RideIntegration.h"

#include <algorithm>
#include <cstdlib>

#include "measdata/RideArithmetic.h"

using qv::Wrap16;

namespace {

constexpr std::int64_t kWrapped = 32768;

// Halves every sample before `end`, toward zero, after a divisor doubled.
void HalveBefore(std::span<std::int16_t> channel, int first, int end) {
  for (int j = first; j < end; ++j) channel[j] = static_cast<std::int16_t>(channel[j] / 2);
}

// Sums step(k) / (scale * divisor) over [first, end) into a 16-bit running value; when the
// value wraps, the divisor doubles and the samples so far are halved. False when the divisor
// would leave 16 bits.
template <typename Step>
bool Accumulate(std::span<std::int16_t> out, int first, int end, std::uint16_t& divisor, std::int64_t scale,
                Step step) {
  std::int16_t value = 0;
  for (int k = first; k < end; ++k) {
    std::int16_t next = Wrap16(value + step(k) / (scale * divisor));
    if (std::abs(int{value} - int{next}) > kWrapped) {
      if (divisor > 0x7FFF) return false;
      divisor = static_cast<std::uint16_t>(divisor * 2);
      HalveBefore(out, first, k);
      next = Wrap16(step(k) / (scale * divisor) + value / 2);
    }
    out[k] = next;
    value = next;
  }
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

// A step-by-step model of the ride evaluation and its vibration figures, written for reading, not
// for speed: every rule in the order the evaluation applies it, with the mirror for direction 2
// spelt out. Tests compare the evaluation with it, figure by figure and sample by sample.
#pragma once

#include <cstdint>
#include <vector>

#include "measdata/RideEvaluation.h"

namespace qvtest {

struct ReferenceRide {
  bool found = false;
  RideFigures figures;
  std::vector<std::int16_t> jerk, velocity, distance;
};

// Evaluates `z` (at least 2 samples) with the output channels starting as `jerk`, `velocity` and
// `distance` (each at least as long as `z`). `x` and `y` are empty for an axis that is not valid.
ReferenceRide EvaluateRideReference(const RideThresholds& thresholds, const std::vector<std::int16_t>& z,
                                    const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y,
                                    std::vector<std::int16_t> jerk, std::vector<std::int16_t> velocity,
                                    std::vector<std::int16_t> distance);

}  // namespace qvtest

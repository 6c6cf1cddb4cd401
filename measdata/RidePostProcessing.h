// What the sample loop leaves open: the stop of a ride without a found creep end, the ride's
// start, the jerks of its start and stop and its durations.
#pragma once

#include <cstdint>
#include <span>

#include "measdata/RideEvaluation.h"

// `lastJerkIndex` is the last index the sample loop wrote a jerk to (0 when none); `jerk`
// holds at least `samples` values.
void PostProcessRide(std::span<std::int16_t> jerk, int samples, int lastJerkIndex, RideFigures& figures);

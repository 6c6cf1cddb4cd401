// Distances, in samples, at which the ride evaluation places its marks, and which the chart
// shows around a ride.
#pragma once

namespace qv {

// A phase boundary lies this far from the jerk crossing or peak that reveals it: the constant
// speed starts this far after its crossing and ends this far before it; the ride starts this
// far before its first jerk peak.
inline constexpr int kRideMarkOffset = 16;
// The stop mark, where the shown range ends, lies this far after the stop; the chart shows as
// many samples before the ride start.
inline constexpr int kRideShownMargin = 150;
// The creep and the stop are looked for at most this far after the end of deceleration.
inline constexpr int kStopSearchReach = 400;

}  // namespace qv

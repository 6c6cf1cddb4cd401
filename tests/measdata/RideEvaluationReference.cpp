// The ride evaluation rule by rule: plain loops over whole arrays, 64-bit integers with every
// 16-bit wrap written out, each direction-2 rule written next to its direction-1 rule.
#include "tests/measdata/RideEvaluationReference.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace qvtest {

namespace {

// Keeps the low 16 bits and reads them as signed, so results wrap as in 16-bit arithmetic: 40000
// becomes 40000 - 65536 = -25536.
std::int16_t As16(std::int64_t value) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF)); }
std::uint16_t AsU16(std::int64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// The working state of the sample loop, under the names the evaluation's description uses.
struct SampleLoop {
  const RideThresholds& th;
  const std::vector<std::int16_t>& a;
  std::vector<std::int16_t>& J;  // the jerk channel
  RideFigures& F;

  // The last 32 raw samples. Run fills every slot with the first sample, so the early means equal
  // that sample rather than being pulled toward zero.
  std::int64_t rawRing[32] = {};
  int rawSlot = 0;
  // The last 20 means, which feed the jerk regression. By the first jerk (i = 32), Smooth has
  // written all 20 slots.
  std::int64_t meanRing[20] = {};
  int meanSlot = 0;
  std::int64_t m = 0;
  std::int16_t j = 0;   // J of this sample
  std::int16_t jp = 0;  // Jp
  // The index this sample's jerk is written to, 26 samples behind the raw sample index.
  int t = 0;
  bool down = false, up = false;
  bool downBefore = false, upBefore = false;  // the flags of the previous sample
  // Index of the latest jerk zero crossing; MarkCrossings copies it into the ride start before
  // moving it on.
  int lastCrossing = 0;
  std::int64_t S = 0;
  // Set whenever the jerk leaves [MinusT, PlusT]. Phases 1 to 3 clear it when they end, and phases
  // 2 to 4 accept it in place of their other end test.
  bool X = false;
  // The jerk peak the current phase tracks, and its index. Phases 1 to 5 reset both to 0 when they
  // end.
  std::int16_t P = 0;
  int Pidx = 0;
  // The creep threshold. Phase 1 rewrites it every sample and leaves the signed magnitude of the
  // jerk at its closing crossing; phase 4 sets it to half of each new peak.
  std::int16_t H = 0;
  bool switched = false;
  std::int64_t SE = 0, SF = 0;
  // Phase 6 tracks creep peaks only after its first crossing of the opening kind.
  bool armed = false;
  // The jerk peak after the creep end that marks the stop, and its index.
  std::int16_t Q = 0;
  int Qidx = 0;
  bool done = false;
  int lastJerkIndex = 0;

  std::int64_t PlusT() const { return th.jerkUpper; }
  std::int64_t MinusT() const { return th.jerkLower; }
  std::int64_t PlusA() const { return th.accelerationUpper; }
  std::int64_t MinusA() const { return th.accelerationLower; }
  std::int64_t L() const { return th.integrationLimit; }
  int Direction() const { return F.m_direction; }

  void Run();
  void Smooth(int i);
  void ComputeJerk(int i);
  void DecideDirection();
  void MarkCrossings();
  void Phase1();
  void Phase2();
  void Phase3();
  void Phase4();
  void Phase5();
  void Phase6();
  void SumJerk();
};

// The counter, which the caller sets to 1, is raised before the size test, so samples 1 through
// size-2 are processed at most. On exit it holds i + 1 of the sample that stopped the loop.
void SampleLoop::Run() {
  for (int k = 0; k < 32; ++k) rawRing[k] = a[0];
  meanRing[0] = a[0];
  for (int i = 1;; ++i) {
    F.m_samplesEvaluated = AsU16(F.m_samplesEvaluated + 1);
    if (F.m_samplesEvaluated >= a.size()) {
      done = true;
      break;
    }
    Smooth(i);
    // The first 31 samples only fill the means, and their jerk entries are cleared; J[0] is
    // cleared by the caller.
    if (i < 32) {
      J[i] = 0;
      continue;
    }
    ComputeJerk(i);
    // X is set before the phase runs, so a phase sees a threshold crossing on the very sample it
    // happens.
    if (j > PlusT() || j < MinusT()) X = true;
    if (Direction() == 0) DecideDirection();
    MarkCrossings();
    // A phase lasts until the figure that closes it becomes nonzero, and a figure left at 0 keeps
    // the loop there. Phase 2 can also set the deceleration start, which skips phase 3.
    if (F.m_firstJerkPeak == 0) {
      Phase1();
    } else if (F.m_accelerationEnd == 0) {
      Phase2();
    } else if (F.m_decelerationStart == 0) {
      Phase3();
    } else if (F.m_decelerationEnd == 0) {
      Phase4();
    } else if (F.m_creepStart == 0) {
      Phase5();
    } else {
      Phase6();
    }
    // Updated only after the phase, so the next sample's MarkCrossings and phase compare against
    // this one.
    jp = j;
    downBefore = down;
    upBefore = up;
    if (done) break;
  }
}

void SampleLoop::Smooth(int i) {
  rawSlot = (rawSlot + 1) % 32;
  rawRing[rawSlot] = a[i];
  std::int64_t sum = 0;
  for (std::int64_t value : rawRing) sum += value;
  // Integer division truncates toward zero: a sum of -33 gives -1, a sum of -31 gives 0.
  m = sum / 32;
  meanSlot = (meanSlot + 1) % 20;
  meanRing[meanSlot] = m;
}

// Takes the least-squares slope numerator of the 20 means against 0..19 (sum of c is 190), divided
// by 256. Means rising by one per sample give (20*2470 - 190*190)/256 = 13300/256 = 51.
void SampleLoop::ComputeJerk(int i) {
  std::int64_t sumCY = 0;
  std::int64_t sumY = 0;
  for (int c = 0; c < 20; ++c) {
    const std::int64_t y = meanRing[(meanSlot + 1 + c) % 20];  // c = 0 the oldest, 19 the newest
    sumCY += c * y;
    sumY += y;
  }
  j = As16((20 * sumCY - 190 * sumY) / 256);
  // The first jerk, at i = 32, lands at J[6].
  t = i - 26;
  J[t] = j;
  lastJerkIndex = t;
}

// The band is a tenth of the integration limit: 3298 for L = 32983. Direction 1 needs the sum
// above the band and the jerk above a third of PlusT (109 for 329); direction 2 is the mirror.
// Once a direction is set, Run stops calling this.
void SampleLoop::DecideDirection() {
  const std::int64_t band = L() / 10;
  // After a crossing, a sum that has left the band starts over.
  if ((downBefore || upBefore) && (S > band || S < -band)) S = 0;
  S += m;
  if (S > 0 && S > band && j > PlusT() / 3) F.m_direction = 1;
  if (S < 0 && S < -band && j < MinusT() / 3) F.m_direction = 2;
}

// A sample where both jerks are 0 counts as a downward and an upward crossing. Once a direction is
// known and until the first jerk peak, each crossing sets the ride start to the crossing before
// it; when jp and j are both 0, the second pass sets it to t itself.
void SampleLoop::MarkCrossings() {
  down = jp >= 0 && j <= 0;
  up = jp <= 0 && j >= 0;
  for (bool crossing : {down, up}) {
    if (!crossing) continue;
    if (F.m_firstJerkPeak == 0 && Direction() != 0) F.m_rideStart = AsU16(lastCrossing);
    lastCrossing = t;
  }
}

// SE sums the jerk up to the phase's first crossing, and SF sums it from that crossing on, the
// crossing sample included. The phase ends compare the two lobes.
void SampleLoop::SumJerk() {
  if (!switched && (up || down)) switched = true;
  if (switched) {
    SF += j;
  } else {
    SE += j;
  }
}

// The largest-magnitude jerk becomes the peak, and the acceleration peak follows the mean only at
// new peaks once a direction is known. The phase ends at the first crossing back, down for
// direction 1 and up for 2; with direction 0 it never ends. Pidx may predate the direction
// decision, which is why PostProcess can meet a ride start after the first jerk peak.
void SampleLoop::Phase1() {
  const int magnitudeJ = std::abs(int{j});
  const int magnitudeP = std::abs(int{P});
  if (magnitudeJ > magnitudeP) {
    P = j;
    Pidx = t;
    const std::int64_t peak = F.m_accelerationPeak;
    if (Direction() == 1) F.m_accelerationPeak = static_cast<std::int32_t>(std::max(peak, m));
    if (Direction() == 2) F.m_accelerationPeak = static_cast<std::int32_t>(std::min(peak, m));
  }
  H = Direction() == 2 ? As16(-magnitudeJ) : As16(magnitudeJ);
  if ((Direction() == 1 && down) || (Direction() == 2 && up)) {
    F.m_firstJerkPeak = AsU16(Pidx);
    P = 0;
    Pidx = 0;
    X = false;
  }
}

// Tracks the peak of the opposite-sign jerk lobe, whose index becomes the acceleration end. The
// phase ends at the crossing back once X is set or SF outweighs SE, with the mean back inside
// PlusA (direction 1).
void SampleLoop::Phase2() {
  SumJerk();
  const bool one = Direction() == 1;
  if (one ? j < P : j > P) {
    P = j;
    Pidx = t;
  }
  F.m_accelerationPeak = static_cast<std::int32_t>(one ? std::max<std::int64_t>(F.m_accelerationPeak, m)
                                                       : std::min<std::int64_t>(F.m_accelerationPeak, m));
  const bool end = one ? (X || SE < -SF) && up && m < PlusA() : (X || SE > -SF) && down && m > MinusA();
  if (end) {
    F.m_accelerationEnd = AsU16(Pidx);
    // Three fifths of the acceleration peak with the sign flipped, dividing first: a peak of 500
    // gives 3 * (500 / -5) = -300. A mean already past it means there is no constant speed, so
    // deceleration starts one sample after the acceleration end.
    const std::int64_t hard = 3 * (std::int64_t{F.m_accelerationPeak} / -5);
    if (one ? m <= hard : m >= hard) F.m_decelerationStart = AsU16(Pidx + 1);
    P = 0;
    Pidx = 0;
    X = false;
    SE = 0;
    SF = 0;
    switched = false;
  }
  // The constant speed starts 16 samples after the jerk climbs back through MinusT (direction 1);
  // a later climb in this phase overwrites it.
  if (one ? jp <= MinusT() && j >= MinusT() : jp >= PlusT() && j <= PlusT()) {
    F.m_constantSpeedStart = AsU16(t + 16);
  }
}

// The deceleration peak follows the mean from the first sample, but nothing else happens until X
// is set. Deceleration starts at the tracked peak once an upward crossing follows a peak beyond
// MinusT, or once the mean reaches hard.
void SampleLoop::Phase3() {
  const bool one = Direction() == 1;
  if (one ? j < P : j > P) {
    P = j;
    Pidx = t;
  }
  F.m_decelerationPeak = static_cast<std::int32_t>(one ? std::min<std::int64_t>(F.m_decelerationPeak, m)
                                                       : std::max<std::int64_t>(F.m_decelerationPeak, m));
  if (!X) return;
  const std::int64_t hard = 3 * (std::int64_t{F.m_accelerationPeak} / -5);
  if (one ? (up && P <= MinusT()) || m <= hard : (down && P >= PlusT()) || m >= hard) {
    F.m_decelerationStart = AsU16(Pidx);
    P = 0;
    Pidx = 0;
    X = false;
  }
  // Only the first descent through MinusT after X counts, taken 16 samples early.
  if (F.m_constantSpeedEnd == 0 && (one ? jp >= MinusT() && j <= MinusT() : jp <= PlusT() && j >= PlusT())) {
    F.m_constantSpeedEnd = AsU16(t - 16);
  }
}

// Tracks the peak of the deceleration's second jerk lobe and ends once X is set or SF outweighs
// SE, with the mean back above MinusA. X and the sums are left as they are.
void SampleLoop::Phase4() {
  SumJerk();
  const bool one = Direction() == 1;
  if (one ? j > P : j < P) {
    P = j;
    Pidx = t;
    H = As16(j / 2);
  }
  F.m_decelerationPeak = static_cast<std::int32_t>(one ? std::min<std::int64_t>(F.m_decelerationPeak, m)
                                                       : std::max<std::int64_t>(F.m_decelerationPeak, m));
  if (one ? (X || -SE < SF) && m > MinusA() : (X || SE < -SF) && m < PlusA()) {
    F.m_decelerationEnd = AsU16(Pidx);
    P = 0;
    Pidx = 0;
  }
  if (one ? j > H && down : j < H && up) F.m_creepStart = AsU16(t);
}

// Once the time-out is more than 400 samples past the deceleration end, the stop mark is set to
// deceleration end + 400 and the stop 150 before it. Otherwise the creep start is the last sample
// whose jerk lay beyond H before the next crossing (down for direction 1); if none did, Pidx is 0
// and the phase continues.
void SampleLoop::Phase5() {
  const bool one = Direction() == 1;
  if (t > F.m_decelerationEnd + 400) {
    done = true;
    F.m_stopMark = AsU16(F.m_decelerationEnd + 400);
    F.m_stop = AsU16(F.m_stopMark - 150);
  }
  if (one ? j > H : j < H) Pidx = t;
  if (one ? down : up) {
    F.m_creepStart = AsU16(Pidx);
    P = 0;
    Pidx = 0;
  }
}

// The time-out falls on the 400th sample and fills any stop marks still 0; without a creep end,
// the creep start is withdrawn. A creep end is the latest peak beyond a tenth of the threshold (32
// for 329), taken at the next downward crossing (direction 1). P is never reset here, so a later
// creep end needs a higher peak.
void SampleLoop::Phase6() {
  const bool one = Direction() == 1;
  if (t >= F.m_decelerationEnd + 400) {
    done = true;
    if (F.m_stopMark == 0) F.m_stopMark = AsU16(F.m_decelerationEnd + 400);
    if (F.m_stop == 0) F.m_stop = AsU16(F.m_stopMark - 150);
    if (F.m_creepEnd == 0) F.m_creepStart = 0;
  }
  if (one ? up : down) armed = true;
  if (armed && (one ? j > P && j > PlusT() / 10 : j < P && j < MinusT() / 10)) {
    P = j;
    Pidx = t;
  }
  // Each new creep end reopens the stop search by clearing the stop and Q.
  if (Pidx != 0 && (one ? down : up) && F.m_creepEnd != Pidx) {
    F.m_creepEnd = AsU16(Pidx);
    Q = 0;
    Qidx = 0;
    F.m_stop = 0;
  }
  // The stop is the largest jerk after the creep end, taken at the next crossing back; the stop
  // mark lies 150 samples after it.
  if (F.m_creepEnd != 0 && F.m_stop == 0) {
    if (one ? j > Q : j < Q) {
      Q = j;
      Qidx = t;
    }
    if (Qidx != 0 && (one ? down : up)) {
      F.m_stop = AsU16(Qidx);
      F.m_stopJerkPeak = AsU16(Qidx);
      F.m_stopMark = AsU16(Qidx + 150);
    }
  }
}

// The one of the largest and the smallest jerk over [first, end) with the larger magnitude.
std::int32_t StrongerJerk(const std::vector<std::int16_t>& J, int first, int end) {
  // Both start at 0, so an empty range gives 0, and equal magnitudes pick the smallest: 300 and
  // -300 give -300.
  std::int32_t largest = 0;
  std::int32_t smallest = 0;
  for (int k = first; k < end; ++k) {
    largest = std::max<std::int32_t>(largest, J[k]);
    smallest = std::min<std::int32_t>(smallest, J[k]);
  }
  return std::abs(largest) > std::abs(smallest) ? largest : smallest;
}

void PostProcess(const std::vector<std::int16_t>& a, std::vector<std::int16_t>& J, int t, RideFigures& F) {
  const int n = static_cast<int>(a.size());
  const int evaluated = F.m_samplesEvaluated;
  // 1.
  if (F.m_stop == 0) {
    // Without a stop, the creep end serves, else the last jerk index.
    F.m_stop = F.m_creepEnd != 0 ? F.m_creepEnd : AsU16(t);
    F.m_stopMark = AsU16(t);
  }
  // 2.
  if (F.m_rideStart > F.m_firstJerkPeak) {
    // The ride start moves to 16 samples before the first jerk peak, or onto the peak when it lies
    // within 16 samples of the start.
    F.m_rideStart = F.m_firstJerkPeak > 16 ? AsU16(F.m_firstJerkPeak - 16) : F.m_firstJerkPeak;
  }
  // 3.
  if (F.m_constantSpeedStart == 0) F.m_constantSpeedStart = AsU16(F.m_accelerationEnd + 16);
  // 4.
  if (F.m_creepEnd == 0) {
    int bound = F.m_stop;
    if (bound == 0) bound = n < evaluated ? n - 151 : evaluated - 151;
    // Without a creep end, the stop becomes the first jerk return to zero after the deceleration
    // end, searched up to the stop so far and the last evaluated sample. Without a crossing, k
    // stops at the bound; with direction 0 it never breaks. This replaces any stop set by a
    // time-out.
    int k = F.m_decelerationEnd != 0 ? F.m_decelerationEnd : 1;
    while (k < bound && k < evaluated - 1) {
      if (F.m_direction == 1 && J[k - 1] >= 0 && J[k] <= 0) break;
      if (F.m_direction == 2 && J[k - 1] <= 0 && J[k] >= 0) break;
      ++k;
    }
    F.m_stop = AsU16(k);
    F.m_stopMark = AsU16(k + 150);
  }
  // 5.
  if (F.m_stop > evaluated - 1) F.m_stop = AsU16(evaluated - 1);
  if (F.m_stopMark > evaluated - 1) F.m_stopMark = AsU16(evaluated - 1);
  // 6.
  F.m_startJerk = StrongerJerk(J, F.m_firstJerkPeak, F.m_accelerationEnd);
  F.m_stopJerk = StrongerJerk(J, F.m_decelerationStart, F.m_decelerationEnd);
  if (F.m_creepEnd != 0) {
    const std::int32_t atCreepEnd = J[F.m_creepEnd];
    const std::int32_t atStopPeak = J[F.m_stopJerkPeak];
    const bool one = F.m_direction == 1;
    // With creep, the jerk at the creep end (negative for direction 1) and then at the stop jerk
    // peak (the other sign) replace the stop jerk whenever they are larger in magnitude.
    if ((one ? atCreepEnd < 0 : atCreepEnd > 0) && std::abs(atCreepEnd) > std::abs(F.m_stopJerk)) {
      F.m_stopJerk = atCreepEnd;
    }
    if ((one ? atStopPeak > 0 : atStopPeak < 0) && std::abs(atStopPeak) > std::abs(F.m_stopJerk)) {
      F.m_stopJerk = atStopPeak;
    }
  }
  // 7.
  F.m_constantSpeedDuration =
      F.m_constantSpeedEnd > F.m_constantSpeedStart ? AsU16(F.m_constantSpeedEnd - F.m_constantSpeedStart) : 0;
  if (F.m_creepEnd != 0) F.m_creepDuration = AsU16(F.m_creepEnd - F.m_decelerationEnd);
  // Wraps when the stop lies before the ride start: 100 - 200 gives 65436. Integrate then fails
  // and the caller clears it.
  F.m_rideDuration = AsU16(F.m_stop - F.m_rideStart);
  // 8.
  if (t < F.m_decelerationEnd) {
    for (int k = t; k <= evaluated - 1; ++k) J[k] = 0;
  }
}

// One running 16-bit sum of the integration, halving what it wrote so far whenever its divisor
// doubles. False when the divisor would leave 16 bits.
template <typename Step>
bool RunningSum(std::vector<std::int16_t>& out, int first, int end, std::int64_t scale, std::uint16_t& divisor,
                Step step) {
  std::int64_t v = 0;
  for (int k = first; k < end; ++k) {
    std::int64_t next = As16(v + step(k) / (scale * divisor));
    // A jump of more than 32768 is taken as a wrap. Worked example: with v = 30000, scale 4 and a
    // step of 20000, the sum wraps to -30536. The divisor doubles to 2, earlier outputs halve, and
    // next becomes 2500 + 15000 = 17500.
    if (std::abs(v - next) > 32768) {
      // Fails once the divisor is already 32768.
      if (2 * divisor > 0xFFFF) return false;
      divisor = AsU16(2 * divisor);
      for (int i = 0; i < k; ++i) out[i] = static_cast<std::int16_t>(out[i] / 2);
      next = As16(step(k) / (scale * divisor) + v / 2);
    }
    out[k] = static_cast<std::int16_t>(next);
    v = next;
  }
  return true;
}

std::int32_t ExtremeVelocity(const std::vector<std::int16_t>& V, int first, int end, int direction) {
  std::int32_t extreme = 0;
  for (int k = first; k < end; ++k) {
    // Starts at 0, so a range that never goes beyond 0 in the direction's sign gives 0.
    if (direction == 2 ? V[k] < extreme : V[k] > extreme) extreme = V[k];
  }
  return extreme;
}

bool Integrate(const RideThresholds& th, const std::vector<std::int16_t>& a, std::vector<std::int16_t>& V,
               std::vector<std::int16_t>& D, RideFigures& F) {
  const int start = F.m_rideStart;
  const int stop = F.m_stop;
  const int evaluated = F.m_samplesEvaluated;
  // 1.
  for (int k = 0; k < start; ++k) V[k] = D[k] = 0;
  // 2.
  std::int64_t W = 0;
  // The raw acceleration summed over the ride, the drift measure checked against the limit.
  for (int k = start; k < stop; ++k) W += a[k];
  // 3. (a stop before the ride start fails too)
  if (std::abs(W) > std::int64_t{th.integrationLimit} || stop == 0 || start == 0 || stop <= start) return false;
  // 4.
  const std::int64_t w = 4 * W / (stop - start);
  // Subtracting the mean makes the terms sum to about zero over [start, stop); each quotient
  // truncates on its own.
  if (!RunningSum(V, start, stop, 4, F.m_velocityDivisor, [&](int k) { return 4 * std::int64_t{a[k]} - w; })) {
    return false;
  }
  // Runs after velocity, so V already holds its final scale; the distance divisor is found
  // independently.
  if (!RunningSum(D, start, stop, 1, F.m_distanceDivisor, [&](int k) { return std::int64_t{V[k]} - w; })) {
    return false;
  }
  // Past the stop, velocity is 0 and distance holds its last value.
  for (int k = stop; k <= evaluated - 1; ++k) {
    V[k] = 0;
    D[k] = D[stop - 1];
  }
  // Scaled back by the velocity divisor; the extreme runs over [accelerationEnd,
  // decelerationStart).
  F.m_maxVelocity = F.m_velocityDivisor * ExtremeVelocity(V, F.m_accelerationEnd, F.m_decelerationStart, F.m_direction);
  if (F.m_creepEnd != 0) {
    F.m_creepVelocity = F.m_velocityDivisor * ExtremeVelocity(V, F.m_creepStart, F.m_creepEnd, F.m_direction);
    // A creep without velocity is discarded, and the stop mark returns to 150 samples after the
    // stop.
    if (F.m_creepVelocity == 0) {
      F.m_creepStart = 0;
      F.m_creepEnd = 0;
      F.m_creepDuration = 0;
      F.m_stopMark = AsU16(F.m_stop + 150);
    }
  }
  return true;
}

// The cycle search over s[0 .. count-1]; s[count] is the sample after the window.
struct Cycles {
  std::int32_t count = 0;
  std::int64_t maxPeakToPeak = 0;
  int minIndex = 0, maxIndex = 0;
  std::int64_t maxZeroToPeak = 0;
  int zeroToPeakIndex = 0;
  std::vector<std::int64_t> list;
};

Cycles FindCycles(const std::int16_t* s, int count) {
  Cycles c;
  // Only a strict sign change counts, so zero samples never cross. It reads s[l + 1], which is why
  // the sample after the window must exist.
  const auto crossing = [&](int l) { return std::int64_t{s[l]} * s[l + 1] < 0; };
  for (int l = 0; l <= count - 2; ++l) {
    if (std::abs(std::int64_t{s[l]}) > c.maxZeroToPeak) {
      c.maxZeroToPeak = std::abs(std::int64_t{s[l]});
      c.zeroToPeakIndex = l;
    }
  }
  int n = 0;
  while (n < count - 1) {
    // The next crossing from l on; -1 when a sample without one lies beyond count - 3 (the data
    // ends), -2 when the search runs past the last sample.
    const auto next = [&](int l) {
      for (;; ++l) {
        if (l > count - 1) return -2;
        if (crossing(l)) return l;
        if (l > count - 3) return -1;
      }
    };
    // A cycle runs from crossing g over h to the third crossing l3, two half-waves. The search
    // restarts at h, so successive cycles share a half-wave; a sine of amplitude 100 gives 200
    // each.
    const int g = next(n);
    const int h = g < 0 ? g : next(g + 1);
    const int l3 = h < 0 ? h : next(h + 1);
    if (g == -1 || h == -1 || l3 == -1) break;
    if (l3 < 0) {
      ++n;
      continue;
    }
    std::int64_t max = s[g], min = s[g];
    int maxIndex = g, minIndex = g;
    for (int l = g; l <= l3; ++l) {
      if (s[l] > max) max = s[l], maxIndex = l;
      if (s[l] < min) min = s[l], minIndex = l;
    }
    const std::int64_t peakToPeak = max - min;
    // Both tests amount to peakToPeak > 0 for an integer.
    if (peakToPeak > 0.001 && peakToPeak > 0.0) {
      c.list.push_back(peakToPeak);
      ++c.count;
    }
    if (peakToPeak > c.maxPeakToPeak) {
      c.maxPeakToPeak = peakToPeak;
      c.minIndex = minIndex;
      c.maxIndex = maxIndex;
    }
    n = h;
  }
  // With fewer than 3 cycles the peak-to-peak figures are cleared, while the count and list are
  // kept.
  if (c.count < 3) {
    c.maxPeakToPeak = 0;
    c.minIndex = 0;
    c.maxIndex = 0;
  }
  return c;
}

std::int64_t Percentile(std::vector<std::int64_t> values, int rank) {
  const int count = static_cast<int>(values.size());
  // Each bubble pass by magnitude fixes the next largest at the end, so count - rank passes settle
  // values[rank]. For count 20 and rank 18, 2 passes give the second-largest magnitude.
  const int passes = count - std::min(count - 1, rank);
  for (int pass = 0; pass < passes; ++pass) {
    bool swapped = false;
    for (int k = 0; k + 1 < count - pass; ++k) {
      if (std::abs(values[k]) > std::abs(values[k + 1])) {
        std::swap(values[k], values[k + 1]);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  return values[rank];
}

std::int16_t Saturated16(std::int64_t value) {
  // Saturates instead of wrapping: 40000 becomes 32767.
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                             std::numeric_limits<std::int16_t>::max()));
}

VIBRESULTDEF AxisFigures(const std::vector<std::int16_t>& samples, int first, int end) {
  const Cycles c = FindCycles(samples.data() + first, end - first);
  VIBRESULTDEF v;
  v.cycleCount = c.count;
  v.maxPeakToPeak = Saturated16(c.maxPeakToPeak);
  v.maxPeakToPeakMinIndex = c.minIndex + first;
  v.maxPeakToPeakMaxIndex = c.maxIndex + first;
  v.maxZeroToPeak = Saturated16(c.maxZeroToPeak);
  v.maxZeroToPeakIndex = c.zeroToPeakIndex + first;
  // The rank is floor(0.95 * count) - 1, counting from the smallest magnitude.
  v.a95 = c.count < 3 ? 0 : Saturated16(Percentile(c.list, static_cast<int>(std::floor(0.95 * c.count)) - 1));
  return v;
}

void Vibration(const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y,
               const std::vector<std::int16_t>& z, RideFigures& F) {
  const int first = F.m_constantSpeedStart;
  const int end = F.m_constantSpeedEnd;
  const int horizontal = static_cast<int>(std::min(x.size(), y.size()));
  // The window is the constant speed; any failed check leaves the vibration figures untouched. The
  // end must lie inside every channel because FindCycles reads the sample at end.
  if (x.empty() || y.empty() || first == 0 || end == 0 || first >= end) return;
  if (first >= horizontal || end >= horizontal || first >= static_cast<int>(z.size()) ||
      end >= static_cast<int>(z.size())) {
    return;
  }
  F.m_vibration[0] = AxisFigures(x, first, end);
  F.m_vibration[1] = AxisFigures(y, first, end);
  F.m_vibration[2] = AxisFigures(z, first, end);
}

}  // namespace

ReferenceRide EvaluateRideReference(const RideThresholds& thresholds, const std::vector<std::int16_t>& z,
                                    const std::vector<std::int16_t>& x, const std::vector<std::int16_t>& y,
                                    std::vector<std::int16_t> jerk, std::vector<std::int16_t> velocity,
                                    std::vector<std::int16_t> distance) {
  ReferenceRide ride;
  RideFigures& F = ride.figures;
  const int n = static_cast<int>(z.size());
  for (int k = 0; k < n; ++k) velocity[k] = distance[k] = 0;
  jerk[0] = velocity[0] = distance[0] = 0;
  // Starts at 1 because Run raises it before testing; the divisors start at 1 so RunningSum can
  // double them.
  F.m_samplesEvaluated = 1;
  F.m_velocityDivisor = 1;
  F.m_distanceDivisor = 1;

  SampleLoop loop{thresholds, z, jerk, F};
  loop.Run();
  PostProcess(z, jerk, loop.lastJerkIndex, F);
  ride.found = Integrate(thresholds, z, velocity, distance, F);
  // A failed ride clears its motion and figures but keeps its direction and phase marks.
  if (!ride.found) {
    for (int k = 0; k < F.m_samplesEvaluated; ++k) velocity[k] = distance[k] = 0;
    F.m_constantSpeedDuration = F.m_creepDuration = F.m_rideDuration = 0;
    F.m_accelerationPeak = F.m_decelerationPeak = 0;
    F.m_startJerk = F.m_stopJerk = 0;
    F.m_maxVelocity = F.m_creepVelocity = 0;
  }
  // Runs even when no ride was found, from the constant-speed marks alone.
  Vibration(x, y, z, F);
  ride.jerk = std::move(jerk);
  ride.velocity = std::move(velocity);
  ride.distance = std::move(distance);
  return ride;
}

}  // namespace qvtest

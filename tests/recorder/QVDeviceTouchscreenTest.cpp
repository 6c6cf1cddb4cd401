// Touchscreen calibration against the simulated recorder: targets, touches, refusals, faults on
// the recorder's side, the bytes on the wire, the pauses and time-outs on virtual time.
#include <gtest/gtest.h>

#include <optional>

#include "recorder/QVDevice.h"
#include "tests/support/TraceLog.h"
#include "tests/support/recorder/RecorderRig.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Direction;
using qvtest::Fault;
using qvtest::RecorderRig;
using Bytes = std::vector<std::uint8_t>;
using Touch = qvtest::SimulatedRecorder::RawTouch;
using Touches = std::vector<std::optional<Touch>>;

// How long the user takes to touch a shown target.
constexpr std::uint32_t kUserDelayMs = 1500;
// The pause expected between a touch's arrival and the next target: 1,000,000 µs, that is 1000 ms.
constexpr std::uint64_t kPauseMicroseconds = 1000000;

// The raw touches of a good run: three solving points and a fourth at the check target. The
// recorder answers the targets with them in order. The run then sends kTwoThirdsBytes, six
// coefficient bytes, after 'w'.
const Touches kTwoThirds = {Touch{226, 110}, Touch{130, 182}, Touch{34, 38}, Touch{130, 110}};
const Bytes kTwoThirdsBytes = {171, 0, 249, 0, 171, 243};

// What the host writes in a run that shows `targets` targets, sends `coefficients` and ends
// with 'q' or not.
std::vector<Bytes> HostWrites(std::size_t targets, const std::optional<Bytes>& coefficients, bool stop) {
  // The four targets the host shows, each a 'd' with two coordinates, in showing order. A run that
  // stops early shows only the first `targets` of them.
  const std::vector<Bytes> shown = {{'d', 144, 60}, {'d', 80, 108}, {'d', 16, 12}, {'d', 80, 60}};
  std::vector<Bytes> writes{{'c'}};
  writes.insert(writes.end(), shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(targets));
  // 'w' and each coefficient byte go out as separate writes. For example, HostWrites(1,
  // std::nullopt, true) gives {'c'}, {'d', 144, 60}, {'q'}.
  if (coefficients) {
    writes.push_back({'w'});
    for (const std::uint8_t byte : *coefficients) writes.push_back({byte});
  }
  if (stop) writes.push_back({'q'});
  return writes;
}

// The trace lines' texts, without the source position in front.
std::vector<std::string> TraceTexts(const qvtest::TraceLog& log) {
  std::vector<std::string> texts;
  for (const std::string& line : log.Lines()) texts.push_back(line.substr(line.find("): ") + 3));
  return texts;
}

// Transcript entries of one direction, in order.
std::vector<qvtest::TranscriptEntry> Entries(const qvtest::SimulatedLine& line, Direction direction) {
  // Each entry carries a timeMicroseconds on virtual time, which the timing checks subtract.
  std::vector<qvtest::TranscriptEntry> entries;
  for (const qvtest::TranscriptEntry& entry : line.Transcript())
    if (entry.direction == direction) entries.push_back(entry);
  return entries;
}

// Parameterised on the way the rig reaches the recorder, so each test runs once through the fake
// library and once through CP2110 reports.
class QVDeviceTouchscreen : public ::testing::TestWithParam<RecorderRig::Way> {};

INSTANTIATE_TEST_SUITE_P(BothWaysIn, QVDeviceTouchscreen,
                         ::testing::Values(RecorderRig::Way::FakeLibrary, RecorderRig::Way::Cp2110Reports),
                         [](const auto& info) { return qvtest::WayName(info.param); });

// Each case starts a fresh rig and device, lets the user answer each target after 1500 ms and
// queues its faults. It checks the result and the exact host writes. It also checks that the
// recorder holds coefficients only after success, that every fault was used and that the bridge
// stays open.
TEST_P(QVDeviceTouchscreen, CalibratesOnlyWithAGoodMapAndEndsCalibrationModeOnEveryPathAfterTheStart) {
  struct Case {
    const char* name;
    Touches touches;
    std::vector<Fault> faults;  // on the recorder's answers in order: 'c', each touch, 'w', 'q'
    bool result;
    std::size_t targets;                // shown
    std::optional<Bytes> coefficients;  // sent after 'w'
    bool stop;                          // 'q' sent
  };
  // "Y2 = Y3" and points on one line are refused after the third touch, so the check target is
  // never shown. A failed start sends nothing more, not even 'q'. A check point 4 pixels off is
  // refused, while 2 pixels off is accepted.
  const Case cases[] = {
      {"good touches", kTwoThirds, {}, true, 4, kTwoThirdsBytes, true},
      {"raw points equal to the targets: a·256 = 256",
       {Touch{144, 60}, Touch{80, 108}, Touch{16, 12}, Touch{80, 60}}, {}, false, 4, std::nullopt, true},
      {"raw points at half the targets: a·256 = 512",
       {Touch{72, 30}, Touch{40, 54}, Touch{8, 6}, Touch{40, 30}}, {}, false, 4, std::nullopt, true},
      {"Y2 = Y3", {Touch{100, 50}, Touch{120, 80}, Touch{40, 80}, Touch{80, 60}}, {}, false, 3, std::nullopt, true},
      {"raw points on one line", {Touch{0, 0}, Touch{1, 1}, Touch{2, 2}, Touch{3, 3}}, {}, false, 3, std::nullopt,
       true},
      {"check point 4 pixels off",
       {Touch{226, 110}, Touch{130, 182}, Touch{34, 38}, Touch{136, 110}}, {}, false, 4, std::nullopt, true},
      {"check point 2 pixels off",
       {Touch{226, 110}, Touch{130, 182}, Touch{34, 38}, Touch{133, 107}}, {}, true, 4, kTwoThirdsBytes, true},
      {"no touch at the first target", {}, {}, false, 1, std::nullopt, true},
      {"no touch at the second target", {Touch{226, 110}}, {}, false, 2, std::nullopt, true},
      {"no touch at the check target", {Touch{226, 110}, Touch{130, 182}, Touch{34, 38}}, {}, false, 4, std::nullopt,
       true},
      {"a touch reported without its 't'", kTwoThirds, {Fault::Pass(), Fault::Replace({'x', 226, 110})}, false, 1,
       std::nullopt, true},
      {"a touch report cut short", kTwoThirds, {Fault::Pass(), Fault::Pass(), Fault::Short(2)}, false, 2,
       std::nullopt, true},
      {"silent on 'c'", kTwoThirds, {Fault::Silence()}, false, 0, std::nullopt, false},
      {"'c' answered wrongly", kTwoThirds, {Fault::Replace({'q'})}, false, 0, std::nullopt, false},
      {"silent after answering 'c'", {}, {Fault::Pass(), Fault::Silence()}, false, 1, std::nullopt, true},
      {"coefficients not taken", kTwoThirds,
       {Fault::Pass(), Fault::Pass(), Fault::Pass(), Fault::Pass(), Fault::Pass(), Fault::Replace({'x'})}, false, 4,
       kTwoThirdsBytes, true},
      // Once the recorder has taken the coefficients, a lost answer to 'q' does not undo them.
      {"'q' not answered after the coefficients were taken", kTwoThirds,
       {Fault::Pass(), Fault::Pass(), Fault::Pass(), Fault::Pass(), Fault::Pass(), Fault::Pass(), Fault::Silence()},
       true, 4, kTwoThirdsBytes, true},
  };
  for (const Case& c : cases) {
    RecorderRig rig(GetParam());
    CQVDevice device(rig.Library());
    rig.recorder.rawReplyDelayMs['d'] = kUserDelayMs;
    rig.recorder.touches = c.touches;
    // Faults are consumed one per reply, in order. In "coefficients not taken" the sixth fault
    // hits the answer to 'w': the bytes go out, yet the recorder keeps none.
    for (const Fault& fault : c.faults) rig.recorder.InjectFault(AnswerPoint::Reply, fault);

    EXPECT_EQ(device.CalibrateTouchscreen(), c.result) << c.name;
    EXPECT_EQ(rig.line.Writes(Direction::ToRecorder), HostWrites(c.targets, c.coefficients, c.stop)) << c.name;
    EXPECT_EQ(rig.recorder.TouchCoefficients(), c.result ? c.coefficients : std::nullopt) << c.name;
    // No pending faults shows that each case's fault list lined up with answers actually given.
    EXPECT_EQ(rig.recorder.PendingFaults(AnswerPoint::Reply), 0u) << c.name;
    EXPECT_TRUE(device.IsOpen()) << c.name << ": calibration never closes the bridge";
  }
}

// A good run with the 1500 ms user delay. It checks every write in each direction, the recorder
// out of touch mode and the six trace lines.
TEST_P(QVDeviceTouchscreen, AFullRunPutsExactlyTheseBytesOnTheWireWithAPauseAfterEachTouch) {
  RecorderRig rig(GetParam());
  CQVDevice device(rig.Library());
  rig.recorder.rawReplyDelayMs['d'] = kUserDelayMs;
  rig.recorder.touches = kTwoThirds;
  qvtest::TraceLog trace;

  ASSERT_TRUE(device.CalibrateTouchscreen());

  EXPECT_EQ(rig.line.Writes(Direction::ToRecorder),
            (std::vector<Bytes>{{'c'},
                                {'d', 144, 60},
                                {'d', 80, 108},
                                {'d', 16, 12},
                                {'d', 80, 60},
                                {'w'},
                                {171},
                                {0},
                                {249},
                                {0},
                                {171},
                                {243},
                                {'q'}}));
  EXPECT_EQ(rig.line.Writes(Direction::ToHost),
            (std::vector<Bytes>{
                {'c'}, {'t', 226, 110}, {'t', 130, 182}, {'t', 34, 38}, {'t', 130, 110}, {'w'}, {'q'}}));
  EXPECT_FALSE(rig.recorder.TouchMode());
  EXPECT_EQ(TraceTexts(trace), (std::vector<std::string>{
                                   "Touchscreenkalib-Start sent\n", "Touchscreenkalib-Koordinate sent\n",
                                   "Touchscreenkalib-Koordinate sent\n", "Touchscreenkalib-Koordinate sent\n",
                                   "Touchscreenkalib-Koordinate sent\n", "Touchscreenkalib-Stop sent\n"}));

  // Each of the next three targets goes out 1000 ms after the touch before it has come in.
  const auto targets = Entries(rig.line, Direction::ToRecorder);
  const auto touches = Entries(rig.line, Direction::ToHost);
  // touches[0] and targets[0] are the 'c' exchange, so touches[k] is the k-th touch and targets[k
  // + 1] the next target. A 3-byte touch has fully arrived three byte times after it starts. For k
  // = 1, {'d', 80, 108} must go out exactly 1,000,000 µs after {'t', 226, 110} is in.
  for (std::size_t k = 1; k <= 3; ++k) {
    const std::uint64_t touchIn = touches[k].timeMicroseconds + qvtest::SimulatedLine::ByteTimeMicroseconds(3);
    EXPECT_EQ(targets[k + 1].timeMicroseconds - touchIn, kPauseMicroseconds) << "target " << k + 1;
  }
}

// Only the first target is touched. The 'q' must follow target 2 after at least 20,000,000 µs and
// at most 11 ms beyond that.
TEST_P(QVDeviceTouchscreen, NoTouchWithin20SecondsAtTheSecondTargetEndsCalibrationMode) {
  RecorderRig rig(GetParam());
  CQVDevice device(rig.Library());
  rig.recorder.touches = {Touch{226, 110}};

  EXPECT_FALSE(device.CalibrateTouchscreen());

  const auto writes = Entries(rig.line, Direction::ToRecorder);
  // The four writes are 'c', the two targets and 'q'.
  ASSERT_EQ(writes.size(), 4u);
  EXPECT_EQ(writes[2].bytes, (Bytes{'d', 80, 108}));
  EXPECT_EQ(writes[3].bytes, (Bytes{'q'}));
  const std::uint64_t waited = writes[3].timeMicroseconds - writes[2].timeMicroseconds;
  EXPECT_GE(waited, 20000000u);
  EXPECT_LE(waited, 20011000u) << "one library read at most past the deadline";
  EXPECT_FALSE(rig.recorder.TouchMode());
}

// The three touches give Y2 = Y3, which is refused before the check target is shown. 'q' goes out
// the moment the third touch has fully arrived, with no 1000 ms pause before it.
TEST_P(QVDeviceTouchscreen, UnusablePointsAreRefusedBeforeThePauseThatPrecedesTheSolving) {
  RecorderRig rig(GetParam());
  CQVDevice device(rig.Library());
  rig.recorder.touches = {Touch{100, 50}, Touch{120, 80}, Touch{40, 80}};

  EXPECT_FALSE(device.CalibrateTouchscreen());

  const auto writes = Entries(rig.line, Direction::ToRecorder);
  const auto touches = Entries(rig.line, Direction::ToHost);  // 'c', three touches, 'q'
  ASSERT_EQ(writes.size(), 5u);
  ASSERT_EQ(touches.size(), 5u);
  EXPECT_EQ(writes[4].bytes, (Bytes{'q'}));
  EXPECT_EQ(writes[4].timeMicroseconds, touches[3].timeMicroseconds + qvtest::SimulatedLine::ByteTimeMicroseconds(3));
}

// The recorder sends a lone 'c' before the start, and the test waits for it to reach the host; the
// real answer to the start is then silenced. The start fails only if it discarded that stale byte
// instead of taking it as its answer. Once unplugged, a calibration must write nothing at all.
TEST_P(QVDeviceTouchscreen, TheStartFlushesStaleBytesAndWithoutABridgeNothingIsSent) {
  RecorderRig rig(GetParam());
  CQVDevice device(rig.Library());
  ASSERT_TRUE(device.Connect());
  const std::uint8_t stale[] = {'c'};
  rig.recorder.Send(stale);
  rig.line.Wait(10);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());
  EXPECT_FALSE(device.TouchStart()) << "a stale 'c' passed for the answer";

  rig.line.Unplug();
  rig.line.ClearTranscript();
  EXPECT_FALSE(device.CalibrateTouchscreen());
  EXPECT_TRUE(rig.line.Transcript().empty());
}

// Not parameterised: it uses the default rig. Each case lists the trace lines that a failed start
// or stop leaves. With no bridge, the start is not even traced as sent.
TEST(QVDeviceTouchscreenTrace, FailedStartsAndStopsAreTraced) {
  struct Case {
    const char* name;
    std::vector<Fault> faults;
    bool unplugged;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"silent on 'c'", {Fault::Silence()}, false,
       {"Touchscreenkalib-Start sent\n", "Touchscreenkalib-Start not successfull\n"}},
      {"no bridge", {}, true, {"Touchscreenkalib-Start not successfull\n"}},
      {"silent on 'q'", {Fault::Pass(), Fault::Silence()}, false,
       {"Touchscreenkalib-Start sent\n", "Touchscreenkalib-Koordinate sent\n", "Touchscreenkalib-Stop sent\n",
        "Touchscreenkalib-Stop not successfull\n"}},
  };
  for (const Case& c : cases) {
    RecorderRig rig;
    CQVDevice device(rig.Library());
    if (c.unplugged) rig.line.Unplug();
    for (const Fault& fault : c.faults) rig.recorder.InjectFault(AnswerPoint::Reply, fault);
    qvtest::TraceLog trace;
    EXPECT_FALSE(device.CalibrateTouchscreen()) << c.name;
    EXPECT_EQ(TraceTexts(trace), c.lines) << c.name;
  }
}

}  // namespace

// Connecting and the one-byte commands against the simulated recorder, through the fake
// library and through our CP2110 library down to HID reports.
#include <gtest/gtest.h>

#include "recorder/QVDevice.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Bytes;
using qvtest::Direction;
using qvtest::Fault;
using qvtest::RecorderRig;
using Calls = std::vector<std::string>;

Bytes B(std::string_view text) { return qvtest::AsBytes(text); }

// Each test runs twice, over the fake library and over the CP2110 library down to HID reports, as
// the instantiation below sets up.
class QVDeviceCommands : public ::testing::TestWithParam<RecorderRig::Way> {
 protected:
  // All bytes sent, joined into one sequence, so checks do not depend on how they were split into
  // writes.
  Bytes HostBytes() const { return rig.line.AllBytes(Direction::ToRecorder); }

  RecorderRig rig{GetParam()};
  CQVDevice device{rig.Library()};
};

INSTANTIATE_TEST_SUITE_P(BothWaysIn, QVDeviceCommands,
                         ::testing::Values(RecorderRig::Way::FakeLibrary, RecorderRig::Way::Cp2110Reports),
                         [](const auto& info) { return qvtest::WayName(info.param); });

// Connect resets the stored version to kNoVersion but keeps m_awake. On an already open bridge it
// closes and reopens, and still succeeds.
TEST_P(QVDeviceCommands, ConnectOpensTheRecordersBridgeAndForgetsTheVersion) {
  device.m_firmwareVersion = 1.30f;
  device.m_awake = true;
  ASSERT_TRUE(device.Connect());
  EXPECT_TRUE(device.IsOpen());
  EXPECT_EQ(device.m_firmwareVersion, CQVDevice::kNoVersion);
  EXPECT_TRUE(device.m_awake) << "file-system mode is the recorder's, not the bridge's";
  EXPECT_TRUE(device.Connect()) << "an open bridge is closed and opened again";
}

TEST_P(QVDeviceCommands, VersionIsReadFromByte12OfTheReply) {
  struct Case {
    const char* version;
    float expected;
  };
  // The 19-byte reply has 'V' at byte 12 and the number after it. Each case sets the recorder's
  // version text and expects that float, which is also stored in m_firmwareVersion.
  const Case cases[] = {{"1.42", 1.42f}, {"1.06", 1.06f}, {"1.27", 1.27f}, {"1.28", 1.28f}, {"0.99", 0.99f}};
  for (const Case& c : cases) {
    rig.recorder.firmwareVersion = c.version;
    rig.line.ClearTranscript();
    EXPECT_EQ(device.GetVersion(), c.expected) << c.version;
    EXPECT_EQ(device.m_firmwareVersion, c.expected) << c.version;
    // The query itself is a single 'v'.
    EXPECT_EQ(HostBytes(), B("v"));
  }
  // A version equal to a threshold counts as reaching it, as 1.06, 1.27 and 1.28 show.
  rig.recorder.firmwareVersion = "1.06";
  EXPECT_FALSE(device.GetVersion() < qv::kFirmwareNewLayout) << "exactly 1.06 is not old";
  rig.recorder.firmwareVersion = "1.27";
  EXPECT_TRUE(device.GetVersion() >= qv::kFirmwareLongRecord);
  rig.recorder.firmwareVersion = "1.28";
  EXPECT_TRUE(device.GetVersion() >= qv::kFirmwareUploadFirst);
}

TEST_P(QVDeviceCommands, AFailedVersionQueryClosesTheBridgeAndKeepsTheStoredVersion) {
  struct Case {
    const char* name;
    Fault fault;
  };
  const Case cases[] = {
      {"silence", Fault::Silence()},
      {"18 of 19 bytes", Fault::Short(18)},
      {"no V at byte 12", Fault::Replace(B("QUORVANTRIX X1.42\r\n"))},
      {"no number", Fault::Replace(B("QUORVANTRIX Vx.42\r\n"))},
      {"disconnect", Fault::Disconnect()},
  };
  // Each case replugs and first reads 1.42 successfully, even though the previous case closed the
  // bridge. The injected fault then makes the query return kNoVersion and close the bridge,
  // leaving the stored 1.42 alone.
  for (const Case& c : cases) {
    rig.line.Plug();
    ASSERT_EQ(device.GetVersion(), 1.42f) << c.name;
    rig.recorder.InjectFault(AnswerPoint::Reply, c.fault);
    EXPECT_EQ(device.GetVersion(), CQVDevice::kNoVersion) << c.name;
    EXPECT_EQ(device.m_firmwareVersion, 1.42f) << c.name;
    EXPECT_FALSE(device.IsOpen()) << c.name;
  }
}

TEST_P(QVDeviceCommands, BatteryVoltageIsInUnitsOf1Over256Volt) {
  // 0x0466 is 1126, and 1126 / 256 = 4.3984375 V, which is below kMinBatteryVolts; 0x0480 is 1152
  // / 256 = 4.5 V. The reply may mark the value with 'm' or 'M', while the command sent is 'm'.
  rig.recorder.batteryMarker = 'm';
  rig.recorder.batteryValue = 0x0466;
  const float volts = device.GetBatteryVoltage();
  EXPECT_EQ(volts, 4.3984375f);
  EXPECT_TRUE(volts < CQVDevice::kMinBatteryVolts);
  EXPECT_EQ(HostBytes(), B("m"));
  rig.recorder.batteryMarker = 'M';
  rig.recorder.batteryValue = 0x0480;
  EXPECT_EQ(device.GetBatteryVoltage(), 4.5f);
}

TEST_P(QVDeviceCommands, AWrongShortOrMissingBatteryReplyGivesNoVoltageAndClosesTheBridge) {
  // A wrong marker, two of three bytes, silence, corruption and a disconnect all give kNoVersion,
  // the same value as a failed version query, and close the bridge.
  const Fault faults[] = {Fault::Replace({'X', 0x80, 0x04}), Fault::Short(2), Fault::Silence(), Fault::Corrupt(),
                          Fault::Disconnect()};
  for (const Fault& fault : faults) {
    rig.line.Plug();
    ASSERT_TRUE(device.Connect());
    rig.recorder.InjectFault(AnswerPoint::Reply, fault);
    EXPECT_EQ(device.GetBatteryVoltage(), CQVDevice::kNoVersion);
    EXPECT_FALSE(device.IsOpen());
  }
}

TEST_P(QVDeviceCommands, SettingTheClockSendsZAndTwelveDigitsInOneWrite) {
  // After 'z' come the last two digits of the year, then two digits each for month, day, hour,
  // minute and second, all in a single write.
  ASSERT_TRUE(device.SetDateTime({2024, 3, 5, 14, 7, 9}));
  EXPECT_EQ(rig.line.Writes(Direction::ToRecorder), std::vector<Bytes>{B("z240305140709")});
  EXPECT_EQ(rig.recorder.ClockSetting(), "240305140709");

  // An echoed 'z' counts as success. Any other byte, silence or a disconnect fails the call and
  // closes the bridge.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'z'}));
  EXPECT_TRUE(device.SetDateTime({1999, 12, 31, 23, 59, 59}));
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'?'}));
  EXPECT_FALSE(device.SetDateTime({2024, 3, 5, 14, 7, 9}));
  EXPECT_FALSE(device.IsOpen());
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());
  EXPECT_FALSE(device.SetDateTime({2024, 3, 5, 14, 7, 9}));
  EXPECT_FALSE(device.IsOpen());
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Disconnect());
  EXPECT_FALSE(device.SetDateTime({2024, 3, 5, 14, 7, 9}));
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(rig.recorder.ClockSetting(), "240305140709") << "only the first setting took effect";
}

TEST_P(QVDeviceCommands, AnInvalidDateIsRefusedBeforeAnythingIsSent) {
  // These are impossible values: 29 February outside a leap year, month 13, 31 April, hour 24 and
  // minute 60. Not one of them produces a write.
  const TMLDateTime invalid[] = {
      {2023, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0}, {2024, 4, 31, 0, 0, 0},
      {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
  };
  for (const TMLDateTime& dateTime : invalid) EXPECT_FALSE(device.SetDateTime(dateTime));
  EXPECT_TRUE(device.SetDateTime({2024, 2, 29, 0, 0, 0})) << "a leap day is valid";
  EXPECT_EQ(rig.line.Writes(Direction::ToRecorder), std::vector<Bytes>{B("z240229000000")});
}

TEST_P(QVDeviceCommands, RestartSendsRAndCapitalRAndKeepsTheBridgeOpenOnFailure) {
  // Restart writes 'r' and 'R' in one go. A wrong echo or silence fails but keeps the bridge open,
  // and after a disconnect no second restart reaches the recorder.
  EXPECT_TRUE(device.Restart());
  EXPECT_EQ(rig.line.Writes(Direction::ToRecorder), std::vector<Bytes>{B("rR")});
  EXPECT_EQ(rig.recorder.Restarts(), 1);
  const Fault faults[] = {Fault::Replace({'r'}), Fault::Silence()};
  for (const Fault& fault : faults) {
    rig.recorder.InjectFault(AnswerPoint::Reply, fault);
    EXPECT_FALSE(device.Restart());
    EXPECT_TRUE(device.IsOpen());
  }
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Disconnect());
  EXPECT_FALSE(device.Restart());
  EXPECT_EQ(rig.recorder.Restarts(), 1);
}

TEST_P(QVDeviceCommands, WithoutABridgeEveryCommandFailsWithoutSendingAnything) {
  // With the bridge unplugged, each call returns its own failure value and not a byte goes out.
  rig.line.Unplug();
  EXPECT_FALSE(device.Connect());
  EXPECT_EQ(device.GetVersion(), CQVDevice::kNoVersion);
  EXPECT_EQ(device.GetBatteryVoltage(), CQVDevice::kNoVersion);
  EXPECT_FALSE(device.SetDateTime({2024, 3, 5, 14, 7, 9}));
  EXPECT_FALSE(device.Restart());
  EXPECT_TRUE(rig.line.Transcript().empty());
}

TEST_P(QVDeviceCommands, ASilentRecorderCostsTheCommandsTimeOutOnVirtualTime) {
  ASSERT_TRUE(device.Connect());
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());
  // The elapsed time is measured on the rig's virtual clock: the 1000 ms reply timeout, with up to
  // 11 ms over it.
  const std::uint32_t start = platform::TickCount();
  EXPECT_EQ(device.GetVersion(), CQVDevice::kNoVersion);
  const std::uint32_t elapsed = platform::TickCount() - start;
  EXPECT_GE(elapsed, 1000u);
  EXPECT_LE(elapsed, 1011u);
}

TEST(QVDeviceConnect, CallsTheLibraryInOrderAndStopsAtTheFirstFailure) {
  RecorderRig rig;
  CQVDevice device(rig.Library());
  ASSERT_TRUE(device.Connect());
  // Connect calls the library in this fixed order: count devices, read a string, open, enable the
  // UART, configure it at 230400 baud, read the configuration back and set the timeouts.
  EXPECT_EQ(rig.fakeLibrary.Calls(),
            (Calls{"GetNumDevices 4292 34657", "GetString 0 4292 34657 260 4", "Open 0 4292 34657", "SetUartEnable 1",
                   "SetUartConfig 230400 3 0 0 0", "GetUartConfig", "SetTimeouts 10 1000"}));

  // stopBitsSkew makes the configuration read back differ from the one set. Connect then fails,
  // leaves the handle open and keeps the stored version.
  rig.fakeLibrary.stopBitsSkew = 1;
  device.m_firmwareVersion = 1.42f;
  EXPECT_FALSE(device.Connect());
  EXPECT_TRUE(rig.fakeLibrary.HandleOpen()) << "a bridge that did not take its configuration stays open";
  EXPECT_EQ(device.m_firmwareVersion, 1.42f);
  rig.fakeLibrary.stopBitsSkew = 0;
  // A failing SetTimeouts, the last call, also fails Connect.
  rig.fakeLibrary.failSetTimeouts = true;
  EXPECT_FALSE(device.Connect());
}

}  // namespace

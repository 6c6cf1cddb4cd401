// The transport's calls into the HID-to-UART library and its read time-outs on virtual time.
#include <gtest/gtest.h>

#include <memory>

#include "platform/Clock.h"
#include "recorder/HIDDevice.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/recorder/FakeHidUartLibrary.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;
// Appears in decimal, as 34657, in the recorded library calls.
constexpr std::uint16_t kPid = 0x8761;

// The members are declared in dependency order. The clock is installed, the line runs on it, the
// fake library serves the line, and the transport uses the library; destruction runs in the
// reverse order.
class HIDDeviceTest : public ::testing::Test {
 protected:
  // Clears the recorded calls after setup, so each test sees only the calls it makes itself.
  void OpenAndConfigure() {
    ASSERT_TRUE(device.Open(device.FindDevice(kPid), kPid));
    ASSERT_TRUE(device.ConfigureUart());
    ASSERT_TRUE(device.SetTimeouts());
    library.ClearCalls();
  }

  qvtest::VirtualClock clock;
  platform::ScopedClock clockScope{clock};
  qvtest::SimulatedLine line{clock};
  qvtest::FakeHidUartLibrary library{line};
  CHIDDevice device{library};
};

// FindDevice returns the index of the first bridge whose serial string reads, and -1 when none
// reads, none exists or counting fails. For example, with two bridges and bridge 0 unreadable, it
// returns 1. With one good bridge it makes one count call and one string read, then stops.
TEST_F(HIDDeviceTest, FindDeviceTakesTheFirstBridgeWhoseSerialNumberCanBeRead) {
  struct Case {
    const char* name;
    std::uint32_t bridges;
    std::set<std::uint32_t> unreadable;
    bool countFails;
    int expected;
  };
  const Case cases[] = {
      {"one bridge", 1, {}, false, 0}, {"first unreadable", 2, {0}, false, 1}, {"none readable", 2, {0, 1}, false, -1},
      {"no bridge", 0, {}, false, -1}, {"count fails", 1, {}, true, -1},
  };
  for (const Case& c : cases) {
    library.bridgeCount = c.bridges;
    library.unreadableSerials = c.unreadable;
    library.failGetNumDevices = c.countFails;
    EXPECT_EQ(device.FindDevice(kPid), c.expected) << c.name;
  }
  library.ClearCalls();
  library.bridgeCount = 1;
  library.unreadableSerials.clear();
  library.failGetNumDevices = false;
  device.FindDevice(kPid);
  EXPECT_EQ(library.Calls(), (Calls{"GetNumDevices 4292 34657", "GetString 0 4292 34657 260 4"}));
}

// ConfigureUart writes the settings and then reads them back. A skewed stop-bit count or a failed
// read-back makes it return false, but the bridge stays open.
TEST_F(HIDDeviceTest, OpenEnablesTheUartAndConfigurationIsCheckedByReadingBack) {
  OpenAndConfigure();
  EXPECT_TRUE(device.IsOpen());

  CHIDDevice second(library);
  library.ClearCalls();
  EXPECT_FALSE(second.Open(0, kPid)) << "the fake holds one bridge";
  EXPECT_FALSE(second.IsOpen());

  EXPECT_TRUE(device.ConfigureUart());
  EXPECT_TRUE(device.SetTimeouts());
  EXPECT_TRUE(device.FlushBuffers());
  // The filter drops the second transport's refused Open, leaving the first transport's configure,
  // timeout and flush calls.
  EXPECT_EQ(library.CallsOtherThan("Open"),
            (Calls{"SetUartConfig 230400 3 0 0 0", "GetUartConfig", "SetTimeouts 10 1000", "FlushBuffers 1 1"}));
  library.stopBitsSkew = 1;
  EXPECT_FALSE(device.ConfigureUart());
  library.stopBitsSkew = 0;
  library.failGetUartConfig = true;
  EXPECT_FALSE(device.ConfigureUart());
  EXPECT_TRUE(device.IsOpen()) << "the caller decides what to do with the bridge";
}

// When the UART enable fails, Open closes the bridge it just opened, in the order shown, so no
// handle stays held.
TEST_F(HIDDeviceTest, AFailedEnableClosesTheBridgeAgain) {
  library.failUartEnable = true;
  EXPECT_FALSE(device.Open(0, kPid));
  EXPECT_FALSE(library.HandleOpen());
  EXPECT_EQ(library.Calls(), (Calls{"Open 0 4292 34657", "SetUartEnable 1", "Close"}));
}

// A failed Close keeps the handle. Open is refused while it is held, and a later Close that
// succeeds releases it.
TEST_F(HIDDeviceTest, ARefusedCloseKeepsTheHandle) {
  OpenAndConfigure();
  library.failClose = true;
  EXPECT_FALSE(device.Close());
  EXPECT_TRUE(device.IsOpen());
  EXPECT_FALSE(device.Open(0, kPid)) << "a handle that cannot be closed is not dropped";
  library.failClose = false;
  EXPECT_TRUE(device.Close());
  EXPECT_FALSE(device.IsOpen());
}

TEST_F(HIDDeviceTest, DestroyingTheTransportClosesItsBridge) {
  {
    CHIDDevice scoped(library);
    ASSERT_TRUE(scoped.Open(0, kPid));
  }
  EXPECT_FALSE(library.HandleOpen());
}

// The bytes are queued at time 0, before Read starts. A silent or short line waits out the 1000 ms
// timeout, up to 10 ms late, and returns what came; 19 bytes end the read within 1 ms.
TEST_F(HIDDeviceTest, ReadWaitsFromTheStartOfTheCallUntilAllBytesOrTheTimeOut) {
  struct Case {
    const char* name;
    std::size_t sent;
    int expected;
    std::uint32_t minMs;
    std::uint32_t maxMs;
  };
  const Case cases[] = {
      {"silent line", 0, 0, 1000, 1010},
      {"5 of 19 bytes", 5, 5, 1000, 1010},
      {"all bytes early", 19, 19, 0, 1},
  };
  OpenAndConfigure();
  for (const Case& c : cases) {
    line.RecorderSend(Bytes(c.sent, 'V'), 0);
    Bytes buffer(19);
    const std::uint32_t start = platform::TickCount();
    EXPECT_EQ(device.Read(buffer, 1000), c.expected) << c.name;
    const std::uint32_t elapsed = platform::TickCount() - start;
    EXPECT_GE(elapsed, c.minMs) << c.name;
    EXPECT_LE(elapsed, c.maxMs) << c.name;
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + c.expected), Bytes(c.sent, 'V')) << c.name;
  }
}

// An empty buffer or a zero timeout returns 0 at once without calling the library, even though a
// byte is waiting.
TEST_F(HIDDeviceTest, ReadOfNothingOrWithoutTimeReadsNothing) {
  OpenAndConfigure();
  line.RecorderSend(Bytes{'x'}, 0);
  Bytes empty;
  Bytes one(1);
  EXPECT_EQ(device.Read(empty, 1000), 0);
  EXPECT_EQ(device.Read(one, 0), 0);
  EXPECT_EQ(library.Calls(), Calls{});
}

// A clock listener unplugs the line at 300 ms. Read returns the 5 bytes that had come, well before
// its 1000 ms timeout, and the transport is no longer open.
TEST_F(HIDDeviceTest, ReadEndsWithWhatCameBeforeTheBridgeWasUnplugged) {
  OpenAndConfigure();
  line.RecorderSend(Bytes(5, 'm'), 0);
  const std::uint64_t unplugAt = clock.NowMicroseconds() + 300000;
  clock.AddListener([&](std::uint64_t now) {
    if (now >= unplugAt && line.Connected()) line.Unplug();
  });
  Bytes buffer(19);
  const std::uint32_t start = platform::TickCount();
  EXPECT_EQ(device.Read(buffer, 1000), 5);
  EXPECT_LT(platform::TickCount() - start, 400u) << "nothing more can come through an unplugged bridge";
  EXPECT_FALSE(device.IsOpen());
}

// A close ends a failed exchange: before the next request, what came meanwhile and what is still
// coming of it is dropped, until the line was quiet for 100 ms, and at most for 3 s of a line
// that never falls quiet. After a read that ended without a close the request goes out at once.
TEST(HIDDeviceDiscard, AfterACloseTheNextRequestWaitsUntilWhatStillComesWasDropped) {
  struct Burst {
    std::uint64_t atMicroseconds;  // after the failed exchange
    std::size_t bytes;
  };
  struct Case {
    const char* name;
    std::vector<Burst> bursts;
    bool closed;
    std::uint64_t reopenAfterMicroseconds;
    std::uint64_t requestAtMicroseconds;
    std::size_t leftOver;  // of the bursts' bytes, still there for the request's answer
  };
  const std::uint64_t record = qvtest::SimulatedLine::ByteTimeMicroseconds(1103);  // 47873
  // At this line rate, 1103 bytes take 47873 µs, so "still coming" sends its request at 47873 +
  // 100000 = 147873 µs. "Never quiet" moves 23040 bytes a second, so at the 3 s cap two seconds'
  // worth, 46080 bytes, are still to come.
  const Case cases[] = {
      {"all came while closed", {{0, 1103}}, true, 5'000'000, 5'100'000, 0},
      {"still coming", {{0, 1103}}, true, 0, record + 100'000, 0},
      {"a pause shorter than the quiet time", {{0, 100}, {60'000, 100}}, true, 0,
       60'000 + qvtest::SimulatedLine::ByteTimeMicroseconds(100) + 100'000, 0},
      {"never quiet", {{0, 5 * 23040}}, true, 0, 3'000'000, 5 * 23040 - 3 * 23040},
      {"no close", {{0, 1103}}, false, 0, 0, 1103},
  };
  // Each case builds its own clock, line, library and transport, so no case inherits another's
  // time or buffered bytes.
  for (const Case& c : cases) {
    qvtest::VirtualClock clock;
    platform::ScopedClock clockScope{clock};
    qvtest::SimulatedLine line{clock};
    qvtest::FakeHidUartLibrary library{line};
    CHIDDevice device{library};
    ASSERT_TRUE(device.Open(0, kPid) && device.ConfigureUart() && device.SetTimeouts()) << c.name;
    const std::uint64_t failedAt = clock.NowMicroseconds();
    // Bursts are timed from failedAt, the moment the failed exchange ended.
    for (const Burst& burst : c.bursts) line.RecorderSend(Bytes(burst.bytes, 0xA5), failedAt + burst.atMicroseconds);
    if (c.closed) {
      ASSERT_TRUE(device.Close()) << c.name;
      clock.AdvanceMicroseconds(c.reopenAfterMicroseconds);
      ASSERT_TRUE(device.Open(0, kPid) && device.ConfigureUart() && device.SetTimeouts()) << c.name;
    }
    library.ClearCalls();
    EXPECT_EQ(device.Write(Bytes{'v'}), 1) << c.name;
    ASSERT_FALSE(line.Transcript().empty()) << c.name;
    const qvtest::TranscriptEntry& request = line.Transcript().back();
    EXPECT_EQ(request.direction, qvtest::Direction::ToRecorder) << c.name;
    EXPECT_EQ(request.timeMicroseconds - failedAt, c.requestAtMicroseconds) << c.name;
    // The discard after a close shows up as a flush before the write; the reads that drop bytes
    // are filtered out.
    EXPECT_EQ(library.CallsOtherThan("Read"), (c.closed ? Calls{"FlushBuffers 1 1", "Write 1"} : Calls{"Write 1"})) << c.name;
    // Ten seconds lets every remaining burst arrive, so the count covers all bytes left for the
    // request's answer.
    clock.AdvanceMicroseconds(10'000'000);
    EXPECT_EQ(line.HostArrivedCount(), c.leftOver) << c.name;
  }
}

// On a closed transport, every call returns false or 0 without calling the library, opening a
// device or touching the line.
TEST_F(HIDDeviceTest, EveryOperationOnAClosedTransportReturnsZeroWithoutTouchingTheLibrary) {
  std::uint8_t byte = 0;
  Bytes buffer(3);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.Close());
  EXPECT_FALSE(device.ConfigureUart());
  EXPECT_FALSE(device.SetTimeouts());
  EXPECT_FALSE(device.FlushBuffers());
  EXPECT_EQ(device.ReadByte(byte), 0);
  EXPECT_EQ(device.Read(buffer, 1000), 0);
  EXPECT_EQ(device.Write(Bytes{'v'}), 0);
  EXPECT_EQ(library.Calls(), Calls{});
  EXPECT_EQ(library.OpenTests(), 0);
  EXPECT_EQ(line.Transcript().size(), 0u);
}

}  // namespace

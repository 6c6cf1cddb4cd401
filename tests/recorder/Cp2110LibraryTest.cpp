// The CP2110 library down to its HID reports, against a fake chip on the simulated line.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/Clock.h"
#include "platform/Cp2110Library.h"
#include "recorder/HIDDevice.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/recorder/FakeCp2110.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::uint16_t kVid = 0x10C4;
constexpr std::uint16_t kPid = 0x8761;

class Cp2110Test : public ::testing::Test {
 protected:
  // The single fake chip is attached with serial "0001"; tests that need two bridges build their
  // own bus.
  void SetUp() override { bus.Attach(chip, "0001"); }

  void OpenBridge() {
    ASSERT_EQ(library.HidUart_Open(handle, 0, kVid, kPid), 0);
    ASSERT_EQ(library.HidUart_SetUartEnable(handle, true), 0);
    ASSERT_EQ(library.HidUart_SetTimeouts(handle, 10, 1000), 0);
  }

  // Reads single bytes until one does not come.
  Bytes ReadOneByOne() {
    Bytes bytes;
    for (;;) {
      std::uint8_t byte = 0;
      std::uint32_t count = 0;
      // The loop ends as soon as a read returns anything other than one byte, which is how an
      // empty receive queue shows.
      library.HidUart_Read(handle, std::span(&byte, 1), count);
      if (count != 1) return bytes;
      bytes.push_back(byte);
    }
  }

  // Members are built in declaration order, so each one exists before anything that refers to it:
  // the clock before its scope and the line, the line before the chip, and the bus before the
  // library.
  qvtest::VirtualClock clock;
  platform::ScopedClock clockScope{clock};
  qvtest::SimulatedLine line{clock};
  qvtest::FakeCp2110Chip chip{line};
  qvtest::FakeHidBus bus;
  platform::Cp2110Library library{bus};
  platform::HidUartHandle handle = nullptr;
};

TEST_F(Cp2110Test, UartEnableAndConfigurationGoOutAsExactReportsAndReadBack) {
  OpenBridge();
  ASSERT_EQ(library.HidUart_SetUartConfig(handle, 230400, 3, 0, 0, 0), 0);
  // 230400 is 0x00038400, sent high byte first. The report then holds parity, flow control, data
  // bits and stop bits, the same order used by the read-back cases below.
  const std::vector<Bytes> expectedSets{{0x41, 0x01}, {0x50, 0x00, 0x03, 0x84, 0x00, 0x00, 0x00, 0x03, 0x00}};
  EXPECT_EQ(chip.FeatureSets(), expectedSets);

  std::uint32_t baud = 0;
  // The 9s are sentinels, so any field the get leaves untouched fails its check.
  std::uint8_t dataBits = 9, parity = 9, stopBits = 9, flow = 9;
  ASSERT_EQ(library.HidUart_GetUartConfig(handle, baud, dataBits, parity, stopBits, flow), 0);
  EXPECT_EQ(baud, 230400u);
  EXPECT_EQ(dataBits, 3);
  EXPECT_EQ(parity, 0);
  EXPECT_EQ(stopBits, 0);
  EXPECT_EQ(flow, 0);
  // Each value is confirmed by a get of the same report the set used.
  EXPECT_EQ(chip.FeatureGets(), (Bytes{0x41, 0x50}));
}

TEST_F(Cp2110Test, SettingsOutsideTheChipsRangeAreRefusedWithoutAReport) {
  OpenBridge();
  const std::size_t before = chip.FeatureSets().size();
  // Each call pushes exactly one field out of range while the others stay valid; 2000000 baud is
  // refused too.
  EXPECT_NE(library.HidUart_SetUartConfig(handle, 230400, 4, 0, 0, 0), 0);
  EXPECT_NE(library.HidUart_SetUartConfig(handle, 230400, 3, 5, 0, 0), 0);
  EXPECT_NE(library.HidUart_SetUartConfig(handle, 230400, 3, 0, 2, 0), 0);
  EXPECT_NE(library.HidUart_SetUartConfig(handle, 230400, 3, 0, 0, 2), 0);
  EXPECT_NE(library.HidUart_SetUartConfig(handle, 2000000, 3, 0, 0, 0), 0);
  EXPECT_EQ(chip.FeatureSets().size(), before);
}

TEST_F(Cp2110Test, TransportAcceptsOnlyTheConfigurationItSetWhenReadBack) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 8> readBack;
    bool accepted;
  };
  const Case cases[] = {
      {"as set", {0x00, 0x03, 0x84, 0x00, 0, 0, 3, 0}, true},
      {"115200 baud", {0x00, 0x01, 0xC2, 0x00, 0, 0, 3, 0}, false},
      {"odd parity", {0x00, 0x03, 0x84, 0x00, 1, 0, 3, 0}, false},
      {"RTS/CTS", {0x00, 0x03, 0x84, 0x00, 0, 1, 3, 0}, false},
      {"7 data bits", {0x00, 0x03, 0x84, 0x00, 0, 0, 2, 0}, false},
      {"2 stop bits", {0x00, 0x03, 0x84, 0x00, 0, 0, 3, 1}, false},
  };
  for (const Case& c : cases) {
    // The fake's read-back is changed before a fresh device is opened, so ConfigureUart compares
    // what it set against this case's bytes.
    chip.configReadBack = c.readBack;
    CHIDDevice device(library);
    ASSERT_TRUE(device.Open(device.FindDevice(kPid), kPid)) << c.name;
    // Only the read-back equal to what was set is accepted; any single changed field makes
    // configuration fail.
    EXPECT_EQ(device.ConfigureUart(), c.accepted) << c.name;
  }
}

TEST_F(Cp2110Test, WritesGoOutAsDataReportsOfAtMost63Bytes) {
  struct Case {
    std::size_t length;
    std::vector<std::size_t> reports;
  };
  // Writes are split into chunks of 63 bytes, so 127 = 63 + 63 + 1 and 64 = 63 + 1; an empty write
  // sends no report.
  const Case cases[] = {{0, {}}, {1, {1}}, {63, {63}}, {64, {63, 1}}, {127, {63, 63, 1}}};
  OpenBridge();
  for (const Case& c : cases) {
    // Clearing the transcript and noting the report count keep each case's check to its own bytes.
    line.ClearTranscript();
    const std::size_t before = chip.OutputReports().size();
    Bytes data(c.length);
    // Counting up from 1 makes every byte distinct, so reordering or loss shows; 127 bytes stay
    // below 256 and never wrap.
    std::iota(data.begin(), data.end(), std::uint8_t{1});
    // Starting at 99 proves the call sets the written count, even to 0.
    std::uint32_t written = 99;
    EXPECT_EQ(library.HidUart_Write(handle, data, written), 0) << c.length;
    EXPECT_EQ(written, c.length);

    std::vector<std::size_t> sizes;
    Bytes carried;
    for (std::size_t i = before; i < chip.OutputReports().size(); ++i) {
      const Bytes& report = chip.OutputReports()[i];
      // The first byte of each report is its data length, and the report is exactly that long plus
      // one.
      ASSERT_EQ(report.size(), std::size_t{report[0]} + 1) << "report id is its data length";
      sizes.push_back(report[0]);
      carried.insert(carried.end(), report.begin() + 1, report.end());
    }
    EXPECT_EQ(sizes, c.reports) << c.length;
    EXPECT_EQ(carried, data) << c.length;
    EXPECT_EQ(line.AllBytes(qvtest::Direction::ToRecorder), data) << c.length;
  }
}

TEST_F(Cp2110Test, ReportsOfEverySizeAreReassembledWithoutLossOrDoubling) {
  OpenBridge();
  chip.inputReportSizes.resize(63);
  std::iota(chip.inputReportSizes.begin(), chip.inputReportSizes.end(), std::size_t{1});
  // 2016 bytes, the sum 1 + 2 + … + 63 of the report sizes listed above.
  Bytes sent(63 * 64 / 2);
  // Adding i / 256 shifts each 256-byte block, so bytes 256 apart always differ and a lost or
  // doubled block cannot go unseen.
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
  line.RecorderSend(sent, 0);
  // The clock is virtual; one second lets all of the sent bytes reach the host side.
  clock.Sleep(1000);

  EXPECT_EQ(ReadOneByOne(), sent);
}

TEST_F(Cp2110Test, PurgeIsAFeatureReportAndEmptiesOurBufferAndTheHostQueue) {
  OpenBridge();
  line.RecorderSend(Bytes(100, 0xAA), 0);
  clock.Sleep(100);
  std::uint8_t byte = 0;
  std::uint32_t count = 0;
  ASSERT_EQ(library.HidUart_Read(handle, std::span(&byte, 1), count), 0);
  // Of 100 bytes, one 63-byte report was taken and one of its bytes returned, leaving 37 on the
  // line.
  ASSERT_EQ(line.HostArrivedCount(), 37u) << "one report taken, 62 bytes of it buffered by us";

  ASSERT_EQ(library.HidUart_FlushBuffers(handle, true, true), 0);
  EXPECT_EQ(chip.FeatureSets().back(), (Bytes{0x43, 0x03}));
  // After the purge, neither the 62 bytes held by the library nor the 37 still queued on the line
  // come back.
  EXPECT_EQ(ReadOneByOne(), Bytes{});

  line.RecorderSend(Bytes{0x55}, 0);
  // Data sent after the purge still arrives, so the purge left the bridge usable.
  EXPECT_EQ(ReadOneByOne(), Bytes{0x55});
}

TEST_F(Cp2110Test, AStalledGetIsAFailure) {
  chip.stallGets = true;
  ASSERT_EQ(library.HidUart_Open(handle, 0, kVid, kPid), 0);
  std::uint32_t baud = 7;
  std::uint8_t dataBits = 7, parity = 7, stopBits = 7, flow = 7;
  EXPECT_NE(library.HidUart_GetUartConfig(handle, baud, dataBits, parity, stopBits, flow), 0);
  // A failed get must leave every output as it was; 7 is the sentinel.
  EXPECT_EQ(baud, 7u);
  EXPECT_NE(library.HidUart_SetUartEnable(handle, true), 0) << "the enable cannot be confirmed";

  CHIDDevice device(library);
  // With gets stalled the device refuses to open and is left closed.
  EXPECT_FALSE(device.Open(device.FindDevice(kPid), kPid));
  EXPECT_FALSE(device.IsOpen());
}

TEST_F(Cp2110Test, AWholeSessionNeverSendsOneTimeProgrammingReports) {
  {
    CHIDDevice device(library);
    ASSERT_TRUE(device.Open(device.FindDevice(kPid), kPid));
    ASSERT_TRUE(device.ConfigureUart());
    ASSERT_TRUE(device.SetTimeouts());
    ASSERT_TRUE(device.FlushBuffers());
    EXPECT_EQ(device.Write(Bytes(200, 'u')), 200);
    line.RecorderSend(Bytes(80, ':'), 0);
    Bytes reply(80);
    // The 80 bytes arrive within the 1000 timeout and fill the reply.
    EXPECT_EQ(device.Read(reply, 1000), 80);
    ASSERT_TRUE(device.Close());
  }
  // Every report id the chip received during the whole session, including the close at the end of
  // the scope above.
  const Bytes ids = chip.SentReportIds();
  ASSERT_FALSE(ids.empty());
  for (std::uint8_t id : ids) {
    // 0x47 and 0x60 to 0x66 are the ids this test treats as one-time programming reports.
    EXPECT_NE(id, 0x47);
    EXPECT_FALSE(id >= 0x60 && id <= 0x66) << int{id};
  }
}

TEST_F(Cp2110Test, TheFirstBridgeWithAReadableSerialNumberIsChosen) {
  qvtest::FakeCp2110Chip second(line);
  qvtest::FakeHidBus twoBridges;
  // The first bridge has no readable serial number, so the search must skip it and return index 1.
  twoBridges.Attach(chip, std::nullopt);
  twoBridges.Attach(second, "0002");
  platform::Cp2110Library twoLibrary(twoBridges);
  CHIDDevice device(twoLibrary);
  EXPECT_EQ(device.FindDevice(kPid), 1);

  std::array<char, 3> shortBuffer{'x', 'x', 'x'};
  // The second bridge's serial "0002" does not fit in three bytes: it is cut to "00" plus a
  // terminator, and the call still succeeds.
  EXPECT_EQ(twoLibrary.HidUart_GetString(1, kVid, kPid, shortBuffer, platform::kHidUartSerialString), 0);
  EXPECT_EQ(std::string(shortBuffer.data()), "00") << "cut to fit, still terminated";
  // Index 2 names no bridge on a bus of two.
  EXPECT_NE(twoLibrary.HidUart_GetString(2, kVid, kPid, shortBuffer, platform::kHidUartSerialString), 0);
}

TEST_F(Cp2110Test, AnUnpluggedBridgeShowsAsNotOpen) {
  OpenBridge();
  line.RecorderSend(Bytes{1, 2, 3}, 0);
  // Three bytes were sent before the unplug, yet the read below must still fail.
  clock.Sleep(5);
  line.Unplug();
  bool opened = true;
  std::uint8_t byte = 0;
  std::uint32_t count = 0;
  EXPECT_NE(library.HidUart_Read(handle, std::span(&byte, 1), count), 0);
  EXPECT_EQ(library.HidUart_IsOpened(handle, opened), 0);
  EXPECT_FALSE(opened);
  EXPECT_NE(library.HidUart_Write(handle, Bytes{1}, count), 0);
  // A failed write counts nothing as written.
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(library.HidUart_Close(handle), 0) << "its handle can still be let go of";
}

}  // namespace

// The simulated line keeps the serial timing the protocol's time-outs are measured against.
#include <gtest/gtest.h>

#include "tests/support/VirtualClock.h"
#include "tests/support/recorder/SimulatedLine.h"

namespace {

// At 230400 baud and ten bits per byte, the line carries 23040 bytes a second, so 2304 bytes take
// exactly 100000 µs. The last HostRead(10) finds nothing and still advances the clock by its 10
// ms.
TEST(SimulatedLine, BytesCrossAt230400BaudAndEmptyWaitsCostTheirTime) {
  qvtest::VirtualClock clock;
  qvtest::SimulatedLine line(clock);
  const std::uint64_t start = clock.NowMicroseconds();
  line.RecorderSend(std::vector<std::uint8_t>(2304, 0x55), 0);
  std::size_t received = 0;
  while (line.HostRead(10)) ++received;
  EXPECT_EQ(received, 2304u);
  EXPECT_EQ(clock.NowMicroseconds() - start, 100000u + 10000u) << "a tenth of a second, then one empty read";

  std::uint64_t arrived = 0;
  line.SetReceiver([&](std::span<const std::uint8_t>, std::uint64_t at) { arrived = at; });
  const std::uint64_t sent = clock.NowMicroseconds();
  line.HostWrite(std::vector<std::uint8_t>(23, 'u'));
  line.HostWrite(std::vector<std::uint8_t>(23, 'u'));
  // Both writes make 46 bytes at 1000000 / 23040 µs each, which is 1996.5 µs truncated to 1996.
  // `arrived` holds the second callback's time.
  EXPECT_EQ(arrived - sent, 1996u) << "the second write queues behind the first";
}

TEST(SimulatedLine, APurgeDropsOnlyWhatHasArrived) {
  qvtest::VirtualClock clock;
  qvtest::SimulatedLine line(clock);
  line.RecorderSend(std::vector<std::uint8_t>(100, 1), 0);
  // After 40 byte times, 40 of the 100 bytes are at the host. The purge drops those, and the 60
  // still on the line arrive afterwards.
  clock.AdvanceMicroseconds(qvtest::SimulatedLine::ByteTimeMicroseconds(40));
  line.HostPurgeReceive();
  std::size_t received = 0;
  while (line.HostRead(10)) ++received;
  EXPECT_EQ(received, 60u);
  EXPECT_EQ(line.AllBytes(qvtest::Direction::ToHost).size(), 100u) << "the transcript keeps all that crossed";
}

}  // namespace

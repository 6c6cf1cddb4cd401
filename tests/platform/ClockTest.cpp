// The clock seam: protocol code waits on whatever clock is installed.
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "tests/support/VirtualClock.h"

TEST(Clock, VirtualClockReplacesTheSystemClockForItsScope) {
  qvtest::VirtualClock clock(5000);
  int steps = 0;
  clock.AddListener([&](std::uint64_t) { ++steps; });
  {
    platform::ScopedClock scope(clock);
    EXPECT_EQ(platform::TickCount(), 5000u);
    // Sleep on the virtual clock moves it forward by 60000 at once and notifies the listener a
    // single time.
    platform::Sleep(60000);
    EXPECT_EQ(platform::TickCount(), 65000u);
  }
  EXPECT_EQ(steps, 1);
  const std::uint32_t before = platform::TickCount();
  // Once the scope has ended, Sleep waits on the real clock for at least 1 ms.
  platform::Sleep(1);
  EXPECT_NE(platform::TickCount(), 65000u) << "the system clock is back";
  EXPECT_GE(platform::TickCount() - before, 1u);
}

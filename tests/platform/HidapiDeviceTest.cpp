// hidapi behind the bus interface: absent devices give empty answers, never a crash or a leak.
#include <gtest/gtest.h>

#include "platform/HidapiDevice.h"

TEST(HidapiBus, AbsentDevicesAreNeitherListedNorOpened) {
  platform::HidapiBus bus;
  EXPECT_TRUE(bus.Enumerate(0x10C4, 0x0000).empty());
  EXPECT_EQ(bus.Open("/dev/quorvantrix-no-such-hidraw"), nullptr);
}

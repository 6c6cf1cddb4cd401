// The steady system clock and the seam that replaces it.
#include "platform/Clock.h"

#include <chrono>
#include <thread>

namespace platform {
namespace {

class SteadyClock final : public Clock {
 public:
  std::uint32_t TickCount() override {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Truncating the millisecond count to 32 bits wraps it about every 49.7 days; callers subtract
    // two ticks in unsigned arithmetic, which stays correct across one wrap.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  void Sleep(std::uint32_t milliseconds) override { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }
};

SteadyClock g_steadyClock;
Clock* g_clock = &g_steadyClock;

}  // namespace

std::uint32_t TickCount() { return g_clock->TickCount(); }
void Sleep(std::uint32_t milliseconds) { g_clock->Sleep(milliseconds); }

Clock* InstallClock(Clock* clock) {
  // The system clock is reported as nullptr, so a ScopedClock that restores this value puts the
  // system clock back through the nullptr branch below.
  Clock* previous = g_clock == &g_steadyClock ? nullptr : g_clock;
  g_clock = clock != nullptr ? clock : &g_steadyClock;
  return previous;
}

}  // namespace platform

// The system tick count and sleeps, through a replaceable clock so that protocol code can
// run on virtual time in tests.
#pragma once

#include <cstdint>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps around like the system tick count.
  virtual std::uint32_t TickCount() = 0;
  virtual void Sleep(std::uint32_t milliseconds) = 0;
};

std::uint32_t TickCount();
void Sleep(std::uint32_t milliseconds);

// Installs `clock` for TickCount/Sleep (nullptr restores the system clock); returns the previous one.
Clock* InstallClock(Clock* clock);

// Installs a clock for its lifetime.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock) : m_previous(InstallClock(&clock)) {}
  ~ScopedClock() { InstallClock(m_previous); }
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* m_previous;
};

}  // namespace platform

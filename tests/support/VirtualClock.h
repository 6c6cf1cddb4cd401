// A clock for tests: time moves only when somebody sleeps or advances it, so protocol
// time-outs of minutes pass in microseconds. Listeners see every step (the simulated
// recorder uses that to let bytes arrive while the program waits).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Clock.h"

namespace qvtest {

class VirtualClock final : public platform::Clock {
 public:
  using Listener = std::function<void(std::uint64_t nowMicroseconds)>;

  explicit VirtualClock(std::uint32_t startMilliseconds = 1000) : m_nowMicroseconds(std::uint64_t{startMilliseconds} * 1000) {}

  std::uint32_t TickCount() override { return static_cast<std::uint32_t>(m_nowMicroseconds / 1000); }
  void Sleep(std::uint32_t milliseconds) override { AdvanceMicroseconds(std::uint64_t{milliseconds} * 1000); }

  void AdvanceMicroseconds(std::uint64_t microseconds);
  std::uint64_t NowMicroseconds() const { return m_nowMicroseconds; }
  std::uint64_t SleptMilliseconds() const { return m_sleptMicroseconds / 1000; }

  void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }

 private:
  std::uint64_t m_nowMicroseconds;
  std::uint64_t m_sleptMicroseconds = 0;
  std::vector<Listener> m_listeners;
};

}  // namespace qvtest

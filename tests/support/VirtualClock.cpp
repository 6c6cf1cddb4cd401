// Virtual time for tests.
#include "tests/support/VirtualClock.h"

namespace qvtest {

void VirtualClock::AdvanceMicroseconds(std::uint64_t microseconds) {
  m_nowMicroseconds += microseconds;
  m_sleptMicroseconds += microseconds;
  for (const Listener& listener : m_listeners) listener(m_nowMicroseconds);
}

}  // namespace qvtest

// Byte timing, purging and the transcript of the simulated serial line.
#include "tests/support/recorder/SimulatedLine.h"

#include <algorithm>

namespace qvtest {

// A write is dropped while unplugged; an empty one succeeds and leaves no transcript entry.
bool SimulatedLine::HostWrite(std::span<const std::uint8_t> bytes) {
  if (!m_connected) return false;
  if (bytes.empty()) return true;
  // A write starts once the line to the recorder is free, so back-to-back writes queue up: 23
  // bytes written at 0 end at 23000000 / 23040 = 998 µs, and the next write starts there.
  const std::uint64_t start = std::max(Now(), m_toRecorderFree);
  m_toRecorderFree = start + ByteTimeMicroseconds(bytes.size());
  m_transcript.push_back({Direction::ToRecorder, start, {bytes.begin(), bytes.end()}});
  // The receiver gets the whole burst at once, with the time its last byte arrives.
  if (m_receiver) m_receiver(bytes, m_toRecorderFree);
  return true;
}

void SimulatedLine::RecorderSend(std::span<const std::uint8_t> bytes, std::uint64_t notBeforeMicroseconds) {
  if (!m_connected || bytes.empty()) return;
  // Replies queue behind anything still on its way to the host, and never start before
  // `notBeforeMicroseconds`.
  const std::uint64_t start = std::max({Now(), notBeforeMicroseconds, m_toHostFree});
  // Arrivals come from the running byte count, so rounding does not add up: two bytes starting at
  // 1000 arrive at 1043 and 1086.
  for (std::size_t i = 0; i < bytes.size(); ++i) m_toHost.push_back({bytes[i], start + ByteTimeMicroseconds(i + 1)});
  m_toHostFree = m_toHost.back().arrival;
  m_transcript.push_back({Direction::ToHost, start, {bytes.begin(), bytes.end()}});
}

bool SimulatedLine::WaitForByte(std::uint32_t timeoutMs) {
  const std::uint64_t now = Now();
  // A byte already there costs no time.
  if (FrontArrivedBy(now)) return true;
  const std::uint64_t deadline = now + std::uint64_t{timeoutMs} * 1000;
  if (FrontArrivedBy(deadline)) {
    // The clock moves exactly to the first arrival, not to the deadline.
    m_clock.AdvanceMicroseconds(m_toHost.front().arrival - now);
    return true;
  }
  m_clock.AdvanceMicroseconds(deadline - now);
  return false;
}

std::optional<std::uint8_t> SimulatedLine::HostRead(std::uint32_t timeoutMs) {
  // Unplugged, the read fails without any wait.
  if (!m_connected || !WaitForByte(timeoutMs)) return std::nullopt;
  const std::uint8_t byte = m_toHost.front().byte;
  m_toHost.pop_front();
  return byte;
}

std::size_t SimulatedLine::HostReadArrived(std::span<std::uint8_t> out, std::uint32_t timeoutMs) {
  if (!m_connected || out.empty() || !WaitForByte(timeoutMs)) return 0;
  std::size_t count = 0;
  // Bytes of the same send that are still on their way stay queued for a later read.
  while (count < out.size() && FrontArrivedBy(Now())) {
    out[count++] = m_toHost.front().byte;
    m_toHost.pop_front();
  }
  return count;
}

void SimulatedLine::HostPurgeReceive() {
  while (FrontArrivedBy(Now())) m_toHost.pop_front();
}

std::size_t SimulatedLine::HostArrivedCount() const {
  // Arrival times rise along the queue, so this counts its front part.
  return static_cast<std::size_t>(
      std::count_if(m_toHost.begin(), m_toHost.end(), [this](const InFlight& b) { return b.arrival <= Now(); }));
}

void SimulatedLine::Unplug() {
  // Bytes in flight are lost; Plug does not bring them back.
  m_connected = false;
  m_toHost.clear();
}

std::vector<std::vector<std::uint8_t>> SimulatedLine::Writes(Direction direction) const {
  std::vector<std::vector<std::uint8_t>> writes;
  for (const TranscriptEntry& entry : m_transcript)
    if (entry.direction == direction) writes.push_back(entry.bytes);
  return writes;
}

std::vector<std::uint8_t> SimulatedLine::AllBytes(Direction direction) const {
  std::vector<std::uint8_t> bytes;
  for (const TranscriptEntry& entry : m_transcript)
    if (entry.direction == direction) bytes.insert(bytes.end(), entry.bytes.begin(), entry.bytes.end());
  return bytes;
}

}  // namespace qvtest

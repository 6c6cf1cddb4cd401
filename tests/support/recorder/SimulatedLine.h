// The serial line between the bridge and the recorder at 230400 baud on the virtual clock:
// each byte takes 1/23040 s, the host waits on the clock for bytes, and every byte that
// crosses is kept in a transcript. Unplugging the bridge cuts the line.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "tests/support/VirtualClock.h"

namespace qvtest {

enum class Direction { ToRecorder, ToHost };

struct TranscriptEntry {
  Direction direction;
  std::uint64_t timeMicroseconds;  // when the first byte went onto the line
  std::vector<std::uint8_t> bytes;
};

class SimulatedLine {
 public:
  // Called with each burst the host writes and the time its last byte reaches the recorder.
  using Receiver = std::function<void(std::span<const std::uint8_t> burst, std::uint64_t arrivedMicroseconds)>;

  explicit SimulatedLine(VirtualClock& clock) : m_clock(clock) {}

  static std::uint64_t ByteTimeMicroseconds(std::uint64_t byteCount) { return byteCount * 1000000 / 23040; }

  // Host side (the bridge). Writes and reads fail while the bridge is unplugged.
  bool HostWrite(std::span<const std::uint8_t> bytes);
  // The next byte, waiting on the clock up to `timeoutMs`; nothing found costs the whole wait.
  std::optional<std::uint8_t> HostRead(std::uint32_t timeoutMs);
  // Up to `out.size()` bytes that have arrived, waiting up to `timeoutMs` for the first one.
  std::size_t HostReadArrived(std::span<std::uint8_t> out, std::uint32_t timeoutMs);
  // Drops what has reached the bridge; bytes still on their way arrive later.
  void HostPurgeReceive();
  std::size_t HostArrivedCount() const;
  // Lets `milliseconds` pass, as a wait on a line that stays silent.
  void Wait(std::uint32_t milliseconds) { m_clock.AdvanceMicroseconds(std::uint64_t{milliseconds} * 1000); }

  // Recorder side: bytes go out after whatever is still being sent, not before `notBefore`.
  void SetReceiver(Receiver receiver) { m_receiver = std::move(receiver); }
  void RecorderSend(std::span<const std::uint8_t> bytes, std::uint64_t notBeforeMicroseconds);
  std::uint64_t Now() const { return m_clock.NowMicroseconds(); }

  bool Connected() const { return m_connected; }
  void Unplug();
  void Plug() { m_connected = true; }

  const std::vector<TranscriptEntry>& Transcript() const { return m_transcript; }
  std::vector<std::vector<std::uint8_t>> Writes(Direction direction) const;
  std::vector<std::uint8_t> AllBytes(Direction direction) const;
  void ClearTranscript() { m_transcript.clear(); }

 private:
  struct InFlight {
    std::uint8_t byte;
    std::uint64_t arrival;
  };
  bool FrontArrivedBy(std::uint64_t time) const { return !m_toHost.empty() && m_toHost.front().arrival <= time; }
  // Moves the clock to the first arrival within the wait, or to the wait's end.
  bool WaitForByte(std::uint32_t timeoutMs);

  VirtualClock& m_clock;
  Receiver m_receiver;
  std::deque<InFlight> m_toHost;
  std::uint64_t m_toHostFree = 0;
  std::uint64_t m_toRecorderFree = 0;
  bool m_connected = true;
  std::vector<TranscriptEntry> m_transcript;
};

}  // namespace qvtest

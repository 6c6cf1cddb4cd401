// The simulated bootloader's stages, from the start of the recorder to the new firmware.
#include "tests/support/recorder/SimulatedBootloader.h"

#include <algorithm>

#include "base/Numbers.h"
#include "tests/support/recorder/SimulatedRecorder.h"

namespace qvtest {

// The listening window of Claims and Take is timed from `atMicroseconds`, not from the current
// time.
void SimulatedBootloader::Restarted(std::uint64_t atMicroseconds) {
  m_stage = Stage::Starting;
  m_startedAt = atMicroseconds;
}

// Stages move forward only as bytes arrive, judged by their arrival time rather than the clock.
bool SimulatedBootloader::Claims(std::uint64_t arrived) {
  if (m_stage == Stage::Off) {
    // Switched off with no switch-on time, or before it, the bytes are claimed and so reach
    // nobody.
    if (!m_switchOnAt || arrived < *m_switchOnAt) return true;
    // The restart is dated at the switch-on time, so a late byte can already fall past the
    // listening window.
    Restarted(*m_switchOnAt);
    m_switchOnAt.reset();
  }
  if (m_stage == Stage::Starting) {
    const std::uint64_t listening = m_startedAt + std::uint64_t{listenAfterMs} * 1000;
    // With the defaults and a start at 0, listening begins at 100000 µs and the firmware takes
    // over at 600000 µs; with `listens` false both are at 100000 µs, so Take never gets past its
    // first check.
    const std::uint64_t firmware = listening + (listens ? std::uint64_t{listenForMs} * 1000 : 0);
    if (arrived < firmware) return true;
    m_stage = Stage::Firmware;
  }
  // Caught and every later stage keep claiming bytes until Finish restarts it.
  return m_stage != Stage::Firmware;
}

std::size_t SimulatedBootloader::Take(std::span<const std::uint8_t> pending, std::uint64_t arrived) {
  // Needs a non-empty `pending`, which the recorder's loop gives it.
  const std::uint8_t b = pending[0];
  switch (m_stage) {
    case Stage::Firmware:
    case Stage::Off:
      return pending.size();
    case Stage::Starting: {
      // Until it listens nothing is heard; then the first '+' catches it.
      if (arrived < m_startedAt + std::uint64_t{listenAfterMs} * 1000) return pending.size();
      // The bytes before the first '+' and the '+' itself are used; whatever follows is handled in
      // the next call, now in Caught.
      const auto plus = std::find(pending.begin(), pending.end(), '+');
      if (plus == pending.end()) return pending.size();
      m_stage = Stage::Caught;
      m_recorder.Note("bootloader");
      Answer(caughtAnswer, arrived);
      return static_cast<std::size_t>(plus - pending.begin()) + 1;
    }
    case Stage::Caught:
      // While caught, each '+' is echoed and other bytes but '~' are dropped one at a time.
      if (b == '+') Answer("+", arrived);
      if (b == '~') {
        m_stage = Stage::Entered;
        Answer(">", arrived);
      }
      return 1;
    case Stage::Entered:
      if (b == '1') {
        m_stage = Stage::Prepared;
        Answer(">", arrived);
      }
      return 1;
    case Stage::Prepared:
      if (b == '2') {
        m_stage = Stage::Lines;
        m_takenLines.clear();
        Answer(":", arrived);
      }
      return 1;
    case Stage::Lines:
      break;
  }
  // A '4' only ends the image at the start of a line; inside a line it is line data.
  if (m_pendingLine.empty() && b == '4') {
    Finish(arrived);
    return 1;
  }
  // A line ends at its CR, or with the write that brought it.
  const auto cr = std::find(pending.begin(), pending.end(), '\r');
  const std::size_t used = cr == pending.end() ? pending.size() : static_cast<std::size_t>(cr - pending.begin()) + 1;
  m_pendingLine.append(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
  LineDone(arrived);
  return used;
}

void SimulatedBootloader::Answer(std::string_view text, std::uint64_t notBefore) {
  m_line.RecorderSend(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), notBefore);
}

void SimulatedBootloader::LineDone(std::uint64_t arrived) {
  // Each line uses up one scripted reply; once they are gone every line gets `otherLines`.
  const LineReply reply = lineReplies.empty() ? otherLines : lineReplies.front();
  if (!lineReplies.empty()) lineReplies.pop_front();
  m_lineSends.push_back(m_pendingLine);
  // A line is taken only when answered with no '*' in the answer; an unanswered line is kept in
  // LineSends but not taken.
  if (!reply.text.empty() && reply.text.find('*') == std::string::npos) m_takenLines.push_back(m_pendingLine);
  m_pendingLine.clear();
  // The answer goes out `delayMs` after the line arrived.
  if (!reply.text.empty()) Answer(reply.text, arrived + std::uint64_t{reply.delayMs} * 1000);
}

// The image is in: the new firmware starts, its bootloader first.
void SimulatedBootloader::Finish(std::uint64_t arrived) {
  // The count is that of the taken lines, resends and refused lines left out.
  m_recorder.Note("flash " + qv::FormatInt(static_cast<long long>(m_takenLines.size())) + " lines");
  m_recorder.firmwareVersion = flashedVersion;
  Restarted(arrived);
}

}  // namespace qvtest

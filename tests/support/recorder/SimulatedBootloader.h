// The recorder's bootloader, run by the simulated recorder: after a restart or a switch-on it
// listens a short while for '+'; caught, it takes '~', '1' and '2', then the firmware image
// line by line, each line answered from a script, and '4' starts the firmware it was given.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tests/support/recorder/SimulatedLine.h"

namespace qvtest {

class SimulatedRecorder;

class SimulatedBootloader {
 public:
  // The answer to one line: `text` after `delayMs`; an empty text is no answer at all. A text
  // with '*' in it asks for the line again, any other takes it.
  struct LineReply {
    std::string text;
    std::uint32_t delayMs = 0;
  };

  SimulatedBootloader(SimulatedLine& line, SimulatedRecorder& recorder) : m_line(line), m_recorder(recorder) {}

  std::uint32_t listenAfterMs = 100;    // from the start until it hears '+'
  std::uint32_t listenForMs = 500;      // then the firmware starts unless a '+' came
  bool listens = true;                  // false: it never stays, whatever comes
  std::string caughtAnswer = "+";       // what it sends when a '+' catches it
  std::string flashedVersion = "1.42";  // the firmware '4' starts
  std::deque<LineReply> lineReplies;    // answers to the next line sends, in order
  LineReply otherLines{":"};            // the answer once those are used up

  // The recorder is switched off (nothing answers) until the time given, when it starts.
  void SwitchOff() { m_stage = Stage::Off; }
  void SwitchOnAt(std::uint64_t microseconds) { m_switchOnAt = microseconds; }
  // The firmware restarted: the bootloader runs first.
  void Restarted(std::uint64_t atMicroseconds);

  // Whether the bytes arriving at `arrived` are the bootloader's (or nobody's, while off).
  bool Claims(std::uint64_t arrived);
  // Bytes of `pending` used (all but a partial line).
  std::size_t Take(std::span<const std::uint8_t> pending, std::uint64_t arrived);

  // Every line as it came, CR included, resends too; the lines it took, in order.
  const std::vector<std::string>& LineSends() const { return m_lineSends; }
  const std::vector<std::string>& TakenLines() const { return m_takenLines; }

 private:
  enum class Stage { Firmware, Off, Starting, Caught, Entered, Prepared, Lines };

  void Answer(std::string_view text, std::uint64_t notBefore);
  void LineDone(std::uint64_t arrived);
  void Finish(std::uint64_t arrived);

  SimulatedLine& m_line;
  SimulatedRecorder& m_recorder;
  Stage m_stage = Stage::Firmware;
  std::uint64_t m_startedAt = 0;
  std::optional<std::uint64_t> m_switchOnAt;
  std::string m_pendingLine;
  std::vector<std::string> m_lineSends;
  std::vector<std::string> m_takenLines;
};

}  // namespace qvtest

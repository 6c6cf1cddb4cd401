// The recorder as seen from its own side of the serial line: its one-byte commands, the
// framed file-system channel with acknowledgements and counted reply blocks, the raw write
// session and its bootloader. Faults can be injected into its next answers, and it keeps a
// log of what it did (restarts, flashes, files written and deleted, folders made, commits).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/recorder/SimulatedBootloader.h"
#include "tests/support/recorder/SimulatedFileSystem.h"
#include "tests/support/recorder/SimulatedLine.h"

namespace qvtest {

// Where the recorder answers: a frame's acknowledgement, or the reply to a command.
enum class AnswerPoint { Acknowledge, Reply };

// What goes wrong with one answer.
struct Fault {
  enum class Kind { Pass, Silence, NotTaken, Replace, Short, Corrupt, Disconnect };
  Kind kind;
  std::vector<std::uint8_t> bytes;  // sent instead of the answer (Replace)
  std::size_t keep = 0;             // bytes of the answer that get out (Short)

  // Nothing goes wrong: lets a later fault hit a later answer.
  static Fault Pass() { return {Kind::Pass, {}, 0}; }
  // The request is ignored: no effect, no answer.
  static Fault Silence() { return {Kind::Silence, {}, 0}; }
  // A frame is answered '-' and dropped.
  static Fault NotTaken() { return {Kind::NotTaken, {}, 0}; }
  // The request is ignored and `bytes` go out instead of the answer.
  static Fault Replace(std::vector<std::uint8_t> bytes) { return {Kind::Replace, std::move(bytes), 0}; }
  // As Replace, with `text` sent as framed reply blocks (an error code such as "NE\r").
  static Fault ReplyText(std::string_view text);
  // The request takes effect but only the first `keep` bytes of the answer go out.
  static Fault Short(std::size_t keep) { return {Kind::Short, {}, keep}; }
  // The request takes effect; the answer's first byte is garbled.
  static Fault Corrupt() { return {Kind::Corrupt, {}, 0}; }
  // The bridge is unplugged instead of answering.
  static Fault Disconnect() { return {Kind::Disconnect, {}, 0}; }
};

class SimulatedRecorder {
 public:
  explicit SimulatedRecorder(SimulatedLine& line);

  // The version reply's text from byte 12 on is "V" + this + CR LF.
  std::string firmwareVersion = "1.42";
  std::uint8_t batteryMarker = 'M';
  std::uint16_t batteryValue = 0x0480;  // 1/256 V: 4.5 V
  // Text blocks of the framed channel carry at most this many bytes.
  std::size_t replyBlockSize = 64;
  // Extra time before the answer to a raw command byte, or to a framed command's first payload byte.
  std::map<std::uint8_t, std::uint32_t> rawReplyDelayMs;
  std::map<std::uint8_t, std::uint32_t> framedReplyDelayMs;
  // The parameter record it holds: 'p' sends its first 1102 bytes from firmware 1.27 on, else
  // its first 1041. Record chunks ('w') go to a staged copy that 'e' commits.
  static constexpr std::size_t kRecordLength = 1102;
  static constexpr std::size_t kBaseRecordLength = 1041;
  // The extension chunk names record byte 1041 with this offset.
  static constexpr std::size_t kExtensionOffset = 1045;
  std::vector<std::uint8_t> parameterRecord = std::vector<std::uint8_t>(kRecordLength);
  // Files the raw write session refuses to open ('O', 1), in any folder.
  std::set<std::string, CaseInsensitiveLess> refusedWrites;
  // Files whose raw write session it refuses to close ('F', 1), in any folder: the session
  // ends, what came of the file stays, and no write is logged.
  std::set<std::string, CaseInsensitiveLess> refusedCloses;
  // Files each of whose write blocks is answered with the fault, in any folder, for as long as
  // they are listed here.
  std::map<std::string, Fault, CaseInsensitiveLess> faultedWrites;
  // The touchscreen: 'c' starts calibration and 'q' ends it, each echoed. Meanwhile the n-th
  // target 'd' x y since 'c' is touched at touches[n] (nothing there: never), reported as
  // 't' X Y after rawReplyDelayMs['d']; 'w' and six coefficient bytes are echoed 'w' and kept.
  struct RawTouch {
    std::uint8_t x;
    std::uint8_t y;
  };
  std::vector<std::optional<RawTouch>> touches;

  SimulatedBootloader bootloader;
  // Called with each entry of the log as it happens.
  std::function<void(const std::string& event)> onEvent;

  SimulatedFileSystem& Files() { return m_files; }
  // What the recorder did, in order: "restart", "bootloader", "flash <n> lines", "parameters",
  // "mkdir <path>", "delete <path>", "write <path> <size>" (paths from its root).
  const std::vector<std::string>& Events() const { return m_events; }
  void Note(std::string event);
  // The cable is plugged in again after a disconnect; the recorder ended its file-system
  // session when its host went away and is back in its root.
  void Reconnect();
  bool FileMode() const { return m_fileMode; }
  const std::string& ClockSetting() const { return m_clock; }
  int Restarts() const { return m_restarts; }
  // Names of the file open for reading and of the raw write session, empty when none.
  const std::string& ReadFileName() const { return m_readName; }
  const std::string& WriteFileName() const { return m_writeName; }
  // The record length 'p' sends at this firmware version.
  std::size_t RecordLengthForVersion() const;
  // Offset and length of every record chunk received, in order; commits of staged chunks.
  const std::vector<std::pair<std::size_t, std::size_t>>& RecordChunks() const { return m_recordChunks; }
  int RecordCommits() const { return m_recordCommits; }
  bool TouchMode() const { return m_touchMode; }
  // Targets shown since the last 'c', as (x, y).
  const std::vector<std::pair<std::uint8_t, std::uint8_t>>& TouchTargets() const { return m_touchTargets; }
  // The coefficient bytes last taken; nothing before any were.
  const std::optional<std::vector<std::uint8_t>>& TouchCoefficients() const { return m_touchCoefficients; }

  void InjectFault(AnswerPoint point, Fault fault, int times = 1);
  // The answers to the next requests `request` go wrong as `faults`, one each, in order (Pass
  // lets one through): a raw command by its byte ("v", "p", "e"), a framed command by its code
  // and, for a named one, a blank and the name ("\x02 FEDRESU"), a listing by its code, a blank
  // and the folder listed ("\x01 M0000000", "\x01 " for the root). These come before the faults
  // of InjectFault.
  void InjectFaultOn(std::string request, std::vector<Fault> faults);
  std::size_t PendingFaults(AnswerPoint point) const;
  std::size_t PendingFaultsOn(const std::string& request) const;
  // Bytes the recorder sends on its own.
  void Send(std::span<const std::uint8_t> bytes) { m_line.RecorderSend(bytes, 0); }

 private:
  using Bytes = std::vector<std::uint8_t>;
  using Effect = std::function<void()>;

  void OnBurst(std::span<const std::uint8_t> burst, std::uint64_t arrived);
  // Bytes of m_pending that form the next request (0: it is not complete yet).
  std::size_t HandleNext();
  std::size_t HandleFrame();
  void AcceptFrame(std::span<const std::uint8_t> payload);
  std::size_t HandleRaw();
  void HandleFramedCommand(const Bytes& command);

  // The faults for the reply to the request being answered: its own, else those of the reply
  // point.
  std::deque<Fault>& ReplyFaults();
  void AnswerRaw(std::uint8_t command, Bytes bytes, Effect effect = {});
  // When the answer to raw command `command` may go out.
  std::uint64_t RawReplyTime(std::uint8_t command) const;
  void AnswerFramed(std::uint8_t command, std::string_view text, Effect effect = {});
  void Answer(std::deque<Fault>& faults, Bytes bytes, std::uint64_t notBefore, Effect effect);

  void ReplyListing();
  void ReplyFileSize(const std::string& name);
  void ReplyChangeDir(const std::string& name);
  void ReplyMakeDir(const std::string& name);
  void ReplyDelete(const std::string& name);
  void ReplyOpen(const std::string& name);
  void ReplyClose(const std::string& name);
  void ReplyReadChunk(std::uint32_t count);
  void ReplySeek(std::uint32_t position);
  void ReplyWriteBlock(std::span<const std::uint8_t> data);
  void ReplyWriteClose(const std::string& name);
  void ReplyWriteOpen(const std::string& name);
  const Bytes* ReadFile();
  // `name` in the current folder, as a path from the root.
  std::string Here(const std::string& name) const;
  std::size_t HandleRecordChunk(std::span<const std::uint8_t> in);
  void ReplyRecordRead();
  void ReplyRecordCommit();
  std::size_t HandleTouch();
  void ShowTarget(std::uint8_t x, std::uint8_t y);

  SimulatedLine& m_line;
  SimulatedFileSystem m_files;
  Bytes m_pending;
  std::uint64_t m_arrived = 0;
  Bytes m_command;
  bool m_fileMode = false;
  std::string m_clock;
  int m_restarts = 0;
  std::string m_readName;
  std::size_t m_readPosition = 0;
  std::string m_writeName;
  std::map<AnswerPoint, std::deque<Fault>> m_faults;
  std::map<std::string, std::deque<Fault>> m_requestFaults;
  // The request being answered, as InjectFaultOn names it.
  std::string m_request;
  std::optional<Bytes> m_stagedRecord;
  std::vector<std::pair<std::size_t, std::size_t>> m_recordChunks;
  int m_recordCommits = 0;
  std::vector<std::string> m_events;
  bool m_touchMode = false;
  std::vector<std::pair<std::uint8_t, std::uint8_t>> m_touchTargets;
  std::optional<Bytes> m_touchCoefficients;
};

}  // namespace qvtest

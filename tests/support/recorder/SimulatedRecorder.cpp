// The simulated recorder's input: requests taken from the line's bursts, raw commands, frames
// and their acknowledgements, and the injected faults that change an answer.
#include "tests/support/recorder/SimulatedRecorder.h"

#include <algorithm>

#include "base/ByteReader.h"
#include "base/Numbers.h"
#include "base/Utf16.h"
#include "tests/support/recorder/WireBytes.h"

namespace qvtest {
namespace {

// A framed command that grows past this is thrown away.
constexpr std::size_t kMaxFramedCommand = 4096;
// A larger block is refused with 'f', 1.
constexpr std::size_t kMaxWriteBlock = 1024;

std::string Text(std::span<const std::uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// An empty span counts as all digits.
bool AllDigits(std::span<const std::uint8_t> bytes) {
  return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b >= '0' && b <= '9'; });
}

}  // namespace

// The text is cut into reply blocks as ReplyBlocks builds them, and replaces whatever the answer
// would have been.
Fault Fault::ReplyText(std::string_view text) { return Replace(ReplyBlocks(text)); }

SimulatedRecorder::SimulatedRecorder(SimulatedLine& line) : bootloader(line, *this), m_line(line) {
  m_line.SetReceiver([this](std::span<const std::uint8_t> burst, std::uint64_t arrived) { OnBurst(burst, arrived); });
}

void SimulatedRecorder::InjectFault(AnswerPoint point, Fault fault, int times) {
  // A `times` of zero or less queues nothing.
  for (int i = 0; i < times; ++i) m_faults[point].push_back(fault);
}

void SimulatedRecorder::InjectFaultOn(std::string request, std::vector<Fault> faults) {
  // These faults match the request text exactly, and are added after any already queued for it.
  std::deque<Fault>& queue = m_requestFaults[std::move(request)];
  queue.insert(queue.end(), faults.begin(), faults.end());
}

std::size_t SimulatedRecorder::PendingFaults(AnswerPoint point) const {
  const auto it = m_faults.find(point);
  return it == m_faults.end() ? 0 : it->second.size();
}

std::size_t SimulatedRecorder::PendingFaultsOn(const std::string& request) const {
  const auto it = m_requestFaults.find(request);
  return it == m_requestFaults.end() ? 0 : it->second.size();
}

// A write's bytes reach the recorder as one burst; a name after 'O' or 'F' runs to its end.
void SimulatedRecorder::OnBurst(std::span<const std::uint8_t> burst, std::uint64_t arrived) {
  // Bytes accumulate across bursts, and every request handled now is dated at this burst's last
  // byte.
  m_pending.insert(m_pending.end(), burst.begin(), burst.end());
  m_arrived = arrived;
  while (!m_pending.empty()) {
    const std::size_t used = HandleNext();
    // Zero means the next request is not whole yet; it waits for more bytes.
    if (used == 0) break;
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
  }
}

std::size_t SimulatedRecorder::HandleNext() {
  // The bootloader comes first, then touch mode or a 'c', then frames starting with 'u'; any other
  // byte is a raw command.
  if (bootloader.Claims(m_arrived)) return bootloader.Take(m_pending, m_arrived);
  if (m_touchMode || m_pending[0] == 'c') return HandleTouch();
  return m_pending[0] == 'u' ? HandleFrame() : HandleRaw();
}

void SimulatedRecorder::Note(std::string event) {
  m_events.push_back(std::move(event));
  if (onEvent) onEvent(m_events.back());
}

std::string SimulatedRecorder::Here(const std::string& name) const {
  const std::string folder = m_files.CurrentPath();
  // At the root the name is used as it stands.
  return folder.empty() ? name : folder + "/" + name;
}

// Injected faults and files are kept; only the line and the session state are reset.
void SimulatedRecorder::Reconnect() {
  m_line.Plug();
  m_fileMode = false;
  m_files.ToRoot();
  m_readName.clear();
  m_writeName.clear();
  m_command.clear();
  m_pending.clear();
}

std::size_t SimulatedRecorder::HandleFrame() {
  // A frame is 'u', a length byte and that many payload bytes: 'u', 3, "abc" uses 5 bytes; until
  // all are in, nothing is used.
  if (m_pending.size() < 2 || m_pending.size() < std::size_t{m_pending[1]} + 2) return 0;
  const std::size_t size = std::size_t{m_pending[1]} + 2;
  const Bytes payload(m_pending.begin() + 2, m_pending.begin() + static_cast<std::ptrdiff_t>(size));
  if (payload.empty()) {
    Answer(m_faults[AnswerPoint::Acknowledge], {'-'}, m_arrived, {});
  } else {
    // The payload joins the command only through the effect, so a fault that sends '-', replaces
    // the answer, stays silent or disconnects drops it.
    Answer(m_faults[AnswerPoint::Acknowledge], {':'}, m_arrived, [this, payload] { AcceptFrame(payload); });
  }
  return size;
}

// A command may span frames: it is whole at its CR, or at 7 bytes for the two commands that
// carry a 32-bit number.
void SimulatedRecorder::AcceptFrame(std::span<const std::uint8_t> payload) {
  m_command.insert(m_command.end(), payload.begin(), payload.end());
  // Example: a 0x28 command sent as 3 then 4 bytes is whole after the second frame.
  const bool fixedLength = m_command[0] == 0x0B || m_command[0] == 0x28;
  const bool whole = fixedLength ? m_command.size() >= 7 : m_command.back() == '\r';
  if (m_command.size() > kMaxFramedCommand) m_command.clear();
  if (!whole) return;
  // Moving out and then clearing leaves the buffer empty for the next command.
  const Bytes command = std::move(m_command);
  m_command.clear();
  HandleFramedCommand(command);
}

std::size_t SimulatedRecorder::HandleRaw() {
  const std::span<const std::uint8_t> in(m_pending);
  // The request text that keys per-request faults is this one byte.
  m_request = std::string(1, static_cast<char>(in[0]));
  switch (in[0]) {
    case 'v': {
      const std::string reply = "QUORVANTRIX V" + firmwareVersion + "\r\n";
      AnswerRaw('v', Bytes(reply.begin(), reply.end()));
      return 1;
    }
    case 'm':
      // The battery value goes low byte first, after the marker.
      AnswerRaw('m', {batteryMarker, static_cast<std::uint8_t>(batteryValue & 0xFF),
                      static_cast<std::uint8_t>(batteryValue >> 8)});
      return 1;
    case 'z': {
      // An incomplete 'z' waits for its 12 digits; with any non-digit among them all 13 bytes are
      // used and nothing is answered.
      if (in.size() < 13) return 0;
      const std::string digits = Text(in.subspan(1, 12));
      if (AllDigits(in.subspan(1, 12))) AnswerRaw('z', {'Z'}, [this, digits] { m_clock = digits; });
      return 13;
    }
    case 'r':
      if (in.size() < 2) return 0;
      // An 'r' not followed by 'R' is dropped alone, and the next byte is read afresh.
      if (in[1] != 'R') return 1;
      AnswerRaw('r', {'R'}, [this] {
        ++m_restarts;
        Note("restart");
        // From the restart the bootloader claims the bytes that follow for its window.
        bootloader.Restarted(m_arrived);
        m_fileMode = false;
        m_files.ToRoot();
        m_readName.clear();
        m_writeName.clear();
      });
      return 2;
    case 'x':
      // Leaving file mode sends no answer.
      m_fileMode = false;
      return 1;
    case 'p':
      ReplyRecordRead();
      return 1;
    case 'g':
      AnswerRaw('g', {'g'});
      return 1;
    case 'w':
      return HandleRecordChunk(in);
    case 'e':
      ReplyRecordCommit();
      return 1;
    case 'O':
      ReplyWriteOpen(Text(in.subspan(1)));
      return in.size();
    case 'F':
      ReplyWriteClose(Text(in.subspan(1)));
      return in.size();
    case 'f': {
      std::uint16_t length = 0;
      // The length is 16-bit big-endian at bytes 1 and 2: 'f', 0, 4 and four data bytes use 7; a
      // short length or block waits.
      if (!qv::LoadU16BE(in, 1, length) || in.size() < std::size_t{length} + 3) return 0;
      ReplyWriteBlock(in.subspan(3, length));
      return std::size_t{length} + 3;
    }
    default:
      return 1;  // not a command: ignored
  }
}

std::uint64_t SimulatedRecorder::RawReplyTime(std::uint8_t command) const {
  const auto delay = rawReplyDelayMs.find(command);
  // The delay is counted from the arrival of the current burst.
  return m_arrived + (delay == rawReplyDelayMs.end() ? 0 : std::uint64_t{delay->second} * 1000);
}

std::deque<Fault>& SimulatedRecorder::ReplyFaults() {
  // Faults queued for this request win while any are left; otherwise the Reply point's queue is
  // used, and operator[] leaves an empty entry for the request.
  std::deque<Fault>& own = m_requestFaults[m_request];
  return own.empty() ? m_faults[AnswerPoint::Reply] : own;
}

void SimulatedRecorder::AnswerRaw(std::uint8_t command, Bytes bytes, Effect effect) {
  Answer(ReplyFaults(), std::move(bytes), RawReplyTime(command), std::move(effect));
}

void SimulatedRecorder::AnswerFramed(std::uint8_t command, std::string_view text, Effect effect) {
  const auto delay = framedReplyDelayMs.find(command);
  const std::uint64_t extra = delay == framedReplyDelayMs.end() ? 0 : std::uint64_t{delay->second} * 1000;
  // Framed replies are cut into blocks of `replyBlockSize`, after any per-command delay.
  Answer(ReplyFaults(), ReplyBlocks(text, replyBlockSize), m_arrived + extra, std::move(effect));
}

void SimulatedRecorder::Answer(std::deque<Fault>& faults, Bytes bytes, std::uint64_t notBefore, Effect effect) {
  // Each answer uses up at most one fault.
  if (!faults.empty()) {
    const Fault fault = faults.front();
    faults.pop_front();
    switch (fault.kind) {
      case Fault::Kind::Pass:
        break;
      case Fault::Kind::Silence:
        // Silence and Disconnect send nothing and skip the effect as well.
        return;
      case Fault::Kind::Disconnect:
        m_line.Unplug();
        return;
      case Fault::Kind::NotTaken:
        bytes = {'-'};
        effect = {};
        break;
      case Fault::Kind::Replace:
        bytes = fault.bytes;
        effect = {};
        break;
      case Fault::Kind::Short:
        // A shortened answer keeps its effect.
        bytes.resize(std::min(bytes.size(), fault.keep));
        break;
      case Fault::Kind::Corrupt:
        // Corrupt flips the top bit of the first byte only.
        if (!bytes.empty()) bytes[0] ^= 0x80;
        break;
    }
  }
  m_line.RecorderSend(bytes, notBefore);
  // The effect runs once the answer is queued, whether or not the host ever reads it.
  if (effect) effect();
}

void SimulatedRecorder::ReplyWriteOpen(const std::string& name) {
  // A refusal is 'O', 1; on success the file in the current folder is created or emptied and
  // becomes the one being written.
  if (name.empty() || refusedWrites.count(name) != 0) return AnswerRaw('O', {'O', 1});
  AnswerRaw('O', {'O', 0}, [this, name] {
    m_files.Current().files[name].clear();
    m_writeName = name;
  });
}

void SimulatedRecorder::ReplyWriteBlock(std::span<const std::uint8_t> data) {
  // The write counts as open only while its file is in the current folder.
  const bool open = !m_writeName.empty() && m_files.Current().files.count(m_writeName) != 0;
  if (!open || data.size() > kMaxWriteBlock) return AnswerRaw('f', {'f', 1});
  Effect append = [this, block = Bytes(data.begin(), data.end())] {
    Bytes& file = m_files.Current().files[m_writeName];
    file.insert(file.end(), block.begin(), block.end());
  };
  if (const auto fault = faultedWrites.find(m_writeName); fault != faultedWrites.end()) {
    // A new queue is built for each block, so the stored entry is never used up and every block to
    // that file meets it.
    std::deque<Fault> faults{fault->second};
    return Answer(faults, {'f', 0}, RawReplyTime('f'), std::move(append));
  }
  AnswerRaw('f', {'f', 0}, std::move(append));
}

void SimulatedRecorder::ReplyWriteClose(const std::string& name) {
  // The name must match the open write, ignoring case; else 'F', 1 and the write stays open.
  if (m_writeName.empty() || qv::AsciiUpper(name) != qv::AsciiUpper(m_writeName)) return AnswerRaw('F', {'F', 1});
  // A refused close still ends the write.
  if (refusedCloses.count(name) != 0) return AnswerRaw('F', {'F', 1}, [this] { m_writeName.clear(); });
  AnswerRaw('F', {'F', 0}, [this] {
    const std::size_t size = m_files.Current().files[m_writeName].size();
    // Notes "write", the file's path from the root and its final size.
    Note("write " + Here(m_writeName) + " " + qv::FormatInt(static_cast<long long>(size)));
    m_writeName.clear();
  });
}

}  // namespace qvtest

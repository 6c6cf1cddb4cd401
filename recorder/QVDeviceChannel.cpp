// The recorder's framed channel: frames out, acknowledgements and counted reply blocks in,
// and the wake-up that switches the recorder into file-system mode.
#include <algorithm>
#include <vector>

#include "platform/Trace.h"
#include "recorder/QVDevice.h"

namespace {

constexpr std::uint8_t kFrameStart = 'u';
constexpr std::uint8_t kBlockStart = 'a';
constexpr std::size_t kMaxFramePayload = 243;
constexpr int kCommandResends = 3;
constexpr std::uint32_t kFirstAckTimeoutMs = 2000;
constexpr std::uint32_t kResendAckTimeoutMs = 1000;
constexpr int kWakeUpResends = 6;
constexpr std::uint32_t kWakeUpAckTimeoutMs = 4000;
constexpr std::uint32_t kWakeUpResendTimeoutMs = 10000;
constexpr std::uint32_t kWakeUpReplyTimeoutMs = 4000;
constexpr std::uint32_t kBlockTimeoutMs = 1000;
// The count is 8 bits wide, so a reply text holds at most 255 bytes; the longest the
// recorder sends (a read chunk) holds 245.
constexpr std::size_t kMaxReplyText = 255;

struct ReplyCode {
  char first;
  char second;
  DEVREPLY code;
};
constexpr ReplyCode kReplyCodes[] = {
    {'B', 'C', DEVREPLY_BC}, {'C', 'F', DEVREPLY_CF}, {'D', 'F', DEVREPLY_DF},
    {'F', 'I', DEVREPLY_FI}, {'R', 'O', DEVREPLY_RO}, {'F', 'O', DEVREPLY_FO},
    {'N', 'E', DEVREPLY_NE}, {'F', 'N', DEVREPLY_FN}, {'N', 'U', DEVREPLY_NU},
};

bool EndsWithPrompt(const ReplyBuffer& buffer, std::size_t count) {
  return count >= 2 && buffer[count - 2] == '>' && buffer[count - 1] == '\r';
}

}  // namespace

// A command's reply that goes wrong part way may still be coming: its rest is discarded before
// the next request, so that it cannot be taken for that request's answer. A wrong acknowledgement
// is answered by sending the frame again at once.
DEVREPLY CQVDevice::ReadReply(std::uint8_t& count, ReplyBuffer& buffer, int lines, int minimum,
                              std::uint32_t timeoutMs) {
  count = 0;
  int crs = 0;
  std::size_t stored = 0;
  std::size_t blocks = 0;
  const auto broken = [this, lines](DEVREPLY result) {
    if (lines > 0) DiscardBeforeNextRequest();
    return result;
  };
  while (crs < lines || static_cast<int>(stored) < minimum) {
    std::uint8_t first = 0;
    if (Read(std::span(&first, 1), timeoutMs) != 1) return stored == 0 ? DEVREPLY_NONE : broken(DEVREPLY_NONE);
    if (first == DEVREPLY_ACCEPTED || first == DEVREPLY_NOTTAKEN) return static_cast<DEVREPLY>(first);
    if (first != kBlockStart) return broken(DEVREPLY_NONE);
    std::uint8_t size = 0;
    if (Read(std::span(&size, 1), kBlockTimeoutMs) != 1) return broken(DEVREPLY_NONE);
    // Empty blocks without end would hold the program for ever; a real reply never needs
    // more blocks than it has bytes.
    if (stored + size > kMaxReplyText || ++blocks > kMaxReplyText) {
      DiscardBlock(size);
      return broken(DEVREPLY_TOOLONG);
    }
    const std::span<std::uint8_t> block = std::span(buffer).subspan(stored, size);
    if (Read(block, kBlockTimeoutMs) != size) return broken(MapReplyCode(buffer, count));
    crs += static_cast<int>(std::count(block.begin(), block.end(), '\r'));
    stored += size;
    count = static_cast<std::uint8_t>(stored);
  }
  if (EndsWithPrompt(buffer, count)) return DEVREPLY_DONE;
  return MapReplyCode(buffer, count);
}

void CQVDevice::DiscardBlock(std::uint8_t size) {
  std::vector<std::uint8_t> discarded(size);
  Read(discarded, kBlockTimeoutMs);
  FlushBuffers();
}

DEVREPLY CQVDevice::MapReplyCode(const ReplyBuffer& buffer, std::uint8_t count) {
  FlushBuffers();
  if (count == 0) return DEVREPLY_NONE;
  if (count >= 3 && buffer[count - 1] == '\r') {
    for (const ReplyCode& code : kReplyCodes)
      if (buffer[count - 3] == code.first && buffer[count - 2] == code.second) return code.code;
  }
  return DEVREPLY_UNRECOGNISED;
}

DEVREPLY CQVDevice::ReadAcknowledge(std::uint32_t timeoutMs) {
  Reply reply;
  return ReadReply(reply.count, reply.buffer, 0, 1, timeoutMs);
}

// No command acts on a folder before the recorder is known to stand in it.
int CQVDevice::SendCommand(std::span<const std::uint8_t> payload) {
  if (m_folderUnknown && !ReturnToRoot()) return DEVERROR_FOLDERUNKNOWN;
  if (!ConnectIfNeeded()) return DEVERROR_NOCONNECTION;
  FlushBuffers();
  if (!m_awake && !WakeUp()) return DEVERROR_WAKEUP;
  std::size_t sent = 0;
  while (sent < payload.size()) {
    const std::size_t n = std::min(kMaxFramePayload, payload.size() - sent);
    std::vector<std::uint8_t> frame{kFrameStart, static_cast<std::uint8_t>(n)};
    frame.insert(frame.end(), payload.begin() + static_cast<std::ptrdiff_t>(sent),
                 payload.begin() + static_cast<std::ptrdiff_t>(sent + n));
    if (Write(frame) != static_cast<int>(frame.size())) return DEVERROR_WRITE;
    DEVREPLY r = ReadAcknowledge(kFirstAckTimeoutMs);
    for (int resends = 0; (r == DEVREPLY_NOTTAKEN || r == DEVREPLY_NONE) && resends < kCommandResends; ++resends) {
      QV_TRACE("Waiting for MINUS\n");
      Write(frame);
      r = ReadAcknowledge(kResendAckTimeoutMs);
    }
    if (r != DEVREPLY_ACCEPTED) return DEVERROR_NOTACCEPTED;
    sent += n;
  }
  return static_cast<int>(sent);
}

bool CQVDevice::WakeUp() {
  if (m_awake) return true;
  const std::uint8_t frame[] = {kFrameStart, 2, 0x16, '\r'};
  if (Write(frame) != static_cast<int>(sizeof frame)) {
    QV_TRACE("Wake up not successfull\n");
    return false;
  }
  DEVREPLY r = ReadAcknowledge(kWakeUpAckTimeoutMs);
  for (int resends = 0; (r == DEVREPLY_NOTTAKEN || r == DEVREPLY_NONE) && resends < kWakeUpResends; ++resends) {
    QV_TRACE("Waiting for MINUS\n");
    Write(frame);
    r = ReadAcknowledge(kWakeUpResendTimeoutMs);
  }
  if (r == DEVREPLY_ACCEPTED) {
    Reply reply;
    r = ReadReply(reply.count, reply.buffer, 1, 2, kWakeUpReplyTimeoutMs);
  }
  m_awake = r == DEVREPLY_DONE;
  if (!m_awake) QV_TRACE("Wake up not successfull\n");
  return m_awake;
}

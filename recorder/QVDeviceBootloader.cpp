// Flashing the recorder's firmware through its bootloader: the recorder is restarted, its
// bootloader caught while it starts and prepared, then the image goes out line by line, each
// line acknowledged or asked for again, and a final command starts the new firmware.
#include "platform/Clock.h"
#include "recorder/QVDevice.h"
#include "recorder/TransferProgress.h"

namespace {

constexpr std::uint32_t kBridgeWaitMs = 10000;
constexpr std::uint32_t kBridgePollMs = 10;
constexpr std::uint32_t kCatchMs = 20000;
constexpr std::uint32_t kCatchPauseMs = 5;
constexpr std::uint32_t kCommandReplyMs = 10000;
constexpr std::uint32_t kCommandPauseMs = 30;
constexpr std::uint32_t kLineMs = 1000;
constexpr std::uint32_t kLinePollPauseMs = 10;
constexpr int kMaxLineSends = 10;

constexpr std::uint8_t kCatch = '+';
constexpr std::uint8_t kEnter = '~';
constexpr std::uint8_t kPrompt = '>';
constexpr std::uint8_t kReady = ':';
constexpr std::uint8_t kResend = '*';
constexpr std::uint8_t kPrepareFirst = '1';
constexpr std::uint8_t kPrepareSecond = '2';
constexpr std::uint8_t kFinish = '4';

}  // namespace

bool CQVDevice::WriteByte(std::uint8_t byte) {
  const std::uint8_t data[] = {byte};
  return Write(data) == 1;
}

std::optional<std::uint8_t> CQVDevice::NextByte(std::uint32_t since, std::uint32_t limitMs,
                                                std::uint32_t emptyPauseMs) {
  while (platform::TickCount() - since < limitMs && IsOpen()) {
    std::uint8_t byte = 0;
    if (ReadByte(byte) == 1) return byte;
    if (emptyPauseMs != 0) platform::Sleep(emptyPauseMs);
  }
  return std::nullopt;
}

// The bootloader listens for '+' only for a moment while the recorder starts: '+' goes out
// again and again until one comes back.
bool CQVDevice::CatchBootloader() {
  if (!WriteByte(kCatch)) return false;
  const std::uint32_t start = platform::TickCount();
  for (;;) {
    std::uint8_t byte = 0;
    if (ReadByte(byte) == 1 && byte == kCatch) return true;
    if (platform::TickCount() - start >= kCatchMs) {
      Close();
      return false;
    }
    if (!WriteByte(kCatch)) return false;
    platform::Sleep(kCatchPauseMs);
  }
}

bool CQVDevice::EnterBootloader() {
  Restart();
  // The bridge may go away while the recorder restarts; nothing is reopened while waiting.
  const std::uint32_t waitStart = platform::TickCount();
  while (!IsOpen() && platform::TickCount() - waitStart < kBridgeWaitMs) platform::Sleep(kBridgePollMs);
  Connect();
  if (!IsOpen() || !FlushBuffers() || !CatchBootloader()) return false;
  // Echoes of the '+' still under way must not be taken for the answer to '~'.
  if (!FlushBuffers()) return false;
  return SendBootloaderCommand(kEnter, kPrompt);
}

bool CQVDevice::SendBootloaderCommand(std::uint8_t command, std::uint8_t expected) {
  if (!IsOpen() || !WriteByte(command)) return false;
  platform::Sleep(kCommandPauseMs);
  if (expected == 0) return true;
  const std::uint32_t start = platform::TickCount();
  for (std::optional<std::uint8_t> byte = NextByte(start, kCommandReplyMs); byte;
       byte = NextByte(start, kCommandReplyMs))
    if (*byte == expected) return true;
  Close();
  return false;
}

// The answer is ':' or '>' at once, or bytes up to a '>'; a '*' anywhere in them, the first
// byte included, asks for the line again.
bool CQVDevice::SendHexLine(std::span<const std::uint8_t> line) {
  if (!IsOpen()) return false;
  const std::uint32_t start = platform::TickCount();
  for (int sends = 0; platform::TickCount() - start < kLineMs && sends < kMaxLineSends; ++sends) {
    if (Write(line) != static_cast<int>(line.size())) return false;
    std::optional<std::uint8_t> byte = NextByte(start, kLineMs, kLinePollPauseMs);
    if (byte == kReady || byte == kPrompt) return true;
    bool resend = byte == kResend;
    for (byte = NextByte(start, kLineMs); byte && *byte != kPrompt; byte = NextByte(start, kLineMs))
      resend = resend || *byte == kResend;
    if (!byte) return false;
    if (!resend) return true;
  }
  return false;
}

bool CQVDevice::FlashFirmware(const CIntelHexImage& image, platform::Progress* progress) {
  if (!EnterBootloader()) return false;
  platform::Sleep(kCommandPauseMs);
  if (!SendBootloaderCommand(kPrepareFirst, kPrompt)) return false;
  platform::Sleep(kCommandPauseMs);
  if (!SendBootloaderCommand(kPrepareSecond, kReady)) return false;
  platform::Sleep(kCommandPauseMs);
  for (std::size_t index = 0; index < image.LineCount(); ++index) {
    m_progressDone += static_cast<int>(image.LineLength(index));
    if (progress != nullptr)
      progress->SetText(TransferProgressText(m_progressDone, m_progressTotal, qv::TextId::Firmware));
    if (!SendHexLine(image.LineToSend(index))) {
      Close();
      return false;
    }
  }
  platform::Sleep(kCommandPauseMs);
  if (!SendBootloaderCommand(kFinish, 0)) return false;
  Close();
  return true;
}

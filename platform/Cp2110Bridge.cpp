// The CP2110's report layout: ids 0x01-0x3F carry that many data bytes; 0x41 enables the UART,
// 0x43 purges its FIFOs, 0x50 holds its configuration (baud rate most significant byte first).
#include "platform/Cp2110Bridge.h"

#include <algorithm>
#include <array>

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "platform/Clock.h"

namespace platform {
namespace {

constexpr std::uint8_t kReportUartEnable = 0x41;
constexpr std::uint8_t kReportPurge = 0x43;
constexpr std::uint8_t kReportUartConfig = 0x50;
constexpr std::size_t kReportSize = 64;
constexpr std::size_t kMaxDataPerReport = 63;
constexpr std::size_t kUartConfigSize = 9;
// The host keeps at most 64 reports per device; twice that bounds a purge on a busy line.
constexpr int kMaxDrainedReports = 128;

// hidapi takes the wait as an int; a negative one would block for ever.
constexpr std::uint32_t kMaxWaitMs = 0x7FFFFFFF;

constexpr std::uint8_t kPurgeTransmit = 1;
constexpr std::uint8_t kPurgeReceive = 2;

std::uint32_t Elapsed(std::uint32_t start) { return platform::TickCount() - start; }

}  // namespace

bool Cp2110Bridge::SendFeature(std::span<const std::uint8_t> report) {
  if (m_lost) return false;
  const int result = m_device->SendFeatureReport(report);
  if (result < 0) m_lost = true;
  return result == static_cast<int>(report.size());
}

// Backends differ in whether the count includes the id, so only the id and a minimum length
// are checked and fields are read at fixed offsets.
bool Cp2110Bridge::GetFeature(std::span<std::uint8_t> report) {
  if (m_lost) return false;
  const std::uint8_t id = report[0];
  const int result = m_device->GetFeatureReport(report);
  if (result < 0) return false;
  return report[0] == id && static_cast<std::size_t>(result) + 1 >= report.size();
}

bool Cp2110Bridge::SetUartEnable(bool enable) {
  const std::uint8_t value = enable ? 1 : 0;
  const std::array<std::uint8_t, 2> set{kReportUartEnable, value};
  if (!SendFeature(set)) return false;
  std::array<std::uint8_t, 2> readBack{kReportUartEnable, 0};
  return GetFeature(readBack) && readBack[1] == value;
}

bool Cp2110Bridge::SetUartConfig(const Cp2110UartConfig& config) {
  qv::ByteWriter report;
  report.U8(kReportUartConfig);
  report.U32BE(config.baudRate);
  report.U8(config.parity);
  report.U8(config.flowControl);
  report.U8(config.dataBits);
  report.U8(config.stopBits);
  return SendFeature(report.Data());
}

bool Cp2110Bridge::GetUartConfig(Cp2110UartConfig& config) {
  std::array<std::uint8_t, kUartConfigSize> report{kReportUartConfig};
  if (!GetFeature(report)) return false;
  qv::ByteReader reader(report);
  reader.Skip(1);
  Cp2110UartConfig read;
  const bool ok = reader.U32BE(read.baudRate) && reader.U8(read.parity) && reader.U8(read.flowControl) &&
                  reader.U8(read.dataBits) && reader.U8(read.stopBits);
  if (ok) config = read;
  return ok;
}

bool Cp2110Bridge::Purge(bool transmit, bool receive) {
  const std::uint8_t which = (transmit ? kPurgeTransmit : 0) | (receive ? kPurgeReceive : 0);
  if (which == 0) return !m_lost;
  const std::array<std::uint8_t, 2> report{kReportPurge, which};
  if (!SendFeature(report)) return false;
  if (receive) {
    DrainHostQueue();
    m_received.clear();
  }
  return !m_lost;
}

void Cp2110Bridge::DrainHostQueue() {
  for (int i = 0; i < kMaxDrainedReports; ++i) {
    std::array<std::uint8_t, kReportSize> report{};
    const int result = m_device->ReadTimeout(report, 0);
    if (result < 0) m_lost = true;
    if (result <= 0) return;
  }
}

void Cp2110Bridge::SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs) {
  m_readTimeoutMs = readMs;
  m_writeTimeoutMs = writeMs;
}

bool Cp2110Bridge::ReceiveReport(int milliseconds) {
  std::array<std::uint8_t, kReportSize> report{};
  const int result = m_device->ReadTimeout(report, milliseconds);
  if (result < 0) {
    m_lost = true;
    return false;
  }
  const std::size_t count = report[0];
  // Only data reports whose bytes all came in; anything else is not UART data.
  if (result > 0 && count >= 1 && count <= kMaxDataPerReport && count < static_cast<std::size_t>(result))
    m_received.insert(m_received.end(), report.begin() + 1, report.begin() + 1 + static_cast<std::ptrdiff_t>(count));
  return true;
}

std::size_t Cp2110Bridge::TakeReceived(std::span<std::uint8_t> buffer) {
  const std::size_t count = std::min(buffer.size(), m_received.size());
  std::copy_n(m_received.begin(), count, buffer.begin());
  m_received.erase(m_received.begin(), m_received.begin() + static_cast<std::ptrdiff_t>(count));
  return count;
}

HidUartStatus Cp2110Bridge::Read(std::span<std::uint8_t> buffer, std::uint32_t& count) {
  const std::uint32_t start = platform::TickCount();
  std::size_t taken = TakeReceived(buffer);
  // At least one look at the host's queue, even with a time-out of 0.
  bool looked = false;
  while (taken < buffer.size() && !m_lost) {
    const std::uint32_t elapsed = Elapsed(start);
    if (looked && elapsed >= m_readTimeoutMs) break;
    looked = true;
    const std::uint32_t remaining = m_readTimeoutMs - std::min(elapsed, m_readTimeoutMs);
    if (!ReceiveReport(static_cast<int>(std::min<std::uint32_t>(remaining, kMaxWaitMs)))) break;
    taken += TakeReceived(buffer.subspan(taken));
  }
  count = static_cast<std::uint32_t>(taken);
  if (taken == buffer.size()) return kHidUartSuccess;
  return m_lost ? kHidUartReadError : kHidUartReadTimedOut;
}

HidUartStatus Cp2110Bridge::Write(std::span<const std::uint8_t> data, std::uint32_t& count) {
  const std::uint32_t start = platform::TickCount();
  count = 0;
  while (count < data.size()) {
    if (m_lost) return kHidUartWriteError;
    if (count > 0 && Elapsed(start) >= m_writeTimeoutMs) return kHidUartWriteTimedOut;
    const std::size_t length = std::min(kMaxDataPerReport, data.size() - count);
    std::array<std::uint8_t, kReportSize> report{};
    report[0] = static_cast<std::uint8_t>(length);
    std::copy_n(data.begin() + count, length, report.begin() + 1);
    const int result = m_device->Write(std::span(report).first(length + 1));
    if (result < 0) m_lost = true;
    if (result != static_cast<int>(length + 1)) return kHidUartWriteError;
    count += static_cast<std::uint32_t>(length);
  }
  return kHidUartSuccess;
}

}  // namespace platform

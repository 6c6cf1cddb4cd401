// The fake library's calls: answers from the switches, data through the simulated line.
#include "tests/support/recorder/FakeHidUartLibrary.h"

#include <algorithm>

#include "base/Numbers.h"

namespace qvtest {
namespace {

using platform::HidUartStatus;
using platform::kHidUartSuccess;

// Every failure switch answers with this one status.
constexpr HidUartStatus kFailure = platform::kHidUartDeviceIoFailed;

std::string Num(long long value) { return qv::FormatInt(value); }

}  // namespace

std::vector<std::string> FakeHidUartLibrary::CallsOtherThan(const std::string& name) const {
  std::vector<std::string> calls;
  std::copy_if(m_calls.begin(), m_calls.end(), std::back_inserter(calls),
               [&name](const std::string& call) { return call.rfind(name, 0) != 0; });
  return calls;
}

HidUartStatus FakeHidUartLibrary::HidUart_GetNumDevices(std::uint32_t& numDevices, std::uint16_t vid,
                                                        std::uint16_t pid) {
  Log("GetNumDevices " + Num(vid) + " " + Num(pid));
  // The count is written before the switch is checked, so a failing call still reports the
  // devices; an unplugged line reports none.
  numDevices = m_line.Connected() ? bridgeCount : 0;
  return failGetNumDevices ? kFailure : kHidUartSuccess;
}

HidUartStatus FakeHidUartLibrary::HidUart_GetString(std::uint32_t deviceNum, std::uint16_t vid, std::uint16_t pid,
                                                    std::span<char> deviceString, int options) {
  Log("GetString " + Num(deviceNum) + " " + Num(vid) + " " + Num(pid) + " " +
      Num(static_cast<long long>(deviceString.size())) + " " + Num(options));
  // A failed call is still logged, since Log runs first; an empty buffer fails because it leaves
  // no room for the terminator.
  if (deviceNum >= bridgeCount || unreadableSerials.count(deviceNum) != 0 || deviceString.empty()) return kFailure;
  const std::string serial = "QV" + Num(deviceNum);
  // The serial is cut to fit together with its terminator, e.g. a three-byte buffer receives "QV"
  // and '\0'.
  const std::size_t length = std::min(serial.size(), deviceString.size() - 1);
  std::copy_n(serial.begin(), length, deviceString.begin());
  deviceString[length] = '\0';
  return kHidUartSuccess;
}

HidUartStatus FakeHidUartLibrary::HidUart_Open(platform::HidUartHandle& device, std::uint32_t deviceNum,
                                               std::uint16_t vid, std::uint16_t pid) {
  Log("Open " + Num(deviceNum) + " " + Num(vid) + " " + Num(pid));
  // Only one handle can be open at a time, so a second open fails until Close.
  if (failOpen || m_open || deviceNum >= bridgeCount || !m_line.Connected()) return kFailure;
  m_open = true;
  // Each open restores the default read timeout, so a timeout set before a Close does not carry
  // over.
  m_readTimeoutMs = kDefaultReadTimeoutMs;
  device = &m_bridge;
  return kHidUartSuccess;
}

HidUartStatus FakeHidUartLibrary::HidUart_Close(platform::HidUartHandle device) {
  Log("Close");
  // An invalid handle is reported before failClose is considered; failClose leaves the handle
  // open.
  if (!Valid(device)) return platform::kHidUartInvalidHandle;
  if (failClose) return kFailure;
  m_open = false;
  return kHidUartSuccess;
}

HidUartStatus FakeHidUartLibrary::HidUart_IsOpened(platform::HidUartHandle device, bool& opened) {
  // The open test is counted but never logged.
  ++m_openTests;
  // An unplugged line makes opened false while the status still reports success for a valid
  // handle.
  opened = Valid(device) && m_line.Connected();
  return Valid(device) ? kHidUartSuccess : platform::kHidUartInvalidHandle;
}

HidUartStatus FakeHidUartLibrary::HidUart_SetUartEnable(platform::HidUartHandle device, bool enable) {
  Log("SetUartEnable " + Num(enable ? 1 : 0));
  // The enable flag is only logged; it changes no state, so reads and writes work either way.
  return Valid(device) && !failUartEnable ? kHidUartSuccess : kFailure;
}

HidUartStatus FakeHidUartLibrary::HidUart_SetUartConfig(platform::HidUartHandle device, std::uint32_t baudRate,
                                                        std::uint8_t dataBits, std::uint8_t parity,
                                                        std::uint8_t stopBits, std::uint8_t flowControl) {
  Log("SetUartConfig " + Num(baudRate) + " " + Num(dataBits) + " " + Num(parity) + " " + Num(stopBits) + " " +
      Num(flowControl));
  // The values are stored without checks; a failing call keeps the previous ones.
  if (!Valid(device) || failSetUartConfig) return kFailure;
  m_baudRate = baudRate;
  m_dataBits = dataBits;
  m_parity = parity;
  m_stopBits = stopBits;
  m_flowControl = flowControl;
  return kHidUartSuccess;
}

HidUartStatus FakeHidUartLibrary::HidUart_GetUartConfig(platform::HidUartHandle device, std::uint32_t& baudRate,
                                                        std::uint8_t& dataBits, std::uint8_t& parity,
                                                        std::uint8_t& stopBits, std::uint8_t& flowControl) {
  Log("GetUartConfig");
  if (!Valid(device) || failGetUartConfig) return kFailure;
  baudRate = m_baudRate;
  dataBits = m_dataBits;
  parity = m_parity;
  // The skew is added in 8 bits, so it wraps around. Before any set, every value reads back as
  // zero.
  stopBits = static_cast<std::uint8_t>(m_stopBits + stopBitsSkew);
  flowControl = m_flowControl;
  return kHidUartSuccess;
}

HidUartStatus FakeHidUartLibrary::HidUart_SetTimeouts(platform::HidUartHandle device, std::uint32_t readTimeoutMs,
                                                      std::uint32_t writeTimeoutMs) {
  Log("SetTimeouts " + Num(readTimeoutMs) + " " + Num(writeTimeoutMs));
  if (!Valid(device) || failSetTimeouts) return kFailure;
  // Only the read timeout is kept; the write timeout is just logged.
  m_readTimeoutMs = readTimeoutMs;
  return kHidUartSuccess;
}

HidUartStatus FakeHidUartLibrary::HidUart_FlushBuffers(platform::HidUartHandle device, bool flushTransmit,
                                                       bool flushReceive) {
  Log("FlushBuffers " + Num(flushTransmit ? 1 : 0) + " " + Num(flushReceive ? 1 : 0));
  if (!Valid(device) || !m_line.Connected()) return kFailure;
  // The transmit flag is only logged; only the receive side is purged.
  if (flushReceive) m_line.HostPurgeReceive();
  return kHidUartSuccess;
}

HidUartStatus FakeHidUartLibrary::HidUart_Read(platform::HidUartHandle device, std::span<std::uint8_t> buffer,
                                               std::uint32_t& numBytesRead) {
  Log("Read " + Num(static_cast<long long>(buffer.size())));
  numBytesRead = 0;
  if (!Valid(device) || !m_line.Connected()) return platform::kHidUartReadError;
  // The deadline is set once for the whole buffer rather than per byte, at the timeout times 1000
  // units of the line's clock from now.
  const std::uint64_t deadline = m_line.Now() + std::uint64_t{m_readTimeoutMs} * 1000;
  while (numBytesRead < buffer.size()) {
    const std::uint64_t now = m_line.Now();
    // The remainder is rounded up to whole milliseconds, e.g. 1500 units left gives 2, so no wait
    // ends before the deadline.
    const auto remainingMs = static_cast<std::uint32_t>(deadline > now ? (deadline - now + 999) / 1000 : 0);
    const std::optional<std::uint8_t> byte = m_line.HostRead(remainingMs);
    if (!byte) break;
    buffer[numBytesRead++] = *byte;
  }
  // A short read reports a timeout but leaves the bytes it got in the buffer and their count in
  // numBytesRead; an empty buffer succeeds at once.
  return numBytesRead == buffer.size() ? kHidUartSuccess : platform::kHidUartReadTimedOut;
}

HidUartStatus FakeHidUartLibrary::HidUart_Write(platform::HidUartHandle device, std::span<const std::uint8_t> buffer,
                                                std::uint32_t& numBytesWritten) {
  Log("Write " + Num(static_cast<long long>(buffer.size())));
  numBytesWritten = 0;
  // The write is all or nothing: numBytesWritten stays 0 unless the line accepts the whole buffer.
  if (!Valid(device) || !m_line.HostWrite(buffer)) return platform::kHidUartWriteError;
  numBytesWritten = static_cast<std::uint32_t>(buffer.size());
  return kHidUartSuccess;
}

}  // namespace qvtest

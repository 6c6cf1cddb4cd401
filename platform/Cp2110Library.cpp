// The HID-to-UART library's calls mapped onto CP2110 bridges found on a HID bus.
#include "platform/Cp2110Library.h"

#include <algorithm>

namespace platform {
namespace {

// The ranges the chip accepts for each UART setting, in the library's codes.
constexpr std::uint32_t kMinBaudRate = 300;
// All bounds are inclusive and apply to the library's codes as passed in, not to bit counts.
constexpr std::uint32_t kMaxBaudRate = 1000000;
constexpr std::uint8_t kMaxDataBitsCode = 3;
constexpr std::uint8_t kMaxParityCode = 4;
constexpr std::uint8_t kMaxStopBitsCode = 1;
constexpr std::uint8_t kMaxFlowControlCode = 1;

// Example: a baud rate of 299 is rejected and 300 accepted; a single setting out of range rejects
// the whole configuration before any report is sent.
bool ValidUartConfig(const Cp2110UartConfig& config) {
  return config.baudRate >= kMinBaudRate && config.baudRate <= kMaxBaudRate && config.dataBits <= kMaxDataBitsCode &&
         config.parity <= kMaxParityCode && config.stopBits <= kMaxStopBitsCode &&
         config.flowControl <= kMaxFlowControlCode;
}

// Every bridge failure, whatever its cause, is reported as the same device I/O status.
HidUartStatus StatusOf(bool ok) { return ok ? kHidUartSuccess : kHidUartDeviceIoFailed; }

}  // namespace

Cp2110Library::Cp2110Library(HidBus& bus) : m_bus(bus) {}
Cp2110Library::~Cp2110Library() = default;

// Handles are compared as pointers only and never dereferenced, so a closed or foreign handle
// yields null instead of touching freed memory.
Cp2110Bridge* Cp2110Library::Find(HidUartHandle device) {
  for (const auto& bridge : m_bridges)
    if (bridge.get() == device) return bridge.get();
  return nullptr;
}

// The bus is enumerated afresh on each call, so `deviceNum` indexes the device list as it stands
// now and can name a different device after a plug or unplug.
bool Cp2110Library::Locate(std::uint32_t deviceNum, std::uint16_t vid, std::uint16_t pid, HidDeviceInfo& info) {
  std::vector<HidDeviceInfo> devices = m_bus.Enumerate(vid, pid);
  if (deviceNum >= devices.size()) return false;
  info = std::move(devices[deviceNum]);
  return true;
}

HidUartStatus Cp2110Library::HidUart_GetNumDevices(std::uint32_t& numDevices, std::uint16_t vid, std::uint16_t pid) {
  // Counting never fails; no matching device gives 0 with success.
  numDevices = static_cast<std::uint32_t>(m_bus.Enumerate(vid, pid).size());
  return kHidUartSuccess;
}

HidUartStatus Cp2110Library::HidUart_GetString(std::uint32_t deviceNum, std::uint16_t vid, std::uint16_t pid,
                                               std::span<char> deviceString, int options) {
  // Only the serial-number string is served; an empty buffer is refused because it has no room for
  // the terminator.
  if (options != kHidUartSerialString || deviceString.empty()) return kHidUartInvalidParameter;
  HidDeviceInfo info;
  if (!Locate(deviceNum, vid, pid, info)) return kHidUartDeviceNotFound;
  // A device that reports no serial number counts as an I/O failure, not as an empty string.
  if (!info.serialNumber) return kHidUartDeviceIoFailed;
  // The copy is truncated to leave room for the terminator: a 10-character serial in an
  // 8-character buffer yields 7 characters and '\0'.
  const std::size_t length = std::min(info.serialNumber->size(), deviceString.size() - 1);
  std::copy_n(info.serialNumber->begin(), length, deviceString.begin());
  deviceString[length] = '\0';
  return kHidUartSuccess;
}

HidUartStatus Cp2110Library::HidUart_Open(HidUartHandle& device, std::uint32_t deviceNum, std::uint16_t vid,
                                          std::uint16_t pid) {
  HidDeviceInfo info;
  if (!Locate(deviceNum, vid, pid, info)) return kHidUartDeviceNotFound;
  std::unique_ptr<HidDevice> opened = m_bus.Open(info.path);
  if (!opened) return kHidUartDeviceIoFailed;
  // The library owns each bridge; the handle is its raw pointer and stays valid until
  // HidUart_Close or the library's destruction.
  m_bridges.push_back(std::make_unique<Cp2110Bridge>(std::move(opened)));
  device = m_bridges.back().get();
  return kHidUartSuccess;
}

HidUartStatus Cp2110Library::HidUart_Close(HidUartHandle device) {
  const auto it =
      std::find_if(m_bridges.begin(), m_bridges.end(), [device](const auto& bridge) { return bridge.get() == device; });
  if (it == m_bridges.end()) return kHidUartInvalidHandle;
  // Erasing destroys the bridge and closes its device, so a second Close with the same handle gets
  // kHidUartInvalidHandle.
  m_bridges.erase(it);
  return kHidUartSuccess;
}

HidUartStatus Cp2110Library::HidUart_IsOpened(HidUartHandle device, bool& opened) {
  const Cp2110Bridge* bridge = Find(device);
  // A known handle whose bridge lost its device reports success with `opened` false; only an
  // unknown handle is an error.
  opened = bridge != nullptr && bridge->Connected();
  return bridge != nullptr ? kHidUartSuccess : kHidUartInvalidHandle;
}

HidUartStatus Cp2110Library::HidUart_SetUartEnable(HidUartHandle device, bool enable) {
  Cp2110Bridge* bridge = Find(device);
  if (bridge == nullptr) return kHidUartInvalidHandle;
  return StatusOf(bridge->SetUartEnable(enable));
}

HidUartStatus Cp2110Library::HidUart_SetUartConfig(HidUartHandle device, std::uint32_t baudRate, std::uint8_t dataBits,
                                                   std::uint8_t parity, std::uint8_t stopBits,
                                                   std::uint8_t flowControl) {
  Cp2110Bridge* bridge = Find(device);
  if (bridge == nullptr) return kHidUartInvalidHandle;
  // The braces follow Cp2110UartConfig's member order (baud, parity, flow control, data bits, stop
  // bits), not the order of this method's parameters.
  const Cp2110UartConfig config{baudRate, parity, flowControl, dataBits, stopBits};
  if (!ValidUartConfig(config)) return kHidUartInvalidParameter;
  return StatusOf(bridge->SetUartConfig(config));
}

HidUartStatus Cp2110Library::HidUart_GetUartConfig(HidUartHandle device, std::uint32_t& baudRate,
                                                   std::uint8_t& dataBits, std::uint8_t& parity, std::uint8_t& stopBits,
                                                   std::uint8_t& flowControl) {
  Cp2110Bridge* bridge = Find(device);
  if (bridge == nullptr) return kHidUartInvalidHandle;
  Cp2110UartConfig config;
  // On failure none of the output parameters is written.
  if (!bridge->GetUartConfig(config)) return kHidUartDeviceIoFailed;
  baudRate = config.baudRate;
  dataBits = config.dataBits;
  parity = config.parity;
  stopBits = config.stopBits;
  flowControl = config.flowControl;
  return kHidUartSuccess;
}

HidUartStatus Cp2110Library::HidUart_SetTimeouts(HidUartHandle device, std::uint32_t readTimeoutMs,
                                                 std::uint32_t writeTimeoutMs) {
  Cp2110Bridge* bridge = Find(device);
  if (bridge == nullptr) return kHidUartInvalidHandle;
  // Any pair of values is accepted; the read time-out is capped only when Read waits on the
  // device.
  bridge->SetTimeouts(readTimeoutMs, writeTimeoutMs);
  return kHidUartSuccess;
}

HidUartStatus Cp2110Library::HidUart_FlushBuffers(HidUartHandle device, bool flushTransmit, bool flushReceive) {
  Cp2110Bridge* bridge = Find(device);
  if (bridge == nullptr) return kHidUartInvalidHandle;
  // With both flags false nothing is sent and the result reflects only whether the bridge is still
  // connected.
  return StatusOf(bridge->Purge(flushTransmit, flushReceive));
}

HidUartStatus Cp2110Library::HidUart_Read(HidUartHandle device, std::span<std::uint8_t> buffer,
                                          std::uint32_t& numBytesRead) {
  // The count is zeroed before the handle check so an invalid handle also reports 0 bytes.
  numBytesRead = 0;
  Cp2110Bridge* bridge = Find(device);
  if (bridge == nullptr) return kHidUartInvalidHandle;
  // A timed-out read still returns the bytes it gathered in `numBytesRead`.
  return bridge->Read(buffer, numBytesRead);
}

HidUartStatus Cp2110Library::HidUart_Write(HidUartHandle device, std::span<const std::uint8_t> buffer,
                                           std::uint32_t& numBytesWritten) {
  numBytesWritten = 0;
  Cp2110Bridge* bridge = Find(device);
  if (bridge == nullptr) return kHidUartInvalidHandle;
  return bridge->Write(buffer, numBytesWritten);
}

}  // namespace platform

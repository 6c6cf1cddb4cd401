// The transport over the HID-to-UART library; every status but 0 is a failure.
#include "recorder/HIDDevice.h"

#include <algorithm>
#include <array>
#include <climits>

#include "platform/Clock.h"

namespace {

constexpr std::uint32_t kBaudRate = 230400;
constexpr std::uint8_t kDataBits8 = 3;
constexpr std::uint8_t kParityNone = 0;
constexpr std::uint8_t kStopBits1 = 0;
constexpr std::uint8_t kFlowControlNone = 0;
constexpr std::uint32_t kReadTimeoutMs = 10;
constexpr std::uint32_t kWriteTimeoutMs = 1000;
constexpr std::size_t kSerialStringSize = 260;
// The recorder sends its longest answer without a pause: a line this long quiet has nothing
// more of it on the way. A line that never falls quiet is left after the limit.
constexpr std::uint32_t kQuietLineMs = 100;
constexpr std::uint32_t kDiscardLimitMs = 3000;

}  // namespace

CHIDDevice::~CHIDDevice() {
  // A bridge that vanished still holds its handle in the library.
  if (m_handle != nullptr) Close();
}

bool CHIDDevice::IsOpen() {
  if (m_handle == nullptr) return false;
  bool opened = false;
  return m_library.HidUart_IsOpened(m_handle, opened) == platform::kHidUartSuccess && opened;
}

int CHIDDevice::FindDevice(std::uint16_t productId) {
  std::uint32_t count = 0;
  if (m_library.HidUart_GetNumDevices(count, kVendorId, productId) != platform::kHidUartSuccess) return -1;
  const std::uint32_t usable = std::min<std::uint32_t>(count, INT_MAX);
  for (std::uint32_t index = 0; index < usable; ++index) {
    std::array<char, kSerialStringSize> serial{};
    if (m_library.HidUart_GetString(index, kVendorId, productId, serial, platform::kHidUartSerialString) ==
        platform::kHidUartSuccess)
      return static_cast<int>(index);
  }
  return -1;
}

bool CHIDDevice::Open(int deviceIndex, std::uint16_t productId) {
  // A handle that cannot be let go of is kept rather than lost.
  if (m_handle != nullptr && !Close()) return false;
  if (deviceIndex < 0) return false;
  platform::HidUartHandle handle = nullptr;
  if (m_library.HidUart_Open(handle, static_cast<std::uint32_t>(deviceIndex), kVendorId, productId) !=
          platform::kHidUartSuccess ||
      handle == nullptr)
    return false;
  m_handle = handle;
  if (m_library.HidUart_SetUartEnable(m_handle, true) == platform::kHidUartSuccess) return true;
  Close();
  return false;
}

bool CHIDDevice::Close() {
  if (!CloseToReopen()) return false;
  m_discardBeforeWrite = true;
  return true;
}

bool CHIDDevice::CloseToReopen() {
  if (m_handle == nullptr) return false;
  if (m_library.HidUart_Close(m_handle) != platform::kHidUartSuccess) return false;
  m_handle = nullptr;
  return true;
}

bool CHIDDevice::ConfigureUart() {
  if (!IsOpen()) return false;
  if (m_library.HidUart_SetUartConfig(m_handle, kBaudRate, kDataBits8, kParityNone, kStopBits1, kFlowControlNone) !=
      platform::kHidUartSuccess)
    return false;
  std::uint32_t baudRate = 0;
  std::uint8_t dataBits = 0, parity = 0, stopBits = 0, flowControl = 0;
  if (m_library.HidUart_GetUartConfig(m_handle, baudRate, dataBits, parity, stopBits, flowControl) !=
      platform::kHidUartSuccess)
    return false;
  return baudRate == kBaudRate && dataBits == kDataBits8 && parity == kParityNone && stopBits == kStopBits1 &&
         flowControl == kFlowControlNone;
}

bool CHIDDevice::SetTimeouts() {
  if (!IsOpen()) return false;
  return m_library.HidUart_SetTimeouts(m_handle, kReadTimeoutMs, kWriteTimeoutMs) == platform::kHidUartSuccess;
}

bool CHIDDevice::FlushBuffers() {
  if (!IsOpen()) return false;
  return m_library.HidUart_FlushBuffers(m_handle, true, true) == platform::kHidUartSuccess;
}

int CHIDDevice::ReadByte(std::uint8_t& byte) {
  if (!IsOpen()) return 0;
  std::uint32_t count = 0;
  m_library.HidUart_Read(m_handle, std::span(&byte, 1), count);
  return count == 1 ? 1 : 0;
}

int CHIDDevice::Read(std::span<std::uint8_t> buffer, std::uint32_t timeoutMs) {
  if (!IsOpen()) return 0;
  const std::uint32_t start = platform::TickCount();
  std::size_t count = 0;
  // A bridge that goes away ends the read at once: nothing more can arrive through it.
  while (count < buffer.size() && platform::TickCount() - start < timeoutMs && IsOpen()) {
    std::uint32_t got = 0;
    m_library.HidUart_Read(m_handle, buffer.subspan(count, 1), got);
    if (got == 1) ++count;
  }
  return static_cast<int>(count);
}

// The bridge's buffers keep what arrived while it was closed.
void CHIDDevice::DiscardArriving() {
  m_discardBeforeWrite = false;
  FlushBuffers();
  const std::uint32_t start = platform::TickCount();
  std::uint32_t lastByte = start;
  while (IsOpen()) {
    const std::uint32_t now = platform::TickCount();
    if (now - lastByte >= kQuietLineMs || now - start >= kDiscardLimitMs) return;
    std::uint8_t byte = 0;
    if (ReadByte(byte) == 1) lastByte = platform::TickCount();
  }
}

int CHIDDevice::Write(std::span<const std::uint8_t> data) {
  if (!IsOpen()) return 0;
  if (m_discardBeforeWrite) DiscardArriving();
  std::uint32_t count = 0;
  m_library.HidUart_Write(m_handle, data, count);
  return static_cast<int>(std::min<std::size_t>(count, data.size()));
}

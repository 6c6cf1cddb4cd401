// The HID-to-UART library as the recorder transport uses it: twelve calls, each returning a
// status in which 0 means success. Cp2110Library implements it over HID; tests plug in fakes.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Opaque handle of an open bridge; each library keeps the objects it hands out.
class HidUartDevice {
 protected:
  ~HidUartDevice() = default;
};
using HidUartHandle = HidUartDevice*;

using HidUartStatus = int;
inline constexpr HidUartStatus kHidUartSuccess = 0;
inline constexpr HidUartStatus kHidUartDeviceNotFound = 0x01;
inline constexpr HidUartStatus kHidUartInvalidHandle = 0x02;
inline constexpr HidUartStatus kHidUartInvalidParameter = 0x04;
inline constexpr HidUartStatus kHidUartReadError = 0x10;
inline constexpr HidUartStatus kHidUartWriteError = 0x11;
inline constexpr HidUartStatus kHidUartReadTimedOut = 0x12;
inline constexpr HidUartStatus kHidUartWriteTimedOut = 0x13;
inline constexpr HidUartStatus kHidUartDeviceIoFailed = 0x14;

// The string option that asks for a device's serial number.
inline constexpr int kHidUartSerialString = 4;

class HidUartLibrary {
 public:
  virtual ~HidUartLibrary() = default;

  virtual HidUartStatus HidUart_GetNumDevices(std::uint32_t& numDevices, std::uint16_t vid, std::uint16_t pid) = 0;
  // Writes a zero-terminated string into `deviceString`, cut to fit.
  virtual HidUartStatus HidUart_GetString(std::uint32_t deviceNum, std::uint16_t vid, std::uint16_t pid,
                                          std::span<char> deviceString, int options) = 0;
  virtual HidUartStatus HidUart_Open(HidUartHandle& device, std::uint32_t deviceNum, std::uint16_t vid,
                                     std::uint16_t pid) = 0;
  virtual HidUartStatus HidUart_Close(HidUartHandle device) = 0;
  virtual HidUartStatus HidUart_IsOpened(HidUartHandle device, bool& opened) = 0;
  virtual HidUartStatus HidUart_SetUartEnable(HidUartHandle device, bool enable) = 0;
  virtual HidUartStatus HidUart_SetUartConfig(HidUartHandle device, std::uint32_t baudRate, std::uint8_t dataBits,
                                              std::uint8_t parity, std::uint8_t stopBits, std::uint8_t flowControl) = 0;
  virtual HidUartStatus HidUart_GetUartConfig(HidUartHandle device, std::uint32_t& baudRate, std::uint8_t& dataBits,
                                              std::uint8_t& parity, std::uint8_t& stopBits,
                                              std::uint8_t& flowControl) = 0;
  virtual HidUartStatus HidUart_SetTimeouts(HidUartHandle device, std::uint32_t readTimeoutMs,
                                            std::uint32_t writeTimeoutMs) = 0;
  virtual HidUartStatus HidUart_FlushBuffers(HidUartHandle device, bool flushTransmit, bool flushReceive) = 0;
  // Waits at most the read time-out; `numBytesRead` tells how many arrived.
  virtual HidUartStatus HidUart_Read(HidUartHandle device, std::span<std::uint8_t> buffer,
                                     std::uint32_t& numBytesRead) = 0;
  virtual HidUartStatus HidUart_Write(HidUartHandle device, std::span<const std::uint8_t> buffer,
                                      std::uint32_t& numBytesWritten) = 0;
};

}  // namespace platform

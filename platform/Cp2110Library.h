// The HID-to-UART library for the CP2110 bridge, spoken in its HID reports over a HidBus:
// feature reports for the UART's settings, interrupt reports of up to 63 data bytes.
#pragma once

#include <memory>
#include <vector>

#include "platform/Cp2110Bridge.h"
#include "platform/HidDevice.h"
#include "platform/HidUartLibrary.h"

namespace platform {

class Cp2110Library final : public HidUartLibrary {
 public:
  // `bus` must outlive the library.
  explicit Cp2110Library(HidBus& bus);
  ~Cp2110Library() override;
  Cp2110Library(const Cp2110Library&) = delete;
  Cp2110Library& operator=(const Cp2110Library&) = delete;

  HidUartStatus HidUart_GetNumDevices(std::uint32_t& numDevices, std::uint16_t vid, std::uint16_t pid) override;
  HidUartStatus HidUart_GetString(std::uint32_t deviceNum, std::uint16_t vid, std::uint16_t pid,
                                  std::span<char> deviceString, int options) override;
  HidUartStatus HidUart_Open(HidUartHandle& device, std::uint32_t deviceNum, std::uint16_t vid,
                             std::uint16_t pid) override;
  HidUartStatus HidUart_Close(HidUartHandle device) override;
  HidUartStatus HidUart_IsOpened(HidUartHandle device, bool& opened) override;
  HidUartStatus HidUart_SetUartEnable(HidUartHandle device, bool enable) override;
  HidUartStatus HidUart_SetUartConfig(HidUartHandle device, std::uint32_t baudRate, std::uint8_t dataBits,
                                      std::uint8_t parity, std::uint8_t stopBits, std::uint8_t flowControl) override;
  HidUartStatus HidUart_GetUartConfig(HidUartHandle device, std::uint32_t& baudRate, std::uint8_t& dataBits,
                                      std::uint8_t& parity, std::uint8_t& stopBits, std::uint8_t& flowControl) override;
  HidUartStatus HidUart_SetTimeouts(HidUartHandle device, std::uint32_t readTimeoutMs,
                                    std::uint32_t writeTimeoutMs) override;
  HidUartStatus HidUart_FlushBuffers(HidUartHandle device, bool flushTransmit, bool flushReceive) override;
  HidUartStatus HidUart_Read(HidUartHandle device, std::span<std::uint8_t> buffer,
                             std::uint32_t& numBytesRead) override;
  HidUartStatus HidUart_Write(HidUartHandle device, std::span<const std::uint8_t> buffer,
                              std::uint32_t& numBytesWritten) override;

 private:
  // The bridge behind a handle this library handed out and has not closed; null otherwise.
  Cp2110Bridge* Find(HidUartHandle device);
  // The device at `deviceNum` among those with `vid` and `pid`; false when there is none.
  bool Locate(std::uint32_t deviceNum, std::uint16_t vid, std::uint16_t pid, HidDeviceInfo& info);

  HidBus& m_bus;
  std::vector<std::unique_ptr<Cp2110Bridge>> m_bridges;
};

}  // namespace platform

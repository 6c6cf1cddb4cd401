// One open CP2110 bridge in terms of its HID reports: the UART's feature reports, data out in
// reports of up to 63 bytes, data in buffered from whole reports so that nothing is dropped.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>

#include "platform/HidDevice.h"
#include "platform/HidUartLibrary.h"

namespace platform {

struct Cp2110UartConfig {
  std::uint32_t baudRate = 0;
  std::uint8_t parity = 0;
  std::uint8_t flowControl = 0;
  std::uint8_t dataBits = 0;
  std::uint8_t stopBits = 0;
};

class Cp2110Bridge final : public HidUartDevice {
 public:
  explicit Cp2110Bridge(std::unique_ptr<HidDevice> device) : m_device(std::move(device)) {}

  // False once the device failed a transfer: a disconnected bridge stays closed.
  bool Connected() const { return !m_lost; }

  bool SetUartEnable(bool enable);
  bool SetUartConfig(const Cp2110UartConfig& config);
  bool GetUartConfig(Cp2110UartConfig& config);
  bool Purge(bool transmit, bool receive);
  void SetTimeouts(std::uint32_t readMs, std::uint32_t writeMs);

  // Bytes taken within the read time-out / written within the write time-out.
  HidUartStatus Read(std::span<std::uint8_t> buffer, std::uint32_t& count);
  HidUartStatus Write(std::span<const std::uint8_t> data, std::uint32_t& count);

 private:
  bool SendFeature(std::span<const std::uint8_t> report);
  bool GetFeature(std::span<std::uint8_t> report);
  // Waits up to `milliseconds` for one input report and keeps its data bytes; false when lost.
  bool ReceiveReport(int milliseconds);
  void DrainHostQueue();
  std::size_t TakeReceived(std::span<std::uint8_t> buffer);

  std::unique_ptr<HidDevice> m_device;
  std::deque<std::uint8_t> m_received;
  std::uint32_t m_readTimeoutMs = 1000;
  std::uint32_t m_writeTimeoutMs = 1000;
  bool m_lost = false;
};

}  // namespace platform

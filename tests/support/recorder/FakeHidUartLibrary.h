// A HID-to-UART library for protocol tests: bridges whose data go over a SimulatedLine, with
// switches for each way a call can fail and a log of every call but the open test.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/HidUartLibrary.h"
#include "tests/support/recorder/SimulatedLine.h"

namespace qvtest {

class FakeHidUartLibrary final : public platform::HidUartLibrary {
 public:
  explicit FakeHidUartLibrary(SimulatedLine& line) : m_line(line) {}

  // How the attached bridges behave; all succeed by default.
  std::uint32_t bridgeCount = 1;
  std::set<std::uint32_t> unreadableSerials;
  bool failGetNumDevices = false;
  bool failOpen = false;
  bool failUartEnable = false;
  bool failClose = false;
  bool failSetUartConfig = false;
  bool failGetUartConfig = false;
  bool failSetTimeouts = false;
  // Added to the stop-bits code on read-back: a bridge that did not take the configuration.
  std::uint8_t stopBitsSkew = 0;

  // "Name arg arg" per call, in order; the open test is only counted.
  const std::vector<std::string>& Calls() const { return m_calls; }
  std::vector<std::string> CallsOtherThan(const std::string& name) const;
  int OpenTests() const { return m_openTests; }
  bool HandleOpen() const { return m_open; }
  std::uint32_t ReadTimeoutMs() const { return m_readTimeoutMs; }
  void ClearCalls() { m_calls.clear(); }

  platform::HidUartStatus HidUart_GetNumDevices(std::uint32_t& numDevices, std::uint16_t vid,
                                                std::uint16_t pid) override;
  platform::HidUartStatus HidUart_GetString(std::uint32_t deviceNum, std::uint16_t vid, std::uint16_t pid,
                                            std::span<char> deviceString, int options) override;
  platform::HidUartStatus HidUart_Open(platform::HidUartHandle& device, std::uint32_t deviceNum, std::uint16_t vid,
                                       std::uint16_t pid) override;
  platform::HidUartStatus HidUart_Close(platform::HidUartHandle device) override;
  platform::HidUartStatus HidUart_IsOpened(platform::HidUartHandle device, bool& opened) override;
  platform::HidUartStatus HidUart_SetUartEnable(platform::HidUartHandle device, bool enable) override;
  platform::HidUartStatus HidUart_SetUartConfig(platform::HidUartHandle device, std::uint32_t baudRate,
                                                std::uint8_t dataBits, std::uint8_t parity, std::uint8_t stopBits,
                                                std::uint8_t flowControl) override;
  platform::HidUartStatus HidUart_GetUartConfig(platform::HidUartHandle device, std::uint32_t& baudRate,
                                                std::uint8_t& dataBits, std::uint8_t& parity, std::uint8_t& stopBits,
                                                std::uint8_t& flowControl) override;
  platform::HidUartStatus HidUart_SetTimeouts(platform::HidUartHandle device, std::uint32_t readTimeoutMs,
                                              std::uint32_t writeTimeoutMs) override;
  platform::HidUartStatus HidUart_FlushBuffers(platform::HidUartHandle device, bool flushTransmit,
                                               bool flushReceive) override;
  platform::HidUartStatus HidUart_Read(platform::HidUartHandle device, std::span<std::uint8_t> buffer,
                                       std::uint32_t& numBytesRead) override;
  platform::HidUartStatus HidUart_Write(platform::HidUartHandle device, std::span<const std::uint8_t> buffer,
                                        std::uint32_t& numBytesWritten) override;

 private:
  struct Bridge final : platform::HidUartDevice {};
  void Log(std::string call) { m_calls.push_back(std::move(call)); }
  bool Valid(platform::HidUartHandle device) const { return m_open && device == &m_bridge; }

  SimulatedLine& m_line;
  Bridge m_bridge;
  bool m_open = false;
  std::uint32_t m_baudRate = 0;
  std::uint8_t m_dataBits = 0, m_parity = 0, m_stopBits = 0, m_flowControl = 0;
  // The library's read time-out until the caller sets its own.
  static constexpr std::uint32_t kDefaultReadTimeoutMs = 1000;
  std::uint32_t m_readTimeoutMs = kDefaultReadTimeoutMs;
  std::vector<std::string> m_calls;
  int m_openTests = 0;
};

}  // namespace qvtest

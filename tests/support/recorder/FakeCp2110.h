// A CP2110 bridge at the level of its HID reports, for testing Cp2110Library: it answers
// feature reports as the chip does (an unknown get stalls), passes data reports to and from
// the simulated line and keeps every report the host sent.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/HidDevice.h"
#include "tests/support/recorder/SimulatedLine.h"

namespace qvtest {

class FakeCp2110Chip {
 public:
  explicit FakeCp2110Chip(SimulatedLine& line) : m_line(line) {}

  // Every get stalls (hidapi's -1), as on a chip that does not know the report.
  bool stallGets = false;
  // Bytes 1-8 of report 0x50 as read back, in place of what was set.
  std::optional<std::array<std::uint8_t, 8>> configReadBack;
  // Data bytes packed into successive input reports (cycled); empty means up to 63.
  std::vector<std::size_t> inputReportSizes;

  const std::vector<std::vector<std::uint8_t>>& FeatureSets() const { return m_featureSets; }
  const std::vector<std::uint8_t>& FeatureGets() const { return m_featureGets; }
  const std::vector<std::vector<std::uint8_t>>& OutputReports() const { return m_outputReports; }
  // Ids of every report the host sent, feature and data alike.
  std::vector<std::uint8_t> SentReportIds() const;
  bool UartEnabled() const { return m_uartEnabled; }
  SimulatedLine& Line() { return m_line; }

  int SendFeature(std::span<const std::uint8_t> report);
  int GetFeature(std::span<std::uint8_t> report);
  int WriteOutput(std::span<const std::uint8_t> report);
  int ReadInput(std::span<std::uint8_t> report, int milliseconds);

 private:
  SimulatedLine& m_line;
  bool m_uartEnabled = false;
  // 115200 baud, no parity, no flow control, 8 data bits, 1 stop bit after power-on.
  std::array<std::uint8_t, 8> m_config{0x00, 0x01, 0xC2, 0x00, 0, 0, 3, 0};
  std::size_t m_inputReports = 0;
  std::vector<std::vector<std::uint8_t>> m_featureSets;
  std::vector<std::uint8_t> m_featureGets;
  std::vector<std::vector<std::uint8_t>> m_outputReports;
};

// Lists the attached chips (while their line is plugged in) and opens them by path.
class FakeHidBus final : public platform::HidBus {
 public:
  void Attach(FakeCp2110Chip& chip, std::optional<std::string> serialNumber);
  int OpenCount() const { return m_openCount; }

  std::vector<platform::HidDeviceInfo> Enumerate(std::uint16_t vid, std::uint16_t pid) override;
  std::unique_ptr<platform::HidDevice> Open(const std::string& path) override;

 private:
  struct Attached {
    FakeCp2110Chip* chip;
    std::optional<std::string> serialNumber;
    std::string path;
  };
  std::vector<Attached> m_attached;
  int m_openCount = 0;
};

}  // namespace qvtest

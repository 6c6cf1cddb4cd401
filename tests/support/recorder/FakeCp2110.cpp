// The fake chip's answers to feature, output and input reports.
#include "tests/support/recorder/FakeCp2110.h"

#include <algorithm>

#include "base/Numbers.h"

namespace qvtest {
namespace {

// Enumerate lists devices only for exactly this vendor and product pair.
constexpr std::uint16_t kVendorId = 0x10C4;
constexpr std::uint16_t kProductId = 0x8761;
// An input report is one count byte followed by up to kMaxData data bytes.
constexpr int kReportSize = 64;
constexpr std::size_t kMaxData = 63;

// One opened device: the chip's reports through the HidDevice interface.
class FakeCp2110Device final : public platform::HidDevice {
 public:
  // Holds the chip by reference, so the chip must outlive every opened device, and several devices
  // opened on one chip share its state and logs.
  explicit FakeCp2110Device(FakeCp2110Chip& chip) : m_chip(chip) {}
  int Write(std::span<const std::uint8_t> report) override { return m_chip.WriteOutput(report); }
  int ReadTimeout(std::span<std::uint8_t> report, int milliseconds) override {
    return m_chip.ReadInput(report, milliseconds);
  }
  int SendFeatureReport(std::span<const std::uint8_t> report) override { return m_chip.SendFeature(report); }
  int GetFeatureReport(std::span<std::uint8_t> report) override { return m_chip.GetFeature(report); }

 private:
  FakeCp2110Chip& m_chip;
};

}  // namespace

// The ids are grouped rather than in the order sent: all gets first, then all feature sets, then
// all output reports; an empty report counts as id 0.
std::vector<std::uint8_t> FakeCp2110Chip::SentReportIds() const {
  std::vector<std::uint8_t> ids(m_featureGets);
  for (const auto& report : m_featureSets) ids.push_back(report.empty() ? 0 : report[0]);
  for (const auto& report : m_outputReports) ids.push_back(report.empty() ? 0 : report[0]);
  return ids;
}

int FakeCp2110Chip::SendFeature(std::span<const std::uint8_t> report) {
  // While the line is unplugged nothing is recorded; once connected every report is kept,
  // including ones rejected below.
  if (!m_line.Connected()) return -1;
  m_featureSets.emplace_back(report.begin(), report.end());
  if (report.size() == 2 && report[0] == 0x41 && report[1] <= 1) {
    m_uartEnabled = report[1] == 1;
  } else if (report.size() == 2 && report[0] == 0x43 && report[1] >= 1 && report[1] <= 3) {
    // Codes 2 and 3 purge what the host has not yet read; code 1 is accepted with no effect here.
    if ((report[1] & 2) != 0) m_line.HostPurgeReceive();
  } else if (report.size() == 9 && report[0] == 0x50) {
    // Only the full nine-byte report is taken, and its bytes 1 to 8 replace the whole
    // configuration.
    std::copy(report.begin() + 1, report.end(), m_config.begin());
  } else {
    return -1;
  }
  return static_cast<int>(report.size());
}

int FakeCp2110Chip::GetFeature(std::span<std::uint8_t> report) {
  if (!m_line.Connected() || report.empty()) return -1;
  // The id is logged before the stall check, so stalled gets still appear in FeatureGets.
  m_featureGets.push_back(report[0]);
  if (stallGets) return -1;
  std::vector<std::uint8_t> answer;
  if (report[0] == 0x41) {
    answer = {0x41, static_cast<std::uint8_t>(m_uartEnabled ? 1 : 0)};
  } else if (report[0] == 0x50) {
    const auto& config = configReadBack ? *configReadBack : m_config;
    answer = {0x50};
    answer.insert(answer.end(), config.begin(), config.end());
  } else if (report[0] == 0x46) {
    answer = {0x46, 0x0A, 0x01};
  } else {
    return -1;
  }
  // A short buffer truncates the answer, e.g. the nine-byte 0x50 answer into a four-byte buffer
  // returns 4.
  const std::size_t count = std::min(answer.size(), report.size());
  std::copy_n(answer.begin(), count, report.begin());
  return static_cast<int>(count);
}

int FakeCp2110Chip::WriteOutput(std::span<const std::uint8_t> report) {
  if (!m_line.Connected()) return -1;
  m_outputReports.emplace_back(report.begin(), report.end());
  // Byte 0 must give a data length from 1 to 63 and that many bytes must follow it; trailing bytes
  // are allowed and ignored, e.g. {3, a, b, c, 0} sends a, b, c and returns 5, even when the UART
  // is disabled.
  if (report.empty() || report[0] < 1 || report[0] > kMaxData || report.size() < std::size_t{report[0]} + 1) return -1;
  // A disabled UART sends nothing.
  if (m_uartEnabled) m_line.HostWrite(report.subspan(1, report[0]));
  return static_cast<int>(report.size());
}

int FakeCp2110Chip::ReadInput(std::span<std::uint8_t> report, int milliseconds) {
  if (!m_line.Connected()) return -1;
  if (report.size() < kReportSize) return -1;
  std::size_t size = kMaxData;
  // The size list advances only on reports that delivered data, not on every call, and each entry
  // is capped at 63.
  if (!inputReportSizes.empty()) size = std::min(kMaxData, inputReportSizes[m_inputReports % inputReportSizes.size()]);
  std::fill(report.begin(), report.end(), 0);
  // A negative timeout is treated as zero.
  const auto waitMs = static_cast<std::uint32_t>(std::max(milliseconds, 0));
  if (!m_uartEnabled) {
    // A disabled UART still spends the whole timeout on the line's clock before returning 0.
    m_line.Wait(waitMs);
    return 0;
  }
  const std::size_t count = m_line.HostReadArrived(report.subspan(1, size), waitMs);
  if (count == 0) return 0;
  report[0] = static_cast<std::uint8_t>(count);
  ++m_inputReports;
  // The full report size is returned, with byte 0 telling how many of the following bytes are
  // data.
  return kReportSize;
}

void FakeHidBus::Attach(FakeCp2110Chip& chip, std::optional<std::string> serialNumber) {
  m_attached.push_back(
      {&chip, std::move(serialNumber), "fake-cp2110-" + qv::FormatInt(static_cast<long long>(m_attached.size()))});
}

std::vector<platform::HidDeviceInfo> FakeHidBus::Enumerate(std::uint16_t vid, std::uint16_t pid) {
  std::vector<platform::HidDeviceInfo> devices;
  if (vid != kVendorId || pid != kProductId) return devices;
  // A chip whose line is unplugged is left out of the list but keeps its path for later.
  for (const Attached& attached : m_attached)
    if (attached.chip->Line().Connected()) devices.push_back({attached.path, attached.serialNumber});
  return devices;
}

std::unique_ptr<platform::HidDevice> FakeHidBus::Open(const std::string& path) {
  for (const Attached& attached : m_attached) {
    if (attached.path != path || !attached.chip->Line().Connected()) continue;
    // Only successful opens are counted; an unknown path or an unplugged line yields nullptr.
    ++m_openCount;
    return std::make_unique<FakeCp2110Device>(*attached.chip);
  }
  return nullptr;
}

}  // namespace qvtest

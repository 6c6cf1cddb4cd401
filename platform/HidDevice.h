// One USB HID device as the CP2110 code needs it (reports with the report id in byte 0), and
// the bus that lists and opens such devices. HidapiDevice implements both; tests plug in fakes.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class HidDevice {
 public:
  virtual ~HidDevice() = default;

  // Interrupt out report; bytes written or -1.
  virtual int Write(std::span<const std::uint8_t> report) = 0;
  // Interrupt in report; its length, 0 when none came within `milliseconds`, -1 on error.
  virtual int ReadTimeout(std::span<std::uint8_t> report, int milliseconds) = 0;
  // Feature reports; bytes transferred (the id included) or -1. `report[0]` names the report.
  virtual int SendFeatureReport(std::span<const std::uint8_t> report) = 0;
  virtual int GetFeatureReport(std::span<std::uint8_t> report) = 0;
};

struct HidDeviceInfo {
  std::string path;
  // Empty when the device's serial-number string cannot be read.
  std::optional<std::string> serialNumber;
};

class HidBus {
 public:
  virtual ~HidBus() = default;

  virtual std::vector<HidDeviceInfo> Enumerate(std::uint16_t vid, std::uint16_t pid) = 0;
  // Null when the device cannot be opened.
  virtual std::unique_ptr<HidDevice> Open(const std::string& path) = 0;
};

}  // namespace platform

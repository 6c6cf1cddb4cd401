// HID devices through hidapi's hidraw backend. The bus must outlive the devices it opened.
#pragma once

#include <memory>

#include "platform/HidDevice.h"

namespace platform {

// Keeps hidapi's types behind the Handle so this header needs no hidapi include. The destructor is
// defined where Handle is complete.
class HidapiDevice final : public HidDevice {
 public:
  struct Handle;
  explicit HidapiDevice(std::unique_ptr<Handle> handle);
  ~HidapiDevice() override;
  HidapiDevice(const HidapiDevice&) = delete;
  HidapiDevice& operator=(const HidapiDevice&) = delete;

  int Write(std::span<const std::uint8_t> report) override;
  int ReadTimeout(std::span<std::uint8_t> report, int milliseconds) override;
  int SendFeatureReport(std::span<const std::uint8_t> report) override;
  int GetFeatureReport(std::span<std::uint8_t> report) override;

 private:
  std::unique_ptr<Handle> m_handle;
};

// Initialises hidapi when constructed and shuts it down when destroyed. It lists devices by vendor
// and product id and opens them by the path a listing returned.
class HidapiBus final : public HidBus {
 public:
  HidapiBus();
  ~HidapiBus() override;
  HidapiBus(const HidapiBus&) = delete;
  HidapiBus& operator=(const HidapiBus&) = delete;

  std::vector<HidDeviceInfo> Enumerate(std::uint16_t vid, std::uint16_t pid) override;
  std::unique_ptr<HidDevice> Open(const std::string& path) override;
};

}  // namespace platform

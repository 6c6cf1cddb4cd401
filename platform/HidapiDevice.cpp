// hidapi (hidraw backend) behind the HidDevice and HidBus interfaces.
#include "platform/HidapiDevice.h"

#include <hidapi/hidapi.h>

#include "base/Utf16.h"

namespace platform {

// Owns one open hid_device and closes it when destroyed; it cannot be copied, so hid_close runs
// once per device.
struct HidapiDevice::Handle {
  explicit Handle(hid_device* device) : device(device) {}
  ~Handle() { hid_close(device); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  hid_device* device;
};

namespace {

// Frees hidapi's enumeration list on every path out of Enumerate.
struct EnumerationDeleter {
  void operator()(hid_device_info* list) const { hid_free_enumeration(list); }
};

// hidapi hands out wide strings (UTF-32 on Linux).
std::string WideToUtf8(const wchar_t* text) {
  // Built as UTF-16 first. Code points above U+FFFF become surrogate pairs: U+1F600 gives 0x1F600
  // - 0x10000 = 0xF600, so 0xD800 + 0x3D = 0xD83D, then 0xDC00 + 0x200 = 0xDE00. Values above
  // U+10FFFF become U+FFFD.
  std::u16string utf16;
  for (; *text != L'\0'; ++text) {
    const auto cp = static_cast<std::uint32_t>(*text);
    if (cp >= 0x10000 && cp <= 0x10FFFF) {
      utf16.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      utf16.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    } else {
      utf16.push_back(cp > 0xFFFF ? char16_t{0xFFFD} : static_cast<char16_t>(cp));
    }
  }
  return qv::Utf16ToUtf8(utf16);
}

}  // namespace

// The device takes ownership of the handle, and so of closing it.
HidapiDevice::HidapiDevice(std::unique_ptr<Handle> handle) : m_handle(std::move(handle)) {}
HidapiDevice::~HidapiDevice() = default;

int HidapiDevice::Write(std::span<const std::uint8_t> report) {
  // The span is passed whole, with the report id in byte 0 as the interface requires.
  return hid_write(m_handle->device, report.data(), report.size());
}

int HidapiDevice::ReadTimeout(std::span<std::uint8_t> report, int milliseconds) {
  return hid_read_timeout(m_handle->device, report.data(), report.size(), milliseconds);
}

int HidapiDevice::SendFeatureReport(std::span<const std::uint8_t> report) {
  return hid_send_feature_report(m_handle->device, report.data(), report.size());
}

int HidapiDevice::GetFeatureReport(std::span<std::uint8_t> report) {
  return hid_get_feature_report(m_handle->device, report.data(), report.size());
}

// hid_init and hid_exit are tied to the bus object's lifetime, which is why devices must not
// outlive it.
HidapiBus::HidapiBus() { hid_init(); }
HidapiBus::~HidapiBus() { hid_exit(); }

std::vector<HidDeviceInfo> HidapiBus::Enumerate(std::uint16_t vid, std::uint16_t pid) {
  std::vector<HidDeviceInfo> devices;
  const std::unique_ptr<hid_device_info, EnumerationDeleter> list(hid_enumerate(vid, pid));
  for (const hid_device_info* info = list.get(); info != nullptr; info = info->next) {
    // Entries without a path are skipped because Open finds devices only by path.
    if (info->path == nullptr) continue;
    HidDeviceInfo device{info->path, std::nullopt};
    // A missing serial number stays nullopt rather than becoming an empty string.
    if (info->serial_number != nullptr) device.serialNumber = WideToUtf8(info->serial_number);
    devices.push_back(std::move(device));
  }
  return devices;
}

std::unique_ptr<HidDevice> HidapiBus::Open(const std::string& path) {
  hid_device* device = hid_open_path(path.c_str());
  if (device == nullptr) return nullptr;
  // The raw device goes into a Handle first, so it is closed even if building the HidapiDevice
  // fails.
  return std::make_unique<HidapiDevice>(std::make_unique<HidapiDevice::Handle>(device));
}

}  // namespace platform

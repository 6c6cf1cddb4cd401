// Connecting to the recorder and its one-byte commands: version, battery voltage, clock, restart.
#include "recorder/QVDevice.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string_view>

#include "base/ByteReader.h"
#include "base/Numbers.h"

namespace {

constexpr std::uint32_t kCommandTimeoutMs = 1000;
constexpr std::size_t kVersionReplySize = 19;
constexpr std::size_t kVersionTextStart = 12;
constexpr float kBatteryUnitsPerVolt = 256.0f;

}  // namespace

// A bridge still open is opened afresh without waiting for the line to fall quiet: after a
// restart the bootloader listens only for a moment.
bool CQVDevice::Connect() {
  if (IsOpen()) CloseToReopen();
  const int index = FindDevice(kRecorderProductId);
  if (index < 0) return false;
  if (!Open(index, kRecorderProductId) || !ConfigureUart() || !SetTimeouts()) return false;
  m_firmwareVersion = kNoVersion;
  return true;
}

bool CQVDevice::Exchange(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply,
                         std::uint32_t timeoutMs) {
  if (Write(request) != static_cast<int>(request.size())) return false;
  return Read(reply, timeoutMs) == static_cast<int>(reply.size());
}

// The reply's bytes from 12 on read "V<version>\r\n"; the bytes before are not looked at.
float CQVDevice::GetVersion() {
  if (!ConnectIfNeeded()) return kNoVersion;
  const std::uint8_t request[] = {'v'};
  std::array<std::uint8_t, kVersionReplySize> reply{};
  if (Exchange(request, reply, kCommandTimeoutMs) && reply[kVersionTextStart] == 'V') {
    const std::string_view text(reinterpret_cast<const char*>(reply.data()) + kVersionTextStart + 1,
                                kVersionReplySize - kVersionTextStart - 1);
    const std::optional<float> version = qv::ParseLeadingFloat(text);
    if (version && std::isfinite(*version)) {
      m_firmwareVersion = *version;
      return *version;
    }
  }
  Close();
  return kNoVersion;
}

float CQVDevice::GetBatteryVoltage() {
  if (!ConnectIfNeeded()) return kNoVersion;
  const std::uint8_t request[] = {'m'};
  std::array<std::uint8_t, 3> reply{};
  std::uint16_t value = 0;
  if (Exchange(request, reply, kCommandTimeoutMs) && (reply[0] == 'M' || reply[0] == 'm') &&
      qv::LoadU16LE(reply, 1, value))
    return static_cast<float>(value) / kBatteryUnitsPerVolt;
  Close();
  return kNoVersion;
}

// 'z' and the local time as "%y%m%d%H%M%S", in one write.
bool CQVDevice::SetDateTime(const TMLDateTime& dateTime) {
  if (!MakeDateTime(dateTime.year, dateTime.month, dateTime.day, dateTime.hour, dateTime.minute, dateTime.second))
    return false;
  if (!ConnectIfNeeded()) return false;
  std::string text = "z";
  for (const int field : {dateTime.year % 100, dateTime.month, dateTime.day, dateTime.hour, dateTime.minute, dateTime.second})
    text += qv::FormatPadded(field, 2);
  const std::span request(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  std::array<std::uint8_t, 1> reply{};
  if (Exchange(request, reply, kCommandTimeoutMs) && (reply[0] == 'Z' || reply[0] == 'z')) return true;
  Close();
  return false;
}

// A failed restart leaves the bridge open: the bootloader is caught through it.
bool CQVDevice::Restart() {
  if (!ConnectIfNeeded()) return false;
  const std::uint8_t request[] = {'r', 'R'};
  std::array<std::uint8_t, 1> reply{};
  return Exchange(request, reply, kCommandTimeoutMs) && reply[0] == 'R';
}

TMLDateTime CQVDevice::LocalNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

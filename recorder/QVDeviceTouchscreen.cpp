// Touchscreen calibration: targets shown, raw touches read, the map solved, checked and sent.
#include <array>

#include "platform/Clock.h"
#include "platform/Trace.h"
#include "recorder/QVDevice.h"

namespace {

constexpr std::uint32_t kTouchReplyTimeoutMs = 1000;
// The user has this long to touch a target.
constexpr std::uint32_t kTouchTimeoutMs = 20000;
// Between one touch and the next target, so that the finger is lifted first.
constexpr std::uint32_t kTouchPauseMs = 1000;

}  // namespace

bool CQVDevice::CalibrateTouchscreen() {
  if (!TouchStart()) return false;
  const bool written = CalibrateInTouchMode();
  TouchStop();
  return written;
}

bool CQVDevice::CalibrateInTouchMode() {
  qv::TouchCalibration::RawPoints raw{};
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (i > 0) platform::Sleep(kTouchPauseMs);
    raw[i] = TouchAt(qv::kTouchTargets[i]);
    if (raw[i] == kNoTouch) return false;
  }
  if (!qv::TouchCalibration::Usable(raw)) return false;
  platform::Sleep(kTouchPauseMs);
  const std::optional<qv::TouchCalibration> map = qv::TouchCalibration::Solve(raw);
  if (!map) return false;
  const qv::TouchPoint check = TouchAt(qv::kTouchCheckTarget);
  if (check == kNoTouch || !map->Hits(check, qv::kTouchCheckTarget)) return false;
  const std::optional<qv::TouchCoefficientBytes> coefficients = map->CoefficientBytes();
  return coefficients && TouchWriteCoefficients(*coefficients);
}

qv::TouchPoint CQVDevice::TouchAt(qv::TouchPoint target) {
  TouchSendTarget(static_cast<std::uint8_t>(target.x), static_cast<std::uint8_t>(target.y));
  return TouchReadPoint();
}

bool CQVDevice::TouchStart() {
  if (ConnectIfNeeded()) {
    // A stale byte must not pass for the answer.
    FlushBuffers();
    const bool answered = EchoExchange('c', kTouchReplyTimeoutMs);
    QV_TRACE("Touchscreenkalib-Start sent\n");
    if (answered) return true;
  }
  QV_TRACE("Touchscreenkalib-Start not successfull\n");
  return false;
}

bool CQVDevice::TouchSendTarget(std::uint8_t x, std::uint8_t y) {
  const std::uint8_t request[] = {'d', x, y};
  Write(request);
  QV_TRACE("Touchscreenkalib-Koordinate sent\n");
  return true;
}

qv::TouchPoint CQVDevice::TouchReadPoint() {
  std::array<std::uint8_t, 3> reply{};
  if (Read(reply, kTouchTimeoutMs) != static_cast<int>(reply.size()) || reply[0] != 't') return kNoTouch;
  return {reply[1], reply[2]};
}

// The recorder takes 'w' and each coefficient in a write of its own.
bool CQVDevice::TouchWriteCoefficients(const qv::TouchCoefficientBytes& coefficients) {
  const std::uint8_t command[] = {'w'};
  Write(command);
  for (const std::uint8_t& coefficient : coefficients) Write(std::span(&coefficient, 1));
  std::array<std::uint8_t, 1> reply{};
  return Read(reply, kTouchReplyTimeoutMs) == 1 && reply[0] == 'w';
}

bool CQVDevice::TouchStop() {
  const bool answered = EchoExchange('q', kTouchReplyTimeoutMs);
  QV_TRACE("Touchscreenkalib-Stop sent\n");
  if (!answered) QV_TRACE("Touchscreenkalib-Stop not successfull\n");
  return answered;
}

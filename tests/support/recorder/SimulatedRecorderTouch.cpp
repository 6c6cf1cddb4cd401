// The simulated recorder's touchscreen calibration mode: targets shown, touches reported after
// the user's delay or never, coefficients taken.
#include "tests/support/recorder/SimulatedRecorder.h"

namespace qvtest {
namespace {

constexpr std::size_t kTargetLength = 3;        // 'd', x, y
constexpr std::size_t kCoefficientsLength = 7;  // 'w' and six bytes

}  // namespace

// In calibration mode only its own commands are understood; other bytes are ignored.
std::size_t SimulatedRecorder::HandleTouch() {
  const std::span<const std::uint8_t> in(m_pending);
  switch (in[0]) {
    case 'c':
      AnswerRaw('c', {'c'}, [this] {
        m_touchMode = true;
        m_touchTargets.clear();
      });
      return 1;
    case 'd':
      if (in.size() < kTargetLength) return 0;
      ShowTarget(in[1], in[2]);
      return kTargetLength;
    case 'w': {
      if (in.size() < kCoefficientsLength) return 0;
      Bytes coefficients(in.begin() + 1, in.begin() + kCoefficientsLength);
      AnswerRaw('w', {'w'}, [this, coefficients] { m_touchCoefficients = coefficients; });
      return kCoefficientsLength;
    }
    case 'q':
      AnswerRaw('q', {'q'}, [this] { m_touchMode = false; });
      return 1;
    default:
      return 1;
  }
}

void SimulatedRecorder::ShowTarget(std::uint8_t x, std::uint8_t y) {
  const std::size_t shown = m_touchTargets.size();
  m_touchTargets.emplace_back(x, y);
  if (shown >= touches.size() || !touches[shown]) return;
  AnswerRaw('d', {'t', touches[shown]->x, touches[shown]->y});
}

}  // namespace qvtest

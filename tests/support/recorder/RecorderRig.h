// Everything a recorder test needs on virtual time: the clock, the line, the simulated
// recorder on it, and the two ways in: the fake HID-to-UART library, or our CP2110 library
// over a fake CP2110 chip.
#pragma once

#include <ostream>

#include "platform/Clock.h"
#include "platform/Cp2110Library.h"
#include "tests/support/VirtualClock.h"
#include "tests/support/recorder/FakeCp2110.h"
#include "tests/support/recorder/FakeHidUartLibrary.h"
#include "tests/support/recorder/SimulatedRecorder.h"

namespace qvtest {

struct RecorderRig {
  enum class Way { FakeLibrary, Cp2110Reports };

  explicit RecorderRig(Way way = Way::FakeLibrary) : way(way) {
    bus.Attach(chip, "QV0001");
    recorder.Files().AddStandardLayout();
  }
  RecorderRig(const RecorderRig&) = delete;
  RecorderRig& operator=(const RecorderRig&) = delete;

  platform::HidUartLibrary& Library() {
    if (way == Way::FakeLibrary) return fakeLibrary;
    return cp2110;
  }

  Way way;
  VirtualClock clock;
  platform::ScopedClock clockScope{clock};
  SimulatedLine line{clock};
  SimulatedRecorder recorder{line};
  FakeHidUartLibrary fakeLibrary{line};
  FakeCp2110Chip chip{line};
  FakeHidBus bus;
  platform::Cp2110Library cp2110{bus};
};

// Names the way in when a parameterised test is listed.
inline const char* WayName(RecorderRig::Way way) {
  return way == RecorderRig::Way::FakeLibrary ? "FakeLibrary" : "Cp2110Reports";
}
inline void PrintTo(RecorderRig::Way way, std::ostream* out) { *out << WayName(way); }

}  // namespace qvtest

// The "Version" record: ASCII text whose line "V<number>" from byte 12 on gives the
// firmware version that recorded the measurement.
#pragma once

#include "measdata/TMLItem.h"

class CTMLItemVersion : public CTMLItem {
 public:
  CTMLItemVersion() : CTMLItem("Version") {}

  bool Parse() override;
  bool Prepare() override { return true; }

  float m_versionNumber = 0.0f;
};

// The "Results" record: the figure record of an evaluated ride in its 61-byte big-endian form;
// the vibration figures of the three axes are kept in memory only.
#pragma once

#include <cstdint>

#include "measdata/RideFigures.h"
#include "measdata/TMLItem.h"

class CTMLItemResults : public CTMLItem, public RideFigures {
 public:
  static constexpr std::uint32_t kRecordLength = 61;

  CTMLItemResults() : CTMLItem("Results") {}

  bool Parse() override;
  bool Prepare() override;
  // Writes the figures into the record bytes that the record's length holds.
  void Encode();
};

// The "DateTime" record: the time of the measurement as twelve ASCII digits YYMMDDhhmmss.
#pragma once

#include "measdata/TMLDateTime.h"
#include "measdata/TMLItem.h"

class CTMLItemDateTime : public CTMLItem {
 public:
  CTMLItemDateTime() : CTMLItem("DateTime") {}

  bool Parse() override;
  bool Prepare() override { return true; }

  TMLDateTime m_dateTime;
};

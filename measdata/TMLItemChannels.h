// The six sample channels of a measurement, each with its tag, title and colour.
#pragma once

#include "measdata/TMLItemChart.h"

class CTMLItemZAcceleration : public CTMLItemChart {
 public:
  CTMLItemZAcceleration();
};

class CTMLItemXAcceleration : public CTMLItemChart {
 public:
  CTMLItemXAcceleration();
};

class CTMLItemYAcceleration : public CTMLItemChart {
 public:
  CTMLItemYAcceleration();
};

class CTMLItemVelocity : public CTMLItemChart {
 public:
  CTMLItemVelocity();
};

class CTMLItemJerk : public CTMLItemChart {
 public:
  CTMLItemJerk();
};

class CTMLItemDistance : public CTMLItemChart {
 public:
  CTMLItemDistance();
};

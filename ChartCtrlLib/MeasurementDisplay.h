// What CChartContainer::ShowMeasurement did with a measurement's six channels.
#pragma once

struct MeasurementShowReport {
  int curvesShown = 0;      // channels now drawn as curves
  int channelsSkipped = 0;  // not valid, or no samples in the shown range
  int channelsFailed = 0;   // too few samples for a curve
};

// The factor a channel is drawn with: its display factor, or 1 where that would not divide.
double UsableDisplayFactor(double displayFactor);

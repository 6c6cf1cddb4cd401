// Shows a measurement as six curves over time: X, Y and Z acceleration, velocity, jerk and
// distance, each in its channel's unit and scaled by a power of ten to share one Y axis.
#include "ChartCtrlLib/MeasurementDisplay.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "ChartCtrlLib/ChartContainer.h"
#include "ChartCtrlLib/ChartDataView.h"
#include "measdata/RideMarks.h"
#include "measdata/TMLFile.h"

double UsableDisplayFactor(double displayFactor) {
  return std::isfinite(displayFactor) && displayFactor > 0.0 ? displayFactor : 1.0;
}

namespace {

// A margin before the ride start is shown; the range ends at the stop or the stop mark.
std::pair<std::uint16_t, std::uint16_t> ShownRange(const CTMLItemResults& results) {
  const int first = std::max(results.m_rideStart - qv::kRideShownMargin, 0);
  const std::uint16_t last = std::max(results.m_stop, results.m_stopMark);
  return {static_cast<std::uint16_t>(first), last};
}

// Where the channel's points end: at `last`, or earlier where the file's samples end.
std::uint32_t ChannelEnd(const CTMLItemChart& channel, std::uint16_t last) {
  return std::min<std::uint32_t>(last, channel.SampleCount());
}

// The data view lists the points of a curve of the ride before: it goes with that ride.
void StartNewMeasurement(CChartContainer& container) {
  container.m_localScaling = false;
  container.m_showRangeBoxes = false;
  container.m_tracking = false;
  container.m_selectedChartId = -1;
  container.m_dataViewChartId = -1;
  container.m_pDataView.reset();
  container.m_dataViewPoints.clear();
  container.CloseDataWnd(container.m_pTrackingLabel);
  container.ClearTrackingPoint();
}

}  // namespace

bool CChartContainer::ShowMeasurement(CChartContainer& container, CTMLFile& file,
                                      MeasurementShowReport* report) {
  const double rate = file.m_parameters.m_sampleRate;
  if (!file.m_parameters.m_valid || !(rate > 0.0)) return false;
  StartNewMeasurement(container);
  const auto [first, last] = ShownRange(file.m_results);
  const double duration = last > first ? (last - first) / rate : 0.0;
  double minimum = 100.0;
  double maximum = -100.0;
  const std::array<CTMLItemChart*, 6> channels{&file.m_xAcceleration, &file.m_yAcceleration,
                                               &file.m_zAcceleration, &file.m_velocity,
                                               &file.m_jerk,          &file.m_distance};
  for (CTMLItemChart* channel : channels) channel->AutoScale(first, last);
  MeasurementShowReport done;
  for (const CTMLItemChart* channel : channels) {
    const bool nothingToShow = !channel->m_valid || ChannelEnd(*channel, last) <= first;
    const bool added = AddMeasurementChannel(*channel, minimum, maximum, container, first, last, rate);
    if (nothingToShow) {
      ++done.channelsSkipped;
    } else if (added) {
      ++done.curvesShown;
    } else {
      ++done.channelsFailed;
    }
  }
  // Without a single point the bounds are still the inverted start values: no Y range then.
  if (minimum <= maximum) {
    container.m_yMin = std::floor(minimum);
    container.m_yMax = std::ceil(maximum);
  }
  container.ZoomToRange(0.0, std::ceil(duration));
  container.SetContainerName(file.GetChartTitle());
  container.m_precision = 4;
  container.SetAxisXLabel(u"s");
  container.m_showRangeBoxes = true;
  if (report != nullptr) *report = done;
  return done.curvesShown > 0 && done.channelsFailed == 0;
}

bool CChartContainer::AddMeasurementChannel(const CTMLItemChart& channel, double& minimum,
                                            double& maximum, CChartContainer& container,
                                            std::uint16_t first, std::uint16_t last, double rate) {
  // The previous measurement's curve goes also where this channel has nothing to show.
  const std::u16string name = channel.GetTitle();
  if (const int old = container.GetChartIdByName(name); old != -1) container.RemoveChart(old);
  const std::uint32_t end = ChannelEnd(channel, last);
  if (!channel.m_valid || end <= first) return true;
  const double factor = UsableDisplayFactor(channel.m_displayFactor);
  std::vector<PointT<double>> points(end - first);
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double y = channel.GetValue(static_cast<std::uint16_t>(first + i));
    const double u = y / factor;
    minimum = std::min(minimum, u);
    maximum = std::max(maximum, u);
    points[i] = PointT<double>{static_cast<double>(i) / rate, y};
  }
  const std::uint32_t bgr = channel.m_colour;
  const std::uint32_t argb = 0xFF000000u | ((bgr & 0xFFu) << 16) | (bgr & 0xFF00u) |
                             ((bgr >> 16) & 0xFFu);
  const int id = container.AddChart(points, DashStyleSolid, 2.0f, 0.0f, argb, false, name);
  if (id == -1) return false;
  container.SetChartUnitText(id, channel.GetUnitLabel(), false);
  if (factor != 1.0) container.SetChartMultiplier(id, 1.0 / factor);
  return true;
}

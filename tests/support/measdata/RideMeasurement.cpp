// A whole measurement file around a synthetic ride, for evaluation tests and benchmarks.
#include "base/ByteWriter.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/RideBuilder.h"

namespace qvtest {

// Each sample becomes two bytes, low byte first, at offset 2k, so the data is exactly twice as
// long as the sample count and empty for no samples; the cast keeps a negative sample's
// two's-complement bits, e.g. -1 becomes FF FF.
Bytes ChannelData(const std::vector<std::int16_t>& samples) {
  Bytes data(2 * samples.size());
  for (std::size_t k = 0; k < samples.size(); ++k) qv::StoreU16LE(data, 2 * k, static_cast<std::uint16_t>(samples[k]));
  return data;
}

TmlBuilder RideMeasurement(const std::vector<std::int16_t>& z) {
  // The distance, jerk and velocity channels get the same length as z but hold this one constant
  // value instead of figures derived from the ride.
  const std::vector<std::int16_t> stale(z.size(), 1111);
  TmlBuilder file;
  file.Record("Version", VersionData("1.34"));
  file.Record("ID_Index", Bytes{146, 147});
  file.Record("Parameters", ParameterRecordBuilder().Typical().Build());
  file.Record("Results", TypicalResultsData());
  file.Record("Distance", ChannelData(stale));
  file.Record("Jerk", ChannelData(stale));
  file.Record("Velocity", ChannelData(stale));
  // X repeats every 10 samples and Y every 14, both for exactly as many samples as the Z channel.
  file.Record("XAcceleration", ChannelData(BuildVibration(z.size(), 100, 10)));
  file.Record("YAcceleration", ChannelData(BuildVibration(z.size(), 50, 14)));
  file.Record("ZAcceleration", ChannelData(z));
  file.Record("DateTime", "120315143005");
  file.Record("LiftInfo", LiftInfoData(u"F-1", u"Hauptstraße 1", u"12345", u"Köln", u""));
  return file;
}

}  // namespace qvtest

// A complete, canonical measurement file for load, save and mutation tests.
#include "base/ByteWriter.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace qvtest {

Bytes TypicalResultsData() {
  // Bytes 0 to 56 hold 1 to 57, so each byte differs from its neighbours and a shifted offset
  // reads different values; the two divisors follow as big-endian 16-bit numbers at 57 and 59,
  // filling all 61 bytes.
  Bytes data(61, 0);
  for (std::size_t i = 0; i < 57; ++i) data[i] = static_cast<std::uint8_t>(i + 1);
  qv::StoreU16BE(data, 57, 2);
  qv::StoreU16BE(data, 59, 3);
  return data;
}

TmlBuilder TypicalMeasurement() {
  // Unlike RideMeasurement this also writes ExtendedID and ActGWSName. The six channels all hold
  // four samples, and the negative ones are stored in two's complement by SampleBytes.
  TmlBuilder file;
  file.Record("Version", VersionData("1.34"));
  file.Record("ID_Index", Bytes{146, 147});
  file.Record("ExtendedID", Utf16Bytes(kTypicalExtendedID));
  file.Record("Parameters", ParameterRecordBuilder().Typical().Build());
  file.Record("ActGWSName", Utf16Bytes(kTypicalSetName));
  file.Record("Results", TypicalResultsData());
  file.Record("Distance", SampleBytes({0, 10, 20, 30}));
  file.Record("Jerk", SampleBytes({0, -5, 5, 0}));
  file.Record("Velocity", SampleBytes({0, 100, 200, 100}));
  file.Record("XAcceleration", SampleBytes({1, -1, 2, -2}));
  file.Record("YAcceleration", SampleBytes({3, -3, 4, -4}));
  file.Record("ZAcceleration", SampleBytes({1000, 1200, -800, 0}));
  file.Record("DateTime", "120315143005");
  file.Record("LiftInfo", LiftInfoData(u"F-1", u"Hauptstraße 1", u"12345", u"Köln", u"Kommentar"));
  return file;
}

}  // namespace qvtest

// The report tests' ride: records set field by field.
#include "tests/support/measdata/ReportRide.h"

#include <initializer_list>

#include "measdata/TMLFile.h"
#include "tests/support/measdata/RideBuilder.h"

namespace qvtest {

void MakeReportRide(CTMLFile& file) {
  CTMLItemParameters& p = file.m_parameters;
  // These five unit entries share one definition, and every other entry stays as loaded.
  for (const int entry : {0, 2, 7, 12, 17}) p.m_units[entry] = UNITDEF{1, 1, 2};
  p.m_velocityUnit = 0;
  p.m_accelerationUnit = 0;
  p.m_jerkUnit = 0;
  p.m_sampleRate = 50;
  p.m_deviceLanguage = 1;
  p.m_languages[1][1] = 0x21;
  p.m_limitSetCount = 6;
  p.m_activeLimitSet = 0;
  GWSDEF& set = p.m_limitSets[0];
  set.creepDurationRaw = 100;
  set.rawLimits = {10, 5, 80, 40, 80, 40, 100, 100, 170, 150};
  set.enableMask = 0x7FF;
  // The set's name goes into names[1]; the other name slots stay as loaded.
  set.names[1] = kReportSetName;
  p.m_valid = true;
  file.ApplyParameterBlock();

  // The velocity divisor stays as loaded or evaluated: figures divide by it what the scale multiplied.
  CTMLItemResults& r = file.m_results;
  // At one count per 0.01 and 50 samples a second, 162 gives 1.62 m/s, 420 gives 8.4 s and 60
  // gives 1.2 s.
  r.m_maxVelocity = 162;
  r.m_constantSpeedDuration = 420;
  r.m_creepVelocity = 8;
  r.m_creepDuration = 60;
  r.m_startJerk = 84;
  r.m_stopJerk = -127;
  r.m_accelerationPeak = 62;
  r.m_decelerationPeak = -58;
  // 745 samples at 50 a second make the 14.9 s ride.
  r.m_rideDuration = 745;
  r.m_vibration[0] = VIBRESULTDEF{40, 12, 0, 0, 7, 0, 8};
  r.m_vibration[1] = VIBRESULTDEF{40, 10, 0, 0, 6, 0, 7};
  r.m_vibration[2] = VIBRESULTDEF{40, 21, 0, 0, 0, 0, 15};
  r.m_valid = true;

  file.m_index.SetExtendedID(u"Aufzug 3 Ost");
  file.m_index.m_valid = true;
  CTMLItemLiftInfo& lift = file.m_liftInfo;
  lift.SetFactoryNumber(u"A-4711-09");
  lift.SetStreet(u"Königstraße 28");
  lift.SetPostCode(u"70173");
  lift.SetTown(u"Stuttgart");
  lift.SetComment(kReportComment);
  lift.m_valid = true;
}

bool SaveWithTwentySets(CTMLFile& file, const std::filesystem::path& path) {
  CTMLItemParameters& p = file.m_parameters;
  // Slot 0 is copied to slot 6 before it is cleared; in the other order the ride's set would be
  // lost.
  p.m_limitSets[6] = p.m_limitSets[0];
  p.m_limitSets[0] = GWSDEF{};
  p.m_limitSetCount = 20;
  p.m_activeLimitSet = 6;
  return file.Save(path);
}

bool LoadReportRide(CTMLFile& file, const std::filesystem::path& path) {
  // The steps stop at the first one that fails, and the file is then left as far as it got; only
  // the Z channel of the synthetic ride is written.
  if (!RideMeasurement(BuildRide(RideProfile{}).z).WriteTo(path) || !file.Load(path, kLoadAll) || !file.Evaluate()) return false;
  MakeReportRide(file);
  return true;
}

TmlBuilder RideWithRecordsNotRead(CTMLFile& ride, std::u16string_view extendedID) {
  TmlBuilder file;
  const auto record = [&file](CTMLItem& item) {
    // Each item is prepared before its data is taken, so the record holds what a save would write.
    item.Prepare();
    file.Record(item.m_tag, item.Data());
  };
  record(ride.m_version);
  record(ride.m_index);
  // The lift ID goes directly behind the index record.
  if (!extendedID.empty()) file.Record("ExtendedID", Utf16Bytes(extendedID));
  record(ride.m_parameters);
  record(ride.m_results);
  // This tag follows the results and comes before the channels.
  file.Record("Gyroscope", Bytes{1, 2, 3, 4, 5, 6});
  for (CTMLItem* channel : std::initializer_list<CTMLItem*>{&ride.m_distance, &ride.m_jerk, &ride.m_velocity, &ride.m_xAcceleration,
                                                            &ride.m_yAcceleration, &ride.m_zAcceleration})
    record(*channel);
  record(ride.m_dateTime);
  // The lift record is filled with 0x41 and is one byte shorter than kRecordLength.
  file.Record("LiftInfo", Bytes(CTMLItemLiftInfo::kRecordLength - 1, 0x41));
  return file;
}

}  // namespace qvtest

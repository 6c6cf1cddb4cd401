// Evaluating a loaded measurement: channels, results, divisors and scales written back,
// repeatability, refusals that change nothing, and results that survive a save.
#include <gtest/gtest.h>

#include <vector>

#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/RideEvaluation.h"
#include "measdata/TMLFile.h"
#include "measdata/TMLSplice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/RideBuilder.h"

namespace {

using qvtest::Bytes;
using qvtest::BuildRide;
using qvtest::ChannelData;
using qvtest::RideMeasurement;
using qvtest::RideProfile;

// The thresholds the factory sensitivity 25876 gives.
constexpr RideThresholds kFactory{329, -329, 251, -251, 32983};

RideProfile NoisyTwoSpeedRide() {
  RideProfile p;
  p.creepSamples = 100;
  p.noise = 20;
  return p;
}

// Copies a record's data into a byte vector so it can be compared with ChannelData output or with
// another record.
Bytes RecordBytes(const CTMLItem& item) { return Bytes(item.Data().begin(), item.Data().end()); }

// Everything an evaluation may write.
struct Snapshot {
  // The three output channels as raw record bytes; results holds the results record after
  // encoding.
  Bytes jerk, velocity, distance, results;
  std::array<VIBRESULTDEF, 3> vibration;
  std::uint16_t velocityDivisor, distanceDivisor;
  std::array<std::int16_t, 2> jerkThreshold;

  // Takes the file by non-const reference only because the results record must be encoded before
  // its bytes are copied.
  explicit Snapshot(CTMLFile& f)
      : jerk(RecordBytes(f.m_jerk)), velocity(RecordBytes(f.m_velocity)), distance(RecordBytes(f.m_distance)),
        vibration(f.m_results.m_vibration), velocityDivisor(f.m_parameters.m_velocityDivisor),
        distanceDivisor(f.m_parameters.m_distanceDivisor), jerkThreshold(f.m_parameters.m_jerkThreshold) {
    // Encodes the results figures held in memory into the record first, so two snapshots compare
    // what a save would write and not what was last parsed.
    f.m_results.Encode();
    results = RecordBytes(f.m_results);
  }
  // The defaulted comparison checks every field, so a change to any channel, result, divisor or
  // threshold makes two snapshots differ.
  bool operator==(const Snapshot&) const = default;
};

class EvaluateMeasurement : public ::testing::Test {
 protected:
  // Each test starts with the German UI texts and keyboard layouts loaded into global state.
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
  }

  // An ASSERT inside a helper returns only from the helper, so after a failed parse the calling
  // test records a fatal failure but keeps running.
  static void Parse(CTMLFile& file, const Bytes& bytes) { ASSERT_TRUE(file.ParseRecords(bytes, kLoadAll)); }
};

// A ride with a 100-sample creep phase and noise of amplitude 20 over the builder's other
// defaults; most tests here evaluate this same profile, so their results can be compared with one
// another.
TEST_F(EvaluateMeasurement, WritesTheRideEvaluationIntoTheMeasurement) {
  const std::vector<std::int16_t> z = BuildRide(NoisyTwoSpeedRide()).z;
  CTMLFile file;
  Parse(file, RideMeasurement(z).Data());
  // Evaluates from the channels and parameter block parsed from the file; the lines below rebuild
  // the same inputs and call EvaluateRide directly as the reference.
  ASSERT_TRUE(file.Evaluate());

  // What the evaluation gives for the same channels with the block's thresholds.
  const std::vector<std::int16_t> x = qvtest::BuildVibration(z.size(), 100, 10);
  const std::vector<std::int16_t> y = qvtest::BuildVibration(z.size(), 50, 14);
  // The reference output channels start filled with 1111, so a sample EvaluateRide does not write
  // keeps a value the file would have to match by coincidence.
  std::vector<std::int16_t> jerk(z.size(), 1111), velocity(z.size(), 1111), distance(z.size(), 1111);
  RideFigures f;
  // kFactory matches the thresholds in the measurement's parameter block, so Evaluate and this
  // call should see the same limits.
  ASSERT_TRUE(EvaluateRide(kFactory, {z, x, y, jerk, velocity, distance}, f));
  EXPECT_EQ(RecordBytes(file.m_jerk), ChannelData(jerk));
  EXPECT_EQ(RecordBytes(file.m_velocity), ChannelData(velocity));
  EXPECT_EQ(RecordBytes(file.m_distance), ChannelData(distance));

  // The cast compares only the RideFigures part of the results record, the part EvaluateRide
  // fills.
  EXPECT_EQ(static_cast<const RideFigures&>(file.m_results), f);
  // This figure is pinned as an absolute number, so a change that alters both Evaluate and the
  // reference in the same way is still caught.
  EXPECT_EQ(file.m_results.m_vibration[0].maxPeakToPeak, 200);
}

TEST_F(EvaluateMeasurement, RecomputesThresholdsAndRenewsTheScalesWithTheNewDivisors) {
  CTMLFile file;
  Parse(file, RideMeasurement(BuildRide(NoisyTwoSpeedRide()).z).Data());
  // Keeps both the X scale's address and its value, to show below that the evaluation neither
  // repoints nor rewrites an acceleration scale.
  const double* xScale = file.m_xAcceleration.m_scale;
  const double xValue = *xScale;
  ASSERT_TRUE(file.Evaluate());
  const CTMLItemParameters& p = file.m_parameters;
  EXPECT_EQ(p.m_jerkThreshold, (std::array<std::int16_t, 2>{329, -329}));
  EXPECT_EQ(p.m_accelThreshold, (std::array<std::int16_t, 2>{251, -251}));
  EXPECT_EQ(p.m_integrationLimit, 32983u);

  const std::uint16_t dv = file.m_results.m_velocityDivisor;
  const std::uint16_t dd = file.m_results.m_distanceDivisor;
  EXPECT_EQ(dv, 4);  // the ride's 1.76 m/s need two doublings
  EXPECT_GT(dd, 1);
  EXPECT_EQ(p.m_velocityDivisor, dv);
  EXPECT_EQ(p.m_distanceDivisor, dd);
  // The block selects f/s, mg and f/s³; distance follows velocity into feet.
  const UNITDEF& fps = p.m_units[1];
  ASSERT_NE(file.m_velocity.m_scale, nullptr);
  // The velocity scale is the selected unit's fraction times the velocity divisor, reduced by the
  // unit's decimal divisor; doubling the divisor doubles the scale.
  EXPECT_DOUBLE_EQ(*file.m_velocity.m_scale,
                   1.0 * fps.numerator / fps.denominator * dv / GetDecimalDivisor(fps.decimalCode));
  ASSERT_NE(file.m_distance.m_scale, nullptr);
  // The distance scale contains both divisors, so a doubling of either one doubles this scale.
  EXPECT_DOUBLE_EQ(*file.m_distance.m_scale, 1.0 * dd * dv * 2 * 9.8065 / 0.3048 / 50 / 50 / 25876);
  EXPECT_EQ(file.m_velocity.GetUnitLabel(), u"f/s");
  EXPECT_EQ(file.m_distance.GetUnitLabel(), u"ft");
  EXPECT_EQ(file.m_xAcceleration.m_scale, xScale);
  EXPECT_EQ(*file.m_xAcceleration.m_scale, xValue);
}

TEST_F(EvaluateMeasurement, EvaluatingAgainGivesIdenticalChannelsAndResults) {
  const Bytes bytes = RideMeasurement(BuildRide(NoisyTwoSpeedRide()).z).Data();
  CTMLFile twice;
  Parse(twice, bytes);
  // Evaluating a second time must not build on the channels the first evaluation wrote.
  ASSERT_TRUE(twice.Evaluate());
  const Snapshot first(twice);
  ASSERT_TRUE(twice.Evaluate());
  EXPECT_EQ(Snapshot(twice), first);

  CTMLFile once;
  Parse(once, bytes);
  ASSERT_TRUE(once.Evaluate());
  // A fresh file evaluated once must match too, so the twice-evaluated result is not a steady
  // state that differs from a single evaluation.
  EXPECT_EQ(Snapshot(once), first);
}

TEST_F(EvaluateMeasurement, RefusesWithoutZOrWithShortOutputChannelsAndChangesNothing) {
  const std::vector<std::int16_t> z = BuildRide(NoisyTwoSpeedRide()).z;
  const std::vector<std::int16_t> shorter(z.begin(), z.end() - 1);
  struct Case {
    const char* name;
    const char* tag;
    std::vector<std::int16_t> samples;  // replaces the record's data
    bool drop;                          // leaves the record out
  } cases[] = {
      {"no Z channel", "ZAcceleration", {}, true},
      {"short jerk", "Jerk", shorter, false},
      {"short velocity", "Velocity", shorter, false},
      {"empty distance", "Distance", {}, false},
      {"one Z sample", "ZAcceleration", {500}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qvtest::TmlBuilder builder;
    // Each case parses the full measurement to obtain every record's tag and data, then rebuilds
    // the file from them.
    const Bytes full = RideMeasurement(z).Data();
    CTMLFile probe;
    Parse(probe, full);
    // Rebuild the file record by record with the one record changed.
    for (CTMLItem* record : std::initializer_list<CTMLItem*>{
             &probe.m_version, &probe.m_index, &probe.m_parameters, &probe.m_results, &probe.m_distance, &probe.m_jerk,
             &probe.m_velocity, &probe.m_xAcceleration, &probe.m_yAcceleration, &probe.m_zAcceleration}) {
      // Records other than the targeted one are copied unchanged, in the order of the list above.
      if (record->m_tag != c.tag) {
        builder.Record(record->m_tag, record->Data());
      } else if (!c.drop) {
        // For a drop case nothing is written, so the record is missing from the rebuilt file.
        builder.Record(record->m_tag, ChannelData(c.samples));
      }
    }
    CTMLFile file;
    Parse(file, builder.Data());
    // The snapshot is taken before Evaluate, and equality afterwards shows that a refusal writes
    // no channel, result, divisor or threshold.
    const Snapshot before(file);
    EXPECT_FALSE(file.Evaluate());
    EXPECT_EQ(Snapshot(file), before);
  }
}

TEST_F(EvaluateMeasurement, FailedRideKeepsItsPhasesAndClearsItsMotion) {
  RideProfile p;
  p.offset = 60;  // drift far beyond the limit
  CTMLFile file;
  Parse(file, RideMeasurement(BuildRide(p).z).Data());
  // Unlike the refusals above, this failure writes to the file: the phases found stay, and all
  // motion is cleared.
  EXPECT_FALSE(file.Evaluate());
  const CTMLItemResults& r = file.m_results;
  EXPECT_EQ(r.m_direction, 1);
  EXPECT_NE(r.m_decelerationEnd, 0);
  EXPECT_EQ(r.m_maxVelocity, 0);
  EXPECT_EQ(r.m_rideDuration, 0);
  // The velocity divisor goes back to 1 after the failed integration.
  EXPECT_EQ(file.m_parameters.m_velocityDivisor, 1);
  // Each evaluated sample of velocity and distance must be zero.
  for (std::uint32_t k = 0; k < r.m_samplesEvaluated; ++k) {
    ASSERT_EQ(file.m_velocity.GetSample(k), 0) << k;
    ASSERT_EQ(file.m_distance.GetSample(k), 0) << k;
  }
}

// The evaluation is the program's view of the ride, made anew on every open: a save keeps the
// recorder's bytes, and the saved ride evaluates as it did before.
TEST_F(EvaluateMeasurement, ASaveKeepsTheRecordersBytesAndTheRideEvaluatesAsBefore) {
  qvtest::TempFolder folder;
  const auto path = folder.Path() / "ride.tml";
  const qvtest::TmlBuilder ride = RideMeasurement(BuildRide(NoisyTwoSpeedRide()).z);
  ASSERT_TRUE(ride.WriteTo(path));
  CTMLFile file;
  ASSERT_TRUE(file.Load(path, kLoadAll));
  ASSERT_TRUE(file.Evaluate());
  const Snapshot evaluated(file);
  ASSERT_TRUE(file.Save());
  // The file is read back with a 16 MiB cap and must equal the recorder's bytes exactly, so the
  // save writes none of the evaluation's results.
  EXPECT_EQ(qv::ReadWholeFile(path, 1u << 24), ride.Data());

  CTMLFile reloaded;
  ASSERT_TRUE(reloaded.Load(path, kLoadAll));
  ASSERT_TRUE(reloaded.Evaluate());
  // The reloaded file, evaluated afresh, must give the same snapshot as before the save.
  EXPECT_EQ(Snapshot(reloaded), evaluated);
}

// A parameter block too short to read is encoded by the evaluation; that is the program's view,
// not an edit: the save of a typed ID keeps the recorder's block.
TEST_F(EvaluateMeasurement, ASaveAfterAnEvaluationKeepsAParameterBlockItCouldNotRead) {
  const Bytes ride = RideMeasurement(BuildRide(NoisyTwoSpeedRide()).z).Data();
  TMLSplice splice(ride);
  const Bytes shortBlock = qvtest::TmlBuilder().Record("Parameters", Bytes(1040, 0x07)).Data();
  // Swaps the last Parameters record for a block of 1040 bytes of 0x07, which the load does not
  // accept as a parameter block.
  splice.Replace(splice.Last("Parameters").value(), shortBlock);
  const Bytes original = splice.Spliced();
  qvtest::TempFolder folder;
  const auto path = folder.Path() / "ride.tml";
  ASSERT_TRUE(qvtest::TmlBuilder().Raw(original).WriteTo(path));
  CTMLFile file;
  ASSERT_TRUE(file.Load(path, kLoadAll));
  ASSERT_FALSE(file.m_parameters.m_valid);
  // The return value is ignored; only the side effect matters, namely that the evaluation encodes
  // a parameter block and marks it valid.
  file.Evaluate();
  ASSERT_TRUE(file.m_parameters.m_valid);
  // A real edit, so that Save has something of its own to write.
  file.m_index.SetExtendedID(u"Aufzug 9");
  ASSERT_TRUE(file.Save());
  const Bytes saved = qv::ReadWholeFile(path, 1u << 24).value();
  const TMLSplice savedRecords(saved);
  const TMLSplice::Record& block = savedRecords.Records().at(savedRecords.Last("Parameters").value());
  // The last saved Parameters record must be the recorder's short block byte for byte, not the
  // block the evaluation encoded.
  EXPECT_EQ(Bytes(saved.begin() + block.begin, saved.begin() + block.end), shortBlock);
  CTMLFile reloaded;
  reloaded.Load(path, kLoadAll);
  EXPECT_EQ(reloaded.m_index.GetID(), u"Aufzug 9");
}

}  // namespace

// Loading measurement files by mask, saving them back, and reusing the object.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using qvtest::Bytes;
using qvtest::TmlBuilder;

// Fixture: every test gets its own temporary folder, and the German UI texts and keyboard layouts
// are loaded before any file object is built or read.
class TMLFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
  }

  // Writes the builder's bytes under the given name and returns the path even when the write
  // fails; EXPECT records the failure but lets the test run on. With the default name, a second
  // Write replaces the first, as the old-layout test relies on.
  std::filesystem::path Write(const TmlBuilder& file, const char* name = "m.tml") {
    const auto path = m_folder.Path() / name;
    EXPECT_TRUE(file.WriteTo(path));
    return path;
  }

  // Reads at most 1 << 24 bytes. A read that yields no value gives an empty vector, so the
  // comparison that uses it fails instead of the test stopping.
  Bytes Read(const std::filesystem::path& path) { return qv::ReadWholeFile(path, 1u << 24).value_or(Bytes{}); }

  // Lists the thirteen record members in a fixed order and keeps those whose m_valid is set. Tests
  // compare the result with whole vectors, so their expected pointers must follow this order.
  std::vector<const CTMLItem*> ValidRecords(CTMLFile& file) {
    std::vector<const CTMLItem*> valid;
    for (const CTMLItem* r : std::initializer_list<const CTMLItem*>{
             &file.m_version, &file.m_index, &file.m_idChars, &file.m_parameters, &file.m_results, &file.m_distance,
             &file.m_jerk, &file.m_velocity, &file.m_xAcceleration, &file.m_yAcceleration, &file.m_zAcceleration,
             &file.m_dateTime, &file.m_liftInfo})
      if (r->m_valid) valid.push_back(r);
    return valid;
  }

  qvtest::TempFolder m_folder;
};

// A file with no records still loads. The lift data is the one record that counts as valid with
// nothing read.
TEST_F(TMLFileTest, EmptyFileLeavesOnlyTheLiftDataValid) {
  CTMLFile file;
  ASSERT_TRUE(file.Load(Write(TmlBuilder()), kLoadAll));
  EXPECT_EQ(ValidRecords(file), (std::vector<const CTMLItem*>{&file.m_liftInfo}));
}

// A stray byte before the first header stops the reader: the Jerk record behind it is never
// reached, yet the load reports success.
TEST_F(TMLFileTest, FileNotStartingWithARecordReadsNothing) {
  CTMLFile file;
  ASSERT_TRUE(file.Load(Write(TmlBuilder().Raw("X").Record("Jerk", qvtest::SampleBytes({1}))), kLoadAll));
  EXPECT_FALSE(file.m_jerk.m_valid);
}

// Every record of the typical measurement is read, and each channel's m_scale ends up pointing
// into the parameter block's m_scales table. The index differs per channel and follows the unit
// the block selects.
TEST_F(TMLFileTest, LoadsEveryRecordAndWiresTheChannelsToTheParameterBlock) {
  CTMLFile file;
  const auto path = Write(qvtest::TypicalMeasurement());
  ASSERT_TRUE(file.Load(path, kLoadAll));
  EXPECT_EQ(file.m_path, path);
  EXPECT_EQ(ValidRecords(file).size(), 12u);  // all but "ID_Chars"
  EXPECT_EQ(file.m_version.m_versionNumber, 1.34f);
  EXPECT_EQ(file.m_parameters.m_version, 1.34f);
  EXPECT_FALSE(file.m_parameters.m_oldFormat);
  EXPECT_EQ(file.m_parameters.m_sensitivityX, 25000);  // the extension was read
  EXPECT_EQ(file.m_index.m_charSet, 1u);
  EXPECT_EQ(file.m_index.m_decodedID, u"Qß");
  EXPECT_EQ(file.m_index.GetID(), qvtest::kTypicalExtendedID);
  EXPECT_EQ(file.m_parameters.GetActiveLimitSetName(), qvtest::kTypicalSetName);
  EXPECT_EQ(file.m_parameters.m_actGWSNameRead, qvtest::kTypicalSetName);
  EXPECT_EQ(file.m_parameters.m_velocityDivisor, 2);
  EXPECT_EQ(file.m_parameters.m_distanceDivisor, 3);
  CTMLItemParameters& p = file.m_parameters;
  EXPECT_EQ(file.m_zAcceleration.m_scale, &p.m_scales[1]);  // mg
  EXPECT_EQ(file.m_xAcceleration.m_scale, &p.m_scales[6]);
  EXPECT_EQ(file.m_yAcceleration.m_scale, &p.m_scales[11]);
  EXPECT_EQ(file.m_velocity.m_scale, &p.m_scales[16]);  // f/s
  EXPECT_EQ(file.m_jerk.m_scale, &p.m_scales[18]);
  EXPECT_EQ(file.m_distance.m_scale, &p.m_scales[20]);  // ft, following the velocity unit
  EXPECT_EQ(file.m_zAcceleration.GetUnitLabel(), u"mg");
  EXPECT_EQ(file.m_velocity.GetUnitLabel(), u"f/s");
  EXPECT_EQ(file.m_jerk.GetUnitLabel(), u"f/s³");
  EXPECT_EQ(file.m_distance.GetUnitLabel(), u"ft");
  EXPECT_TRUE(file.m_xAcceleration.GetUnitLabel().empty());
  // The expected values spell out the conversion: the raw sample times the unit's numerator,
  // divided by its denominator and by 100. Velocity is also multiplied by m_velocityDivisor, which
  // is 2 here.
  EXPECT_DOUBLE_EQ(file.m_zAcceleration.GetValue(0), -1000.0 * 103 / 1000 / 100);
  EXPECT_DOUBLE_EQ(file.m_velocity.GetValue(1), -100.0 * 101 / 1000 / 100 * 2);
  EXPECT_EQ(file.m_liftInfo.GetTown(), u"Köln");
  // The title is the date in day.month.year form, three spaces, "ID: " and the extended ID. The
  // chart title is the same string.
  EXPECT_EQ(file.GetTitle(), u"15.03.2012 14:30:05   ID: PC-7");
  EXPECT_EQ(file.GetChartTitle(), file.GetTitle());
}

// Saving with the modified flag set clears the flag and writes the loaded bytes unchanged. A
// second object saved under another name gives the same bytes and keeps the path it was loaded
// from.
TEST_F(TMLFileTest, SavingWhatWasLoadedGivesTheSameBytes) {
  const TmlBuilder typical = qvtest::TypicalMeasurement();
  CTMLFile file;
  const auto path = Write(typical);
  ASSERT_TRUE(file.Load(path, kLoadAll));
  file.m_modified = true;
  ASSERT_TRUE(file.Save());
  EXPECT_FALSE(file.m_modified);
  EXPECT_EQ(Read(path), typical.Data());
  CTMLFile again;
  ASSERT_TRUE(again.Load(path, kLoadAll));
  ASSERT_TRUE(again.Save(m_folder.Path() / "copy.tml"));
  EXPECT_EQ(Read(m_folder.Path() / "copy.tml"), typical.Data());
  EXPECT_EQ(again.m_path, path);
}

// An ID_Chars record ahead of the measurement, a record of unknown tag and bytes after the last
// record all come back on save. ID_Chars is kept without being read as valid.
TEST_F(TMLFileTest, IDCharsUnknownRecordsAndTrailingBytesAreKeptOnSave) {
  TmlBuilder file = TmlBuilder().Record("ID_Chars", "abc").Record("Extra", "xyz");
  file.Raw(qvtest::TypicalMeasurement().Data()).Raw("trailing garbage");
  CTMLFile measurement;
  ASSERT_TRUE(measurement.Load(Write(file), kLoadAll));
  EXPECT_FALSE(measurement.m_idChars.m_valid);
  ASSERT_TRUE(measurement.Save(m_folder.Path() / "out.tml"));
  EXPECT_EQ(Read(m_folder.Path() / "out.tml"), file.Data());
}

// The recorder-list mask reads index, parameters and date, so the ID is the index's own text and
// no set name is known. Reloading the same object with the saved-list mask adds the extended ID
// and the set name but skips the results and version records.
TEST_F(TMLFileTest, MaskSelectsTheRecordsRead) {
  const auto path = Write(qvtest::TypicalMeasurement());
  CTMLFile file;
  ASSERT_TRUE(file.Load(path, kLoadRecorderList));
  EXPECT_EQ(ValidRecords(file),
            (std::vector<const CTMLItem*>{&file.m_index, &file.m_parameters, &file.m_dateTime, &file.m_liftInfo}));
  EXPECT_EQ(file.m_index.GetID(), u"Qß");
  EXPECT_TRUE(file.m_parameters.GetActiveLimitSetName().empty());
  ASSERT_TRUE(file.Load(path, kLoadSavedList));
  EXPECT_EQ(file.m_index.GetID(), qvtest::kTypicalExtendedID);
  EXPECT_EQ(file.m_parameters.GetActiveLimitSetName(), qvtest::kTypicalSetName);
  EXPECT_FALSE(file.m_results.m_valid);
  EXPECT_EQ(file.m_parameters.m_version, 0.0f);  // the version record was skipped
}

// The saved list's mask reads a file whose sample channel is far longer than any buffer: the
// channel is passed over, not read. Read in full, the same file is refused.
TEST_F(TMLFileTest, RecordsTheMaskLeavesOutArePassedOverUnread) {
  // A 300 MiB channel that the file stores as a hole: the DateTime record written after it is
  // still reached under the saved-list mask. The title shows that date, and the channel stays
  // invalid.
  constexpr std::uint32_t kHuge = 300u << 20;
  const auto path = Write(TmlBuilder().Record("ID_Index", Bytes{146, 147}).Header("ZAcceleration", kHuge));
  const std::uintmax_t end = std::filesystem::file_size(path) + kHuge;
  std::filesystem::resize_file(path, end);  // a hole: nothing is stored for the channel
  {
    std::ofstream append(path, std::ios::binary | std::ios::app);
    const Bytes date = TmlBuilder().Record("DateTime", "120315143005").Data();
    append.write(reinterpret_cast<const char*>(date.data()), static_cast<std::streamsize>(date.size()));
  }
  CTMLFile file;
  ASSERT_TRUE(file.Load(path, kLoadSavedList));
  EXPECT_EQ(file.GetTitle(), u"15.03.2012 14:30:05   ID: Q-");
  EXPECT_FALSE(file.m_zAcceleration.m_valid);
  EXPECT_FALSE(file.Load(path, kLoadAll));
}

// Records in every position against the file's read blocks: read from the file, they hold the
// same bytes as read from memory.
TEST_F(TMLFileTest, FileReadsAsItsBytesWhereverItsRecordsLie) {
  // The samples follow a pattern with no short repeat, so bytes read from the wrong offset would
  // not match by chance.
  Bytes samples(10000);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  // The lengths of the leading unknown record shift every later record. The two ranges move them
  // byte by byte through one stretch and in steps of five through another.
  std::vector<std::size_t> leads = {0, 1, 2, 3, 1000, 20000};
  for (std::size_t lead = 4060; lead <= 4110; ++lead) leads.push_back(lead);
  for (std::size_t lead = 8150; lead <= 8200; lead += 5) leads.push_back(lead);
  for (std::size_t lead : leads) {
    SCOPED_TRACE(lead);
    const TmlBuilder original = TmlBuilder()
                                    .Record("Unknown", Bytes(lead, 1))
                                    .Record("Jerk", samples)
                                    .Record("ID_Index", Bytes{146, 147})
                                    .Record("ExtendedID", qvtest::Utf16Bytes(u"PC-7"))
                                    .Record("Velocity", Bytes(lead % 5000, 2))
                                    .Record("DateTime", "120315143005");
    const auto path = Write(original);
    // Both masks are tried. The Jerk bytes must match between file and memory even under
    // kLoadSavedList, where Jerk is not read as valid.
    for (unsigned mask : {unsigned{kLoadAll}, unsigned{kLoadSavedList}}) {
      CTMLFile fromFile;
      CTMLFile fromMemory;
      ASSERT_TRUE(fromFile.Load(path, mask));
      ASSERT_TRUE(fromMemory.ParseRecords(original.Data(), mask));
      EXPECT_EQ(Bytes(fromFile.m_jerk.Data().begin(), fromFile.m_jerk.Data().end()),
                Bytes(fromMemory.m_jerk.Data().begin(), fromMemory.m_jerk.Data().end()));
      EXPECT_EQ(fromFile.m_jerk.m_valid, mask == kLoadAll);
      // The Velocity record is lead % 5000 bytes long; at a lead of 20000 that is an empty record.
      EXPECT_EQ(fromFile.m_velocity.SampleCount(), fromMemory.m_velocity.SampleCount());
      EXPECT_EQ(fromFile.GetTitle(), u"15.03.2012 14:30:05   ID: PC-7");
    }
  }
}

// A record cut short by the end of the file fails the load whether or not the mask reads it.
TEST_F(TMLFileTest, RecordCutShortFailsTheLoadForEveryMask) {
  // The ZAcceleration record is found by its exact bytes. Everything from its last byte on is
  // erased, so that record is one byte short and nothing follows it.
  Bytes bytes = qvtest::TypicalMeasurement().Data();
  const Bytes tail = TmlBuilder().Record("ZAcceleration", qvtest::SampleBytes({1000, 1200, -800, 0})).Data();
  const auto z = std::search(bytes.begin(), bytes.end(), tail.begin(), tail.end());
  ASSERT_NE(z, bytes.end());
  bytes.erase(z + static_cast<std::ptrdiff_t>(tail.size()) - 1, bytes.end());
  const auto path = Write(TmlBuilder().Raw(bytes));
  for (unsigned mask : {unsigned{kLoadAll}, unsigned{kLoadSavedList}, unsigned{kLoadRecorderList}}) {
    CTMLFile file;
    EXPECT_FALSE(file.Load(path, mask)) << mask;
    // A failed load still leaves the records read before the cut valid.
    EXPECT_TRUE(file.m_index.m_valid) << mask;  // the records before the cut are kept
  }
}

// An old-layout block (units stored denominator first) placed before its version record.
TmlBuilder OldBlockThenVersion(const char* version) {
  // A 1041-byte block. The byte pair at 34 and 36 is read in one order or the other depending on
  // the version that follows it.
  const Bytes block = qvtest::ParameterRecordBuilder(1041).U16(0, 25876).U16(34, 1000).U16(36, 50).U8(38, 2).Build();
  return TmlBuilder().Record("Parameters", block).Record("Version", qvtest::VersionData(version));
}

// Under version 1.05 the block is reread in the old layout, giving units {50, 1000, 2} and a Z
// scale of 50/1000/100. Loaded again into the same object under 1.06, the old-format flag is
// cleared and the pair reads as {1000, 50, 2}.
TEST_F(TMLFileTest, OldVersionAfterTheBlockReadsItAgainInTheOldLayout) {
  CTMLFile file;
  ASSERT_TRUE(file.Load(Write(OldBlockThenVersion("1.05")), kLoadAll));
  EXPECT_TRUE(file.m_parameters.m_oldFormat);
  EXPECT_EQ(file.m_parameters.m_units[2], (UNITDEF{50, 1000, 2}));
  EXPECT_DOUBLE_EQ(*file.m_zAcceleration.m_scale, 50.0 / 1000 / 100);
  ASSERT_TRUE(file.Load(Write(OldBlockThenVersion("1.06")), kLoadAll));
  EXPECT_FALSE(file.m_parameters.m_oldFormat);
  EXPECT_EQ(file.m_parameters.m_units[2], (UNITDEF{1000, 50, 2}));
}

// An old-layout file saves as its own bytes, and reading it back gives the same old-layout units.
TEST_F(TMLFileTest, OldLayoutFileReadsBackTheSameAfterSaving) {
  const Bytes block = qvtest::ParameterRecordBuilder(1041).U16(0, 25876).U16(34, 1000).U16(36, 50).U8(38, 2).Build();
  const TmlBuilder original = TmlBuilder().Record("Version", qvtest::VersionData("1.05")).Record("Parameters", block);
  CTMLFile file;
  const auto path = Write(original);
  ASSERT_TRUE(file.Load(path, kLoadAll));
  ASSERT_TRUE(file.Save());
  CTMLFile again;
  ASSERT_TRUE(again.Load(path, kLoadAll));
  EXPECT_EQ(again.m_parameters.m_units[2], (UNITDEF{50, 1000, 2}));
  EXPECT_EQ(Read(path), original.Data());
}

// With the version record after the block, the block's extension is still read, here a Y
// sensitivity of 26000. The block bytes survive a save and a reread unchanged.
TEST_F(TMLFileTest, ExtensionIsReadWhenTheVersionFollowsTheBlock) {
  const Bytes block = qvtest::ParameterRecordBuilder().Typical().Build();
  const TmlBuilder original = TmlBuilder().Record("Parameters", block).Record("Version", qvtest::VersionData("1.34"));
  CTMLFile file;
  ASSERT_TRUE(file.Load(Write(original), kLoadAll));
  EXPECT_EQ(file.m_parameters.m_sensitivityY, 26000);
  ASSERT_TRUE(file.Save(m_folder.Path() / "out.tml"));
  CTMLFile again;
  ASSERT_TRUE(again.Load(m_folder.Path() / "out.tml", kLoadAll));
  EXPECT_EQ(Bytes(again.m_parameters.Data().begin(), again.m_parameters.Data().end()), block);
}

// A version after the block whose layout the block does not have: the block keeps its first
// reading, stays valid and is saved as it was read. (Both layouts share length and base check
// word, so only the extension a version asks for can be missing.)
TEST_F(TMLFileTest, BlockThatDoesNotReadAsTheFollowingVersionKeepsItsFirstReading) {
  // One case so far: a 1041-byte typical block with no extension, followed by version 1.30. The
  // block keeps its first reading, including the mg Z scale, and saves as read.
  const struct {
    const char* version;
    Bytes block;
  } cases[] = {
      {"1.30", qvtest::ParameterRecordBuilder(1041).Typical().Build()},  // no extension
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const Bytes version = qvtest::VersionData(c.version);
    CTMLFile file;
    const TmlBuilder original = TmlBuilder().Record("Parameters", c.block).Record("Version", version);
    ASSERT_TRUE(file.Load(Write(original), kLoadAll));
    const CTMLItemParameters& p = file.m_parameters;
    EXPECT_TRUE(p.m_valid);
    EXPECT_EQ(p.m_sensitivityZ, 25876);
    EXPECT_EQ(p.m_units[2], (UNITDEF{102, 1000, 2}));
    EXPECT_EQ(file.m_zAcceleration.m_scale, &p.m_scales[1]);  // mg, from the first reading
    ASSERT_TRUE(file.Save(m_folder.Path() / "out.tml"));
    EXPECT_EQ(Read(m_folder.Path() / "out.tml"), original.Data());
  }
}

// The second load must clear everything from the first. With no date or ID the title falls back to
// 01.01.2000 01:01:01 and an empty ID. With no parameter block the channel scale is null. The save
// writes back only the Jerk record the file held.
TEST_F(TMLFileTest, ReusedObjectKeepsNothingOfThePreviousFile) {
  CTMLFile file;
  ASSERT_TRUE(file.Load(Write(qvtest::TypicalMeasurement(), "a.tml"), kLoadAll));
  const auto second = Write(TmlBuilder().Record("Jerk", qvtest::SampleBytes({7})), "b.tml");
  ASSERT_TRUE(file.Load(second, kLoadAll));
  EXPECT_EQ(ValidRecords(file), (std::vector<const CTMLItem*>{&file.m_jerk, &file.m_liftInfo}));
  EXPECT_EQ(file.GetTitle(), u"01.01.2000 01:01:01   ID: ");
  EXPECT_EQ(file.m_results.m_rideDuration, 0);
  EXPECT_EQ(file.m_parameters.m_sensitivityZ, 0);
  EXPECT_EQ(file.m_parameters.m_version, 0.0f);
  EXPECT_EQ(file.m_jerk.m_scale, nullptr);
  EXPECT_TRUE(file.m_liftInfo.GetTown().empty());
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(Read(second), TmlBuilder().Record("Jerk", qvtest::SampleBytes({7})).Data());
}

// A missing file fails the load and leaves the path, the modified flag and the loaded records as
// they were.
TEST_F(TMLFileTest, FileThatCannotBeReadChangesNothing) {
  CTMLFile file;
  const auto path = Write(qvtest::TypicalMeasurement());
  ASSERT_TRUE(file.Load(path, kLoadAll));
  file.m_modified = true;
  EXPECT_FALSE(file.Load(m_folder.Path() / "missing.tml", kLoadAll));
  EXPECT_EQ(file.m_path, path);
  EXPECT_TRUE(file.m_modified);
  EXPECT_EQ(file.m_index.GetID(), qvtest::kTypicalExtendedID);
}

// Three saves fail: the disk limit is hit partway through, the target folder does not exist, and
// an index buffer filled almost to kBufferSize leaves no room for its extended-ID sibling.
TEST_F(TMLFileTest, FailedSavesKeepTheOldFileAndTheModifiedFlag) {
  const auto path = Write(qvtest::TypicalMeasurement());
  CTMLFile file;
  ASSERT_TRUE(file.Load(path, kLoadAll));
  file.m_liftInfo.SetComment(std::u16string(1000, u'c'));
  file.m_modified = true;
  {
    qvtest::FileSizeLimit limit(2000);  // the disk fills in the middle of the parameter block
    EXPECT_FALSE(file.Save());
  }
  EXPECT_TRUE(file.m_modified);
  EXPECT_FALSE(file.Save(m_folder.Path() / "no-such-folder" / "x.tml"));
  EXPECT_TRUE(file.m_modified);
  // A record whose sibling no longer fits its buffer fails the save before anything is replaced.
  file.m_index.SetData(Bytes(CTMLItem::kBufferSize - 10, 146));
  EXPECT_FALSE(file.Save());
  EXPECT_TRUE(file.m_modified);
  // After these failures the original bytes are intact, and the folder holds only m.tml, so no
  // partial or temporary file is left. An object that never loaded has no path and cannot save.
  EXPECT_EQ(Read(path), qvtest::TypicalMeasurement().Data());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), std::filesystem::directory_iterator()),
            1);
  CTMLFile unnamed;
  EXPECT_FALSE(unnamed.Save());
}

// Emptying the extended ID and the set name drops both sibling records on save. The file shrinks,
// and the ID read back falls back to the index's own text.
TEST_F(TMLFileTest, SaveWritesTheSiblingsOnlyWhenTheirTextsAreSet) {
  const auto path = Write(qvtest::TypicalMeasurement());
  CTMLFile file;
  ASSERT_TRUE(file.Load(path, kLoadAll));
  file.m_index.SetExtendedID(u"");
  file.m_parameters.SetActiveLimitSetName(u"");
  ASSERT_TRUE(file.Save());
  CTMLFile again;
  ASSERT_TRUE(again.Load(path, kLoadAll));
  EXPECT_EQ(again.m_index.GetID(), u"Qß");
  EXPECT_TRUE(again.m_parameters.m_actGWSNameRead.empty());
  EXPECT_EQ(Read(path).size(), qvtest::TypicalMeasurement().Data().size() - 16 - 8 - 16 - 16);
}

// Sibling texts end at their first zero character. An extended ID that is only a zero counts as
// absent, so GetID returns the index's text. A set name of zeros reads as empty.
TEST_F(TMLFileTest, SiblingTextsEndAtTheirFirstZeroCharacter) {
  const struct {
    std::u16string_view extendedID, setName, expectedID, expectedSetName;
  } cases[] = {
      {std::u16string_view(u"PC-7\0xy", 7), std::u16string_view(u"Aufzug\0", 7), u"PC-7", u"Aufzug"},
      {std::u16string_view(u"\0", 1), std::u16string_view(u"\0\0", 2), u"Qß", u""},
  };
  for (const auto& c : cases) {
    const TmlBuilder original = TmlBuilder()
                                    .Record("Version", qvtest::VersionData("1.34"))
                                    .Record("ID_Index", Bytes{146, 147})
                                    .Record("ExtendedID", qvtest::Utf16Bytes(c.extendedID))
                                    .Record("Parameters", qvtest::ParameterRecordBuilder().Typical().Build())
                                    .Record("ActGWSName", qvtest::Utf16Bytes(c.setName));
    CTMLFile file;
    ASSERT_TRUE(file.Load(Write(original), kLoadAll));
    EXPECT_EQ(file.m_index.GetID(), c.expectedID);
    EXPECT_EQ(file.m_parameters.m_actGWSNameRead, c.expectedSetName);
    EXPECT_EQ(file.m_parameters.GetActiveLimitSetName(), c.expectedSetName);
  }
}

}  // namespace

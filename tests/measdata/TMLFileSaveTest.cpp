// Saving a measurement that was read: every record the program did not change comes back byte
// for byte, records it does not know or could not read included, and only the changed records
// are written anew, each where the file had it.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "measdata/KeyboardLayouts.h"
#include "measdata/TMLFile.h"
#include "tests/support/TempFolder.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/measdata/TmlBuilder.h"

namespace {

using qvtest::Bytes;
using qvtest::TmlBuilder;

Bytes Rec(std::string_view tag, std::span<const std::uint8_t> data) { return TmlBuilder().Record(tag, data).Data(); }
Bytes Rec(std::string_view tag, std::string_view ascii) { return TmlBuilder().Record(tag, ascii).Data(); }

Bytes Joined(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The records of a ride as the recorder writes them, and what may come with them.
const Bytes kVersion = Rec("Version", qvtest::VersionData("1.34"));
const Bytes kIndex = Rec("ID_Index", Bytes{146, 147});
Bytes ExtendedID(std::u16string_view id) { return Rec("ExtendedID", qvtest::Utf16Bytes(id)); }
const Bytes kParameters = Rec("Parameters", qvtest::ParameterRecordBuilder().Typical().Build());
const Bytes kSetName = Rec("ActGWSName", qvtest::Utf16Bytes(qvtest::kTypicalSetName));
const Bytes kResults = Rec("Results", qvtest::TypicalResultsData());
const Bytes kChannels = Joined({Rec("Distance", qvtest::SampleBytes({0, 10, 20, 30})), Rec("Jerk", qvtest::SampleBytes({0, -5, 5, 0})),
                                Rec("Velocity", qvtest::SampleBytes({0, 100, 200, 100})),
                                Rec("XAcceleration", qvtest::SampleBytes({1, -1, 2, -2})),
                                Rec("YAcceleration", qvtest::SampleBytes({3, -3, 4, -4})),
                                Rec("ZAcceleration", qvtest::SampleBytes({1000, 1200, -800, 0}))});
const Bytes kDate = Rec("DateTime", "120315143005");
Bytes Lift(std::u16string_view street) { return Rec("LiftInfo", qvtest::LiftInfoData(u"F-1", street, u"12345", u"Köln", u"Kommentar")); }
const Bytes kLift = Lift(u"Hauptstraße 1");
// The lift record of a ride that had none, once the street was typed.
const Bytes kTypedStreetOnly = Rec("LiftInfo", qvtest::LiftInfoData(u"", u"Marktplatz 1", u"", u"", u""));

// Records this program cannot read: a tag of newer firmware, and known tags whose data are too
// short for their layout.
const Bytes kGyroscope = Rec("Gyroscope", Bytes{1, 2, 3, 4, 5});
const Bytes kShortLift = Rec("LiftInfo", Bytes(3123, 0x41));
const Bytes kShortParameters = Rec("Parameters", Bytes(1040, 0x07));
const Bytes kEmptyResults = Rec("Results", Bytes{});
// A header that announces more data than the file holds.
const Bytes kBrokenEnd = TmlBuilder().Header("Velocity", 100).Raw(Bytes(10, 0x33)).Data();

// What the user edits on the report page.
void TypeID(CTMLFile& file) { file.m_index.SetExtendedID(u"Aufzug 9"); }
void TypeStreet(CTMLFile& file) { file.m_liftInfo.SetStreet(u"Marktplatz 1"); }
// The report page shows the figures in the block's units; a selection it cannot show is put
// back to the first unit in the block itself.
const Bytes kUnknownUnits =
    Rec("Parameters", qvtest::ParameterRecordBuilder().Typical().U8(1004, 3).U8(1005, 7).U8(1006, 2).Build());
void ShowFiguresAndTypeID(CTMLFile& file) {
  file.m_parameters.GetVelocityScale();
  file.m_parameters.GetAccelerationScale();
  file.m_parameters.GetJerkScale();
  TypeID(file);
}

class TMLFileSave : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    InitKeyboardLayouts();
  }

  Bytes Read(const std::filesystem::path& path) { return qv::ReadWholeFile(path, 1u << 24).value_or(Bytes{}); }

  qvtest::TempFolder m_folder;
};

// Each original is saved twice: unedited, it saves as its own bytes; edited, only the edited
// record differs.
TEST_F(TMLFileSave, KeepsEveryRecordItDidNotChangeByteForByte) {
  const Bytes typicalTail = Joined({kResults, kChannels, kDate});
  const struct {
    const char* name;
    Bytes original;
    std::function<void(CTMLFile&)> edit;
    Bytes expected;
    unsigned mask = kLoadAll;
  } cases[] = {
      {"a record of a tag it does not know",
       Joined({kVersion, kIndex, ExtendedID(u"PC-7"), kParameters, kSetName, kGyroscope, typicalTail, kLift}), TypeID,
       Joined({kVersion, kIndex, ExtendedID(u"Aufzug 9"), kParameters, kSetName, kGyroscope, typicalTail, kLift})},
      {"a lift record one byte short",
       Joined({kVersion, kIndex, ExtendedID(u"PC-7"), kParameters, kSetName, typicalTail, kShortLift}), TypeID,
       Joined({kVersion, kIndex, ExtendedID(u"Aufzug 9"), kParameters, kSetName, typicalTail, kShortLift})},
      {"unit selections of newer firmware, put back for showing",
       Joined({kVersion, kIndex, ExtendedID(u"PC-7"), kUnknownUnits, kSetName, typicalTail, kLift}), ShowFiguresAndTypeID,
       Joined({kVersion, kIndex, ExtendedID(u"Aufzug 9"), kUnknownUnits, kSetName, typicalTail, kLift})},
      {"results without data",
       Joined({kVersion, kIndex, kParameters, kEmptyResults, kChannels, kDate, kLift}), TypeStreet,
       Joined({kVersion, kIndex, kParameters, kEmptyResults, kChannels, kDate, Lift(u"Marktplatz 1")})},
      {"nothing but a short lift record", kShortLift, TypeID, kShortLift},
      {"no extended ID yet", Joined({kVersion, kIndex, kParameters, typicalTail}), TypeID,
       Joined({kVersion, kIndex, ExtendedID(u"Aufzug 9"), kParameters, typicalTail})},
      {"no lift record yet: it goes behind the last record",
       Joined({kVersion, kIndex, kParameters, typicalTail, kGyroscope}), TypeStreet,
       Joined({kVersion, kIndex, kParameters, typicalTail, kGyroscope, kTypedStreetOnly})},
      {"tags twice: the last one read is the one edited, its siblings go with it",
       Joined({kVersion, kIndex, ExtendedID(u"alt"), kParameters, Lift(u"Erste Straße"), typicalTail,
               ExtendedID(u"PC-7"), kLift}),
       [](CTMLFile& file) {
         TypeID(file);
         TypeStreet(file);
       },
       Joined({kVersion, kIndex, ExtendedID(u"Aufzug 9"), kParameters, Lift(u"Erste Straße"), typicalTail,
               Lift(u"Marktplatz 1")})},
      {"bytes after the last record", Joined({kVersion, kIndex, kParameters, kLift, Bytes{'x', 0, '<'}}), TypeID,
       Joined({kVersion, kIndex, ExtendedID(u"Aufzug 9"), kParameters, kLift, Bytes{'x', 0, '<'}})},
      {"framing broken after some records", Joined({kVersion, kIndex, kParameters, kBrokenEnd}), TypeStreet,
       Joined({kVersion, kIndex, kParameters, kTypedStreetOnly, kBrokenEnd})},
      {"read for the saved list, lift data and channels unread",
       Joined({kVersion, kIndex, ExtendedID(u"PC-7"), kParameters, kSetName, typicalTail, kLift}), TypeID,
       Joined({kVersion, kIndex, ExtendedID(u"Aufzug 9"), kParameters, kSetName, typicalTail, kLift}), kLoadSavedList},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = m_folder.Path() / "ride.tml";
    ASSERT_TRUE(TmlBuilder().Raw(c.original).WriteTo(path));
    CTMLFile file;
    file.Load(path, c.mask);  // a broken end fails the load; what was read is still saved
    ASSERT_TRUE(file.Save(m_folder.Path() / "unedited.tml"));
    EXPECT_EQ(Read(m_folder.Path() / "unedited.tml"), c.original);
    c.edit(file);
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(Read(path), c.expected);
  }
}

// Read from memory, the bytes read are what a save keeps.
TEST_F(TMLFileSave, ParsedBytesAreKeptAsAFilesAre) {
  const Bytes original = Joined({kVersion, kIndex, kGyroscope, kParameters, kShortLift});
  CTMLFile file;
  ASSERT_TRUE(file.ParseRecords(original, kLoadAll));
  TypeID(file);
  ASSERT_TRUE(file.Save(m_folder.Path() / "out.tml"));
  EXPECT_EQ(Read(m_folder.Path() / "out.tml"), Joined({kVersion, kIndex, ExtendedID(u"Aufzug 9"), kGyroscope, kParameters, kShortLift}));
}

// Nothing to keep the bytes of: the file it was read from is gone, or nothing was ever read.
// Every valid record is written, in the order of the members.
TEST_F(TMLFileSave, WithNothingToKeepTheValidRecordsAreWrittenInOrder) {
  const auto path = m_folder.Path() / "ride.tml";
  ASSERT_TRUE(TmlBuilder().Raw(Joined({kVersion, kParameters, kGyroscope, kIndex})).WriteTo(path));
  CTMLFile file;
  ASSERT_TRUE(file.Load(path, kLoadAll));
  ASSERT_TRUE(std::filesystem::remove(path));
  ASSERT_TRUE(file.Save());
  EXPECT_EQ(Read(path), Joined({kVersion, kIndex, kParameters, Rec("LiftInfo", Bytes(3124, 0))}));
}

// A file that is there but cannot be read back is not replaced: its bytes would be lost.
TEST_F(TMLFileSave, AFileThatCannotBeReadBackIsNotReplaced) {
  const auto path = m_folder.Path() / "ride.tml";
  ASSERT_TRUE(TmlBuilder().Raw(Joined({kIndex, kLift})).WriteTo(path));
  CTMLFile file;
  ASSERT_TRUE(file.Load(path, kLoadAll));
  TypeID(file);
  file.m_modified = true;
  const std::uintmax_t tooLarge = CTMLFile::kMaxKeptFileSize + 1;
  std::filesystem::resize_file(path, tooLarge);  // a hole: nothing is stored for it
  EXPECT_FALSE(file.Save());
  EXPECT_TRUE(file.m_modified);
  EXPECT_EQ(std::filesystem::file_size(path), tooLarge);
  std::filesystem::resize_file(path, Joined({kIndex, kLift}).size());
  EXPECT_EQ(Read(path), Joined({kIndex, kLift}));
}

// A change of a record the program could not read is no save: its new bytes would stand in for
// bytes the program never understood, and a success would hide that the change is not in the
// file. (An evaluation's encoding of such a block is the program's view, and saves.)
TEST_F(TMLFileSave, AChangeOfARecordItCouldNotReadIsNotSaved) {
  const auto path = m_folder.Path() / "ride.tml";
  const Bytes original = Joined({kVersion, kIndex, ExtendedID(u"PC-7"), kShortParameters, kLift});
  ASSERT_TRUE(TmlBuilder().Raw(original).WriteTo(path));
  CTMLFile file;
  file.Load(path, kLoadAll);
  file.m_parameters.ComputeThresholds(true);
  TypeID(file);
  file.m_modified = true;
  EXPECT_FALSE(file.Save());
  EXPECT_TRUE(file.m_modified);
  EXPECT_EQ(Read(path), original);
}

}  // namespace

// The folder jobs against the simulated recorder: the measurement folder into a local folder,
// the user-definition folder both ways, deleting marked measurements, the parameter file, and
// a hostile recorder whose names and sizes must not reach outside the target folder.
#include <gtest/gtest.h>

#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "recorder/QVDevice.h"
#include "tests/recorder/ScopedDataRoot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/recorder/ProgressLog.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Bytes;
using qvtest::Fault;
using qvtest::ProgressLog;

Bytes Pattern(std::size_t size, std::uint8_t seed) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 13 + i / 253);
  return bytes;
}

// A display image file of two pixels: header, then one run of two.
Bytes TileFile(std::uint8_t colour) { return {2, 0, 1, 0, 5, 0, 6, 0, 0, 3, 0, 0, 0, 2, colour, 0xF8}; }

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    entries.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
  std::sort(entries.begin(), entries.end());
  return entries;
}

class QVDeviceFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    std::filesystem::create_directories(MeasTemp());
    std::filesystem::create_directories(UserFolder());
    ASSERT_TRUE(device.Connect());
  }
  std::filesystem::path MeasTemp() const { return qv::MeasTempFolder(); }
  std::filesystem::path UserFolder() const { return qv::UserDefinitionFolder(); }
  qvtest::SimulatedFileSystem& Files() { return rig.recorder.Files(); }
  std::optional<Bytes> Local(const std::filesystem::path& path) const { return qv::ReadWholeFile(path, 1 << 24); }
  // The recorder is back in its root and out of file mode.
  void ExpectBackInRootOutOfFileMode() {
    EXPECT_EQ(Files().CurrentPath(), "");
    EXPECT_FALSE(rig.recorder.FileMode());
  }

  qvtest::ScopedDataRoot root;
  qvtest::RecorderRig rig;
  CQVDevice device{rig.Library()};
};

std::vector<std::u16string> Names(const std::vector<DIRFILEDEF>& entries) {
  std::vector<std::u16string> names;
  for (const DIRFILEDEF& entry : entries) names.push_back(entry.name);
  return names;
}

TEST_F(QVDeviceFolders, CopiesTheMeasurementFolderWithALargeAndAnEmptyFile) {
  const Bytes large = Pattern(70000, 1), small = Pattern(1234, 2);
  Files().AddFile("M0000000/M0000001.TML", small);
  Files().AddFile("M0000000/M0000002.TML", large);
  Files().AddFile("M0000000/M0000003.TML", {});
  ProgressLog progress;

  ASSERT_TRUE(device.ReadMeasurements(MeasTemp(), u"M0000000", &progress));
  EXPECT_EQ(Local(MeasTemp() / "M0000001.TML"), small);
  EXPECT_EQ(Local(MeasTemp() / "M0000002.TML"), large);
  EXPECT_EQ(Local(MeasTemp() / "M0000003.TML"), Bytes{});
  EXPECT_EQ(Entries(MeasTemp()), (std::vector<std::string>{"M0000001.TML", "M0000002.TML", "M0000003.TML"}));
  EXPECT_EQ(Names(device.m_copiedFiles), (std::vector<std::u16string>{u"M0000001.TML", u"M0000002.TML", u"M0000003.TML"}));
  EXPECT_FALSE(device.m_copiedFiles[0].marked || device.m_copiedFiles[0].done);
  EXPECT_EQ(progress.texts, (std::vector<std::u16string>{u"Lade Messungen...", u"Lade Messungen ( 1/3 )",
                                                         u"Lade Messungen ( 2/3 )", u"Lade Messungen ( 3/3 )"}));
  EXPECT_EQ(rig.recorder.ClockSetting().size(), 12u) << "the clock is set first";
  ExpectBackInRootOutOfFileMode();
}

TEST(QVDeviceFoldersThroughCp2110Reports, CopiesTheMeasurementFolderDownToTheHidReports) {
  qvtest::RecorderRig rig{qvtest::RecorderRig::Way::Cp2110Reports};
  CQVDevice device{rig.Library()};
  qvtest::TempFolder local;
  const Bytes ride = Pattern(5000, 3);
  rig.recorder.Files().AddFile("M0000000/A.TML", ride);
  ASSERT_TRUE(device.ReadMeasurements(local.Path(), CQVDevice::kMeasurementFolder, nullptr));
  EXPECT_EQ(qv::ReadWholeFile(local.Path() / "A.TML", 1 << 20), ride);
  EXPECT_FALSE(rig.recorder.FileMode());
}

TEST_F(QVDeviceFolders, AFailedCopyEndsTheRunAndKeepsTheCopiesBeforeIt) {
  for (const char* name : {"A.TML", "B.TML", "D.TML", "E.TML"}) Files().AddFile(std::string("M0000000/") + name, Pattern(300, 4));
  // The listing names a third file the recorder then cannot find.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 3);  // clock, wake-up, folder change
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("A.TML\rB.TML\rC.TML\rD.TML\rE.TML\r>\r"));

  EXPECT_TRUE(device.ReadMeasurements(MeasTemp(), u"M0000000", nullptr)) << "the folder change back decides";
  EXPECT_EQ(Names(device.m_copiedFiles), (std::vector<std::u16string>{u"A.TML", u"B.TML"}));
  EXPECT_EQ(Entries(MeasTemp()), (std::vector<std::string>{"A.TML", "B.TML"}));
  ExpectBackInRootOutOfFileMode();
}

TEST_F(QVDeviceFolders, AFailedListingOrAMissingFolderIsAFailure) {
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 3);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'a', 40, 'A'}));
  EXPECT_FALSE(device.ReadMeasurements(MeasTemp(), u"M0000000", nullptr));
  EXPECT_TRUE(device.m_copiedFiles.empty());
  ExpectBackInRootOutOfFileMode();

  EXPECT_FALSE(device.ReadMeasurements(MeasTemp(), u"M9999999", nullptr));
  ExpectBackInRootOutOfFileMode();
}

TEST_F(QVDeviceFolders, ACopyCutOffByADisconnectLeavesOnlyWholeFiles) {
  Files().AddFile("M0000000/A.TML", Pattern(500, 5));
  Files().AddFile("M0000000/B.TML", Pattern(5000, 6));
  // clock, wake-up, folder change, listing, A: size, open, 3 chunks, close; B: size, open, a chunk
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 13);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Disconnect());
  EXPECT_FALSE(device.ReadMeasurements(MeasTemp(), u"M0000000", nullptr));
  EXPECT_EQ(rig.recorder.PendingFaults(AnswerPoint::Reply), 0u);
  EXPECT_EQ(Names(device.m_copiedFiles), std::vector<std::u16string>{u"A.TML"});
  EXPECT_EQ(Entries(MeasTemp()), std::vector<std::string>{"A.TML"});
}

// Every listed name that is not a plain 8.3 name stays out of the local folder, and nothing
// appears beside it or above it.
TEST_F(QVDeviceFolders, AHostileListingCannotWriteOutsideTheTargetFolder) {
  Files().AddFile("M0000000/GOOD.TML", Pattern(100, 7));
  const std::string listing = std::string("../EVIL.TML\r..\r.\rSUB/EVIL.TML\rSUB\\EVIL.TML\rEV\x01L.TML\r") +
                              "/ETC/PASSWD\rC:EVIL\r" + std::string(300, 'A') + ".TML\r" + "GOOD.TML\r>\r";
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 3);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText(listing));
  const auto before = Entries(root.Path());

  EXPECT_TRUE(device.ReadMeasurements(MeasTemp(), u"M0000000", nullptr));
  EXPECT_EQ(Names(device.m_copiedFiles), std::vector<std::u16string>{u"GOOD.TML"});
  EXPECT_EQ(device.m_refusedNames.size(), 9u);
  std::vector<std::string> after = before;
  after.push_back(std::filesystem::relative(MeasTemp() / "GOOD.TML", root.Path()).generic_string());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(Entries(root.Path()), after);
}

TEST_F(QVDeviceFolders, CopiesTheUserFolderDownAndTakesEachTileIntoTheDisplayImages) {
  const Bytes limits = Pattern(CQVInternStruct::kLimitSetFileSize, 8);
  Files().AddFile("FEDRESU/SWGLEAR.DAT", limits);
  Files().AddFile("FEDRESU/USRDF157.USR", TileFile(0x1F));
  Files().AddFile("FEDRESU/USRDF300.USR", TileFile(0x2F));  // no such image: copied only
  Files().AddFile("FEDRESU/USRDF1X5.USR", TileFile(0x3F));
  ProgressLog progress;

  ASSERT_TRUE(device.ReadUserFiles(&progress));
  EXPECT_EQ(progress.texts, std::vector<std::u16string>{u"Lese Benutzereinstellungen"});
  EXPECT_EQ(Local(UserFolder() / "SWGLEAR.DAT"), limits);
  EXPECT_EQ(Local(UserFolder() / "USRDF300.USR"), TileFile(0x2F));
  EXPECT_EQ(Local(UserFolder() / "USRDF1X5.USR"), TileFile(0x3F));
  const IMAGEDEF& tile = device.m_intern.m_images[157];
  for (int language = 0; language < qv::kRecorderLanguages; ++language) {
    SCOPED_TRACE(language);
    EXPECT_TRUE(tile.slot[static_cast<std::size_t>(language)].present);
    EXPECT_EQ(tile.slot[static_cast<std::size_t>(language)].fileName, (UserFolder() / "USRDF157.USR").u16string());
    EXPECT_EQ(tile.slot[static_cast<std::size_t>(language)].data, (Bytes{2, 0x1F, 0xF8}));
  }
  EXPECT_FALSE(tile.slot[15].present);
  EXPECT_EQ(Files().CurrentPath(), "") << "back in the root; the parameter read leaves file mode";
}

// The copy from the recorder replaces the local folder's files whole: a namesake of another case
// (the limit-set file is written in lower case when none was there) cannot be found by a later
// case-blind look-up, and a file the recorder does not hold does not go back up to it.
TEST_F(QVDeviceFolders, TheUserFolderCopiedDownReplacesTheLocalFilesWhole) {
  const Bytes fresh = Pattern(CQVInternStruct::kLimitSetFileSize, 3);
  ASSERT_TRUE(qv::SaveFileAtomic(UserFolder() / "swglear.dat", Pattern(CQVInternStruct::kLimitSetFileSize, 4)));
  ASSERT_TRUE(qv::SaveFileAtomic(UserFolder() / "Usrdf161.usr", TileFile(0x11)));
  ASSERT_TRUE(qv::SaveFileAtomic(UserFolder() / "OTHER.DAT", Bytes{7}));
  Files().AddFile("FEDRESU/SWGLEAR.DAT", fresh);
  Files().AddFile("FEDRESU/USRDF161.USR", TileFile(0x22));

  ASSERT_TRUE(device.ReadUserFiles(nullptr));
  EXPECT_EQ(Entries(UserFolder()), (std::vector<std::string>{"SWGLEAR.DAT", "USRDF161.USR"}));
  EXPECT_EQ(Local(LimitSetFilePath()), fresh);
  EXPECT_EQ(Local(UserFolder() / "USRDF161.USR"), TileFile(0x22));
}

TEST_F(QVDeviceFolders, AFailedUserFolderCopyOrListingIsAFailure) {
  Files().AddFile("FEDRESU/A.DAT", Pattern(300, 1));
  Files().AddFile("FEDRESU/B.DAT", Pattern(300, 2));
  // wake-up, folder change, listing, A: size, open, chunk 1; then chunk 2 is refused
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 6);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("FI\r"));
  EXPECT_FALSE(device.ReadUserFiles(nullptr));
  EXPECT_EQ(Entries(UserFolder()), std::vector<std::string>{});
  EXPECT_EQ(Files().CurrentPath(), "");

  device.CloseTransfer();
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 2);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'a', 9, 'A'}));
  EXPECT_FALSE(device.ReadUserFiles(nullptr));
  EXPECT_EQ(Files().CurrentPath(), "");
}

TEST_F(QVDeviceFolders, WritesTheUserFolderUpUnderUpperCaseNamesAndSkipsOthers) {
  const Bytes limits = Pattern(CQVInternStruct::kLimitSetFileSize, 9);
  ASSERT_TRUE(qv::SaveFileAtomic(UserFolder() / "swglear.dat", limits));
  ASSERT_TRUE(qv::SaveFileAtomic(UserFolder() / "USRDF161.USR", TileFile(0x11)));
  ASSERT_TRUE(qv::SaveFileAtomic(UserFolder() / "swglear.dat.~7.tmp", Bytes{1}));
  const std::string notAscii = "\xC3\x9C" "BER.DAT";  // not ASCII
  ASSERT_TRUE(qv::SaveFileAtomic(UserFolder() / notAscii, Bytes{2}));
  std::filesystem::create_directories(UserFolder() / "SUB");
  ProgressLog progress;

  ASSERT_TRUE(device.WriteUserFiles(&progress));
  EXPECT_EQ(progress.texts, std::vector<std::u16string>{u"Schreibe Benutzereinstellungen"});
  EXPECT_EQ(Files().FileNames("FEDRESU"), (std::vector<std::string>{"SWGLEAR.DAT", "USRDF161.USR"}));
  EXPECT_EQ(*Files().File("FEDRESU/SWGLEAR.DAT"), limits);
  EXPECT_EQ(*Files().File("FEDRESU/USRDF161.USR"), TileFile(0x11));
  std::vector<std::string> skipped;
  for (const auto& path : device.m_skippedLocalFiles) skipped.push_back(path.filename().string());
  EXPECT_EQ(skipped, (std::vector<std::string>{"SUB", "swglear.dat.~7.tmp", notAscii}));
  EXPECT_EQ(Files().CurrentPath(), "");
}

// Any byte string is a local file name; one that is not UTF-8 is no plain 8.3 name, and the
// upload passes it by, leaves it where it is and goes on.
TEST_F(QVDeviceFolders, ALocalNameThatIsNotUtf8IsPassedByInBothDirections) {
  const std::string odd = "NOTE\xFF.TXT";
  Files().AddFile("FEDRESU/NOTE.TXT", Bytes{6});
  ASSERT_TRUE(device.ReadUserFiles(nullptr));
  device.CloseTransfer();
  ASSERT_TRUE(qv::SaveFileAtomic(UserFolder() / odd, Bytes{5}));
  EXPECT_EQ(Entries(UserFolder()), (std::vector<std::string>{"NOTE.TXT", odd}));

  ASSERT_TRUE(device.WriteUserFiles(nullptr));
  EXPECT_EQ(Files().FileNames("FEDRESU"), std::vector<std::string>{"NOTE.TXT"});
  EXPECT_EQ(device.m_skippedLocalFiles, std::vector<std::filesystem::path>{UserFolder() / odd});
  ExpectBackInRootOutOfFileMode();
}

// The user-definition folder is listed into a list of its own: the root lists still describe
// the root for the update run that follows.
TEST_F(QVDeviceFolders, TheUserFolderJobsLeaveTheRootListsAsTheRootListingLeftThem) {
  Files().AddFile("X.DAT", {1});
  Files().AddFile("FEDRESU/USRDF161.USR", TileFile(0x11));
  Files().AddFolder("FEDRESU/SUB");
  ASSERT_TRUE(device.ReadDir(-1, false));
  const std::vector<std::u16string> files = Names(device.m_rootFiles), dirs = Names(device.m_rootDirs);

  ASSERT_TRUE(device.ReadUserFiles(nullptr));
  EXPECT_EQ(Names(device.m_userFolderFiles), std::vector<std::u16string>{u"USRDF161.USR"});
  ASSERT_TRUE(device.WriteUserFiles(nullptr));
  EXPECT_EQ(Names(device.m_rootFiles), files);
  EXPECT_EQ(Names(device.m_rootDirs), dirs);
  EXPECT_EQ(device.CountMarkedFiles(), 1) << "X.DAT";
}

TEST_F(QVDeviceFolders, AnUnreadableLocalFolderOrAFailedListingFailsTheUpload) {
  std::filesystem::remove_all(UserFolder());
  EXPECT_FALSE(device.WriteUserFiles(nullptr));
  ExpectBackInRootOutOfFileMode();

  std::filesystem::create_directories(UserFolder());
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 2);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'a', 9, 'A'}));
  EXPECT_FALSE(device.WriteUserFiles(nullptr));
  ExpectBackInRootOutOfFileMode();
}

TEST_F(QVDeviceFolders, DeletesMarkedMeasurementsOnceAndStopsAtAFailure) {
  for (const char* name : {"A.TML", "B.TML", "C.TML", "D.TML"}) Files().AddFile(std::string("M0000000/") + name, {1});
  device.m_copiedFiles = {{u"A.TML", true, true, 1}, {u"B.TML", true, false, 1}, {u"C.TML", false, false, 1}, {u"D.TML", true, false, 1}};
  device.m_markedForDeletion = true;
  ASSERT_TRUE(device.DeleteMarkedFiles(u"M0000000"));
  EXPECT_EQ(Files().FileNames("M0000000"), (std::vector<std::string>{"A.TML", "C.TML"})) << "A was done already";
  EXPECT_TRUE(device.m_copiedFiles[1].done && device.m_copiedFiles[3].done);
  EXPECT_FALSE(device.m_copiedFiles[2].done);
  EXPECT_FALSE(device.m_markedForDeletion);
  ExpectBackInRootOutOfFileMode();

  device.m_copiedFiles = {{u"A.TML", true, false, 1}, {u"C.TML", true, false, 1}};
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 4);  // wake-up, folder change, listing, size
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("RO\r"));
  EXPECT_FALSE(device.DeleteMarkedFiles(u"M0000000"));
  EXPECT_FALSE(device.m_copiedFiles[0].done);
  EXPECT_FALSE(device.m_copiedFiles[1].done);
  EXPECT_EQ(Files().FileNames("M0000000"), (std::vector<std::string>{"A.TML", "C.TML"}));
  EXPECT_TRUE(device.m_markedForDeletion);
  ExpectBackInRootOutOfFileMode();
}

// A listing cut short at the end of a block may have left a marked ride out: that ride may still
// be there, so the run fails and the mark stays.
TEST_F(QVDeviceFolders, AListingCutShortDoesNotShowThatAMarkedRideIsGone) {
  Files().AddFile("M0000000/A.TML", Bytes(40, 1));
  Files().AddFile("M0000000/B.TML", Bytes(41, 2));
  device.m_copiedFiles = {{u"B.TML", true, false, 41}};
  device.m_markedForDeletion = true;
  rig.recorder.replyBlockSize = 6;
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 2);  // wake-up, folder change
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Short(8));   // the listing's first block only
  EXPECT_FALSE(device.DeleteMarkedFiles(u"M0000000"));
  EXPECT_FALSE(device.m_copiedFiles[0].done);
  EXPECT_TRUE(device.m_markedForDeletion);
  EXPECT_NE(Files().File("M0000000/B.TML"), nullptr);
}

// A ride is deleted only as it was copied: a name that now holds a ride of another size was
// recorded since and stays, a ride no longer there has nothing to delete; neither fails the run.
TEST_F(QVDeviceFolders, AMarkedRideIsDeletedOnlyWhileTheRecorderHoldsItAsCopied) {
  Files().AddFile("M0000000/A.TML", Bytes(40, 1));
  Files().AddFile("M0000000/B.TML", Bytes(41, 2));
  Files().AddFile("M0000000/D.TML", Bytes(43, 4));
  device.m_copiedFiles = {{u"A.TML", true, false, 40}, {u"B.TML", true, false, 39}, {u"C.TML", true, false, 42},
                          {u"D.TML", true, false, 43}};
  ASSERT_TRUE(device.MarkForDeletion(0));
  ASSERT_TRUE(device.m_markedForDeletion);
  ASSERT_TRUE(device.DeleteMarkedFiles(u"M0000000"));
  EXPECT_EQ(Files().FileNames("M0000000"), std::vector<std::string>{"B.TML"});
  ASSERT_NE(Files().File("M0000000/B.TML"), nullptr);
  EXPECT_EQ(*Files().File("M0000000/B.TML"), Bytes(41, 2));
  for (const DIRFILEDEF& entry : device.m_copiedFiles) EXPECT_TRUE(entry.marked && entry.done);
  EXPECT_FALSE(device.m_markedForDeletion);
  ExpectBackInRootOutOfFileMode();
}

// A second read keeps the marks of the rides it finds again under their name and size, and of
// the marked rides it did not get to; a name that now holds another size is another ride.
TEST_F(QVDeviceFolders, ASecondReadKeepsTheMarksOfTheSameRides) {
  Files().AddFile("M0000000/A.TML", Bytes(40, 1));
  Files().AddFile("M0000000/B.TML", Bytes(41, 2));
  Files().AddFile("M0000000/C.TML", Bytes(42, 3));
  Files().AddFile("M0000000/D.TML", Bytes(43, 4));
  ASSERT_TRUE(device.ReadMeasurements(MeasTemp(), u"M0000000", nullptr));
  ASSERT_EQ(Names(device.m_copiedFiles), (std::vector<std::u16string>{u"A.TML", u"B.TML", u"C.TML", u"D.TML"}));
  EXPECT_EQ(device.m_copiedFiles[1].size, 41u);
  for (std::size_t index : {0u, 1u, 3u}) ASSERT_TRUE(device.MarkForDeletion(index));
  EXPECT_FALSE(device.MarkForDeletion(4));

  // B is recorded anew under its name; the read breaks off at D, whose copy cannot be stored.
  Files().AddFile("M0000000/B.TML", Bytes(50, 5));
  Files().AddFile("M0000000/E.TML", Bytes(44, 6));
  std::filesystem::remove(MeasTemp() / "D.TML");
  std::filesystem::create_directory(MeasTemp() / "D.TML");
  ASSERT_TRUE(device.ReadMeasurements(MeasTemp(), u"M0000000", nullptr));

  const struct {
    std::u16string name;
    bool marked;
    std::uint32_t size;
  } expected[] = {{u"A.TML", true, 40}, {u"B.TML", false, 50}, {u"C.TML", false, 42}, {u"D.TML", true, 43}};
  ASSERT_EQ(device.m_copiedFiles.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(device.m_copiedFiles[i].name, expected[i].name);
    EXPECT_EQ(device.m_copiedFiles[i].marked, expected[i].marked) << i;
    EXPECT_FALSE(device.m_copiedFiles[i].done);
    EXPECT_EQ(device.m_copiedFiles[i].size, expected[i].size) << i;
  }
  EXPECT_TRUE(device.m_markedForDeletion);

  // A third read finds neither marked ride as it was: nothing is left marked.
  Files().AddFile("M0000000/A.TML", Bytes(45, 7));
  Files().AddFile("M0000000/D.TML", Bytes(46, 8));
  std::filesystem::remove(MeasTemp() / "D.TML");
  ASSERT_TRUE(device.ReadMeasurements(MeasTemp(), u"M0000000", nullptr));
  EXPECT_EQ(device.m_copiedFiles.size(), 5u);
  for (const DIRFILEDEF& entry : device.m_copiedFiles) EXPECT_FALSE(entry.marked);
  EXPECT_FALSE(device.m_markedForDeletion);
}

TEST_F(QVDeviceFolders, TheParameterFileIsFoundOnlyUnderItsExactName) {
  EXPECT_EQ(device.HasParameterFile(), false);
  Files().AddFile("parametr.tmr", Bytes(1041));
  EXPECT_EQ(device.HasParameterFile(), false);
  EXPECT_TRUE(rig.recorder.FileMode()) << "the caller leaves file mode";

  qvtest::RecorderRig other;
  CQVDevice fresh{other.Library()};
  other.recorder.Files().AddFile("PARAMETR.TMR", Bytes(1041));
  EXPECT_EQ(fresh.HasParameterFile(), true);
  other.line.Unplug();
  EXPECT_EQ(fresh.HasParameterFile(), std::nullopt) << "a root that could not be listed says nothing";
}

}  // namespace

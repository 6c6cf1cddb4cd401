// The file-system commands and the raw write session against the simulated recorder: bytes on
// the line, effects on the recorder's file system, and each failure reply.
#include <gtest/gtest.h>

#include <functional>

#include "recorder/QVDevice.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Bytes;
using qvtest::Direction;
using qvtest::Fault;
using qvtest::Frame;
using qvtest::RecorderRig;

Bytes B(std::string_view text) { return qvtest::AsBytes(text); }

// A framed command: the command byte, a space, the name and CR. Named(0x07, "X.DAT") frames the 8
// bytes 0x07, space, X . D A T, CR.
Bytes Named(std::uint8_t command, std::string_view name) {
  Bytes payload = B(name);
  payload.insert(payload.begin(), {command, ' '});
  payload.push_back('\r');
  return Frame(payload);
}

// Only the names, so listings can be compared without the other DIRFILEDEF fields.
std::vector<std::u16string> Names(const std::vector<DIRFILEDEF>& entries) {
  std::vector<std::u16string> names;
  for (const DIRFILEDEF& entry : entries) names.push_back(entry.name);
  return names;
}

class QVDeviceFileSystem : public ::testing::TestWithParam<RecorderRig::Way> {
 protected:
  // Every test starts connected and awake, with the wake-up already cleared from the transcript.
  void SetUp() override {
    ASSERT_TRUE(device.Connect());
    ASSERT_TRUE(device.WakeUp());
    rig.line.ClearTranscript();
  }
  std::vector<Bytes> HostWrites() const { return rig.line.Writes(Direction::ToRecorder); }
  // The simulated recorder's files and folders, seeded before a command and inspected after it.
  qvtest::SimulatedFileSystem& Files() { return rig.recorder.Files(); }

  RecorderRig rig{GetParam()};
  CQVDevice device{rig.Library()};
};

INSTANTIATE_TEST_SUITE_P(BothWaysIn, QVDeviceFileSystem,
                         ::testing::Values(RecorderRig::Way::FakeLibrary, RecorderRig::Way::Cp2110Reports),
                         [](const auto& info) { return qvtest::WayName(info.param); });

TEST_P(QVDeviceFileSystem, RootListingSortsFoldersMeasurementsAndFilesAndMarksAllButIndexFiles) {
  // Names end in CR, a ' DIR' suffix marks a folder, and the closing '>' ends the listing.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("A.TML\rSUB DIR\rINDEX.000\rX.DAT\r>\r"));
  // A root listing is the single frame 0x01 CR. Entries are sorted into three lists: .TML names go
  // to m_rootMeasFiles, folders to m_rootDirs and everything else to m_rootFiles. In m_rootFiles,
  // INDEX.000 alone is left unmarked.
  ASSERT_TRUE(device.ReadDir(-1, false));
  EXPECT_EQ(HostWrites(), std::vector<Bytes>{Frame({0x01, '\r'})});
  EXPECT_EQ(Names(device.m_rootMeasFiles), std::vector<std::u16string>{u"A.TML"});
  EXPECT_EQ(Names(device.m_rootDirs), std::vector<std::u16string>{u"SUB"});
  ASSERT_EQ(Names(device.m_rootFiles), (std::vector<std::u16string>{u"INDEX.000", u"X.DAT"}));
  EXPECT_FALSE(device.m_rootFiles[0].marked);
  EXPECT_TRUE(device.m_rootFiles[1].marked);
  EXPECT_FALSE(device.m_rootDirs[0].marked);
  EXPECT_FALSE(device.m_rootMeasFiles[0].marked);
}

TEST_P(QVDeviceFileSystem, ListingsSplitOverSmallBlocksGiveTheRecordersFolders) {
  // 5-byte reply blocks cut names across block boundaries, and the listing must join them again.
  // The recorder's default root then gives 17 folders and 16 files, with the added PARAMETR.TMR
  // last and marked.
  rig.recorder.replyBlockSize = 5;
  Files().AddFile("PARAMETR.TMR", Bytes(1102));
  ASSERT_TRUE(device.ReadDir(-1, false));
  EXPECT_EQ(device.m_rootDirs.size(), 17u);
  EXPECT_EQ(device.m_rootFiles.size(), 16u);
  EXPECT_EQ(device.m_rootFiles.back().name, u"PARAMETR.TMR");
  EXPECT_TRUE(device.m_rootFiles.back().marked);

  Files().AddFile("003/IMG001.BMP", Bytes(10));
  Files().AddFolder("003/DEEP");
  ASSERT_TRUE(device.ChangeDir(u"003"));
  // With a language index, ReadDir fills that slot of m_langDirFiles with the current folder's
  // files only. With -1 and true it fills m_dirFiles. Neither touches the root lists.
  ASSERT_TRUE(device.ReadDir(3, true));
  EXPECT_EQ(Names(device.m_langDirFiles[3]), std::vector<std::u16string>{u"IMG001.BMP"}) << "folders are skipped";
  ASSERT_TRUE(device.ReadDir(-1, true));
  EXPECT_EQ(Names(device.m_dirFiles), std::vector<std::u16string>{u"IMG001.BMP"});
  EXPECT_EQ(device.m_rootDirs.size(), 17u) << "a folder listing leaves the root lists alone";
}

TEST_P(QVDeviceFileSystem, ListingNamesThatAreNotPlain83NamesAreRefusedAndReported) {
  // The refused entries are a path, a name with a space, an over-long base name, one with a
  // control byte, one of 80 letters and a '..' folder. Only OK.TML and GOOD DIR are kept.
  const std::string listing = std::string("OK.TML\r../EVIL.TML\rA B.TML\rTOOLONGNAME.TML\r") + "\x01X.DAT\r" +
                              std::string(80, 'L') + "\r.. DIR\rGOOD DIR\r>\r";
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText(listing));
  ASSERT_TRUE(device.ReadDir(-1, false));
  EXPECT_EQ(Names(device.m_rootMeasFiles), std::vector<std::u16string>{u"OK.TML"});
  EXPECT_EQ(Names(device.m_rootDirs), std::vector<std::u16string>{u"GOOD"});
  EXPECT_TRUE(device.m_rootFiles.empty());
  // Refused names are reported as they came but cut to 64 characters, as the 80 'L's show.
  const std::vector<std::u16string> refused{u"../EVIL.TML",           u"A B.TML", u"TOOLONGNAME.TML", u"\x01X.DAT",
                                            std::u16string(64, u'L'), u".. DIR"};
  EXPECT_EQ(device.m_refusedNames, refused);
}

TEST_P(QVDeviceFileSystem, AListingThatStopsIsCompleteButAShortBlockFailsAndLeavesFileMode) {
  // A listing that stops without its '>' still counts as complete, here with two measurement
  // files.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("A.TML\rB.TML\r"));
  EXPECT_TRUE(device.ReadDir(-1, false));
  EXPECT_EQ(device.m_rootMeasFiles.size(), 2u);

  // A block that announces 20 bytes and brings 3 fails the listing. The device then writes 'x' and
  // leaves file mode.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'a', 20, 'A', '.', 'T'}));
  rig.line.ClearTranscript();
  EXPECT_FALSE(device.ReadDir(-1, false));
  EXPECT_EQ(HostWrites().back(), B("x"));
  EXPECT_FALSE(device.m_awake);
  EXPECT_FALSE(device.ReadDir(15, true)) << "no such language";
  // An index of -2 is rejected too.
  EXPECT_FALSE(device.ReadDir(-2, true));
}

TEST_P(QVDeviceFileSystem, AListingThatNeverStartsIsNoEmptyFolder) {
  const Fault faults[] = {Fault::Silence(), Fault::Replace({'?'})};
  for (const Fault& fault : faults) {
    // m_awake is cleared so each pass wakes the recorder first. The first listing fills
    // m_rootDirs, so the test can see the failed one empty it.
    device.m_awake = false;
    ASSERT_TRUE(device.ReadDir(-1, false));
    ASSERT_FALSE(device.m_rootDirs.empty());
    rig.recorder.InjectFault(AnswerPoint::Reply, fault);
    // A silent or unrecognised start leaves no stale root lists behind and also clears m_awake.
    EXPECT_FALSE(device.ReadDir(-1, false));
    EXPECT_TRUE(device.m_rootDirs.empty());
    EXPECT_FALSE(device.m_awake) << "a failed listing leaves file mode";
  }
}

TEST_P(QVDeviceFileSystem, AListingCutOffByAnUnpluggedBridgeIsAFailure) {
  // 8-byte blocks stretch the listing, so the unplug 5 ms into virtual time lands in its middle.
  rig.recorder.replyBlockSize = 8;
  const std::uint64_t unplugAt = rig.clock.NowMicroseconds() + 5000;
  // The listener runs as the virtual clock advances and unplugs the line once, at or after
  // unplugAt.
  rig.clock.AddListener([&](std::uint64_t now) {
    if (now >= unplugAt && rig.line.Connected()) rig.line.Unplug();
  });
  EXPECT_FALSE(device.ReadDir(-1, false));
  EXPECT_FALSE(device.m_rootDirs.empty()) << "part of the listing came before the bridge went";
}

TEST_P(QVDeviceFileSystem, AListingWithoutEndIsCutOff) {
  // 300 full blocks of 'N' with no CR and no '>' make a listing that never ends. ReadDir stops,
  // fails and leaves file mode.
  Bytes endless;
  for (int i = 0; i < 300; ++i) {
    endless.insert(endless.end(), {'a', 255});
    endless.insert(endless.end(), 255, 'N');
  }
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace(endless));
  EXPECT_FALSE(device.ReadDir(-1, false));
  EXPECT_FALSE(device.m_awake);
}

TEST_P(QVDeviceFileSystem, FileSizeIsReadFromTheReplyAndAFailedQueryIsNoSize) {
  Files().AddFile("M0000000/A.TML", Bytes(500));
  // 0x0D0D puts two CR bytes inside the binary size, and the reply parser must not take them for
  // line ends.
  Files().AddFile("M0000000/CR.TML", Bytes(0x0D0D));
  Files().AddFile("M0000000/EMPTY.TML", {});
  ASSERT_TRUE(device.ChangeDir(u"m0000000"));
  rig.line.ClearTranscript();
  // The name goes out upper-cased after command 0x01. A missing file, a silent recorder and a
  // reply without its leading CR all give no size.
  EXPECT_EQ(device.GetFileSize(u"a.tml"), 500u);
  EXPECT_EQ(HostWrites(), std::vector<Bytes>{Named(0x01, "A.TML")});
  EXPECT_EQ(device.GetFileSize(u"CR.TML"), 0x0D0Du) << "CR bytes inside the size";
  EXPECT_EQ(device.GetFileSize(u"EMPTY.TML"), 0u);
  EXPECT_EQ(device.GetFileSize(u"MISSING.TML"), std::nullopt);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());
  EXPECT_EQ(device.GetFileSize(u"A.TML"), std::nullopt);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("XA.TML \x01\x02\x03\x04\r>\r"));
  EXPECT_EQ(device.GetFileSize(u"A.TML"), std::nullopt) << "no CR first";
}

TEST_P(QVDeviceFileSystem, ChangeDirPausesAfterSuccessAndLeavesFileModeOnFailure) {
  // On success ChangeDir takes at least 600 ms of virtual time. The name goes out upper-cased
  // after command 0x02, and '..' returns to the root.
  std::uint32_t start = platform::TickCount();
  ASSERT_TRUE(device.ChangeDir(u"Fedresu"));
  EXPECT_GE(platform::TickCount() - start, 600u);
  EXPECT_EQ(HostWrites(), std::vector<Bytes>{Named(0x02, "FEDRESU")});
  EXPECT_EQ(Files().CurrentPath(), "FEDRESU");
  ASSERT_TRUE(device.ChangeDir(u".."));
  EXPECT_EQ(Files().CurrentPath(), "");

  // NE, silence and an unknown code each fail the change. The device then writes 'x' and clears
  // m_awake, so WakeUp is repeated before every case.
  const Fault faults[] = {Fault::ReplyText("NE\r"), Fault::Silence(), Fault::ReplyText("QQ\r")};
  for (const Fault& fault : faults) {
    ASSERT_TRUE(device.WakeUp());
    rig.line.ClearTranscript();
    rig.recorder.InjectFault(AnswerPoint::Reply, fault);
    EXPECT_FALSE(device.ChangeDir(u"000"));
    EXPECT_EQ(HostWrites().back(), B("x"));
    EXPECT_FALSE(device.m_awake);
  }
  ASSERT_TRUE(device.WakeUp());
  // No NOWHERE folder exists, so the call fails and the current path stays at the root.
  EXPECT_FALSE(device.ChangeDir(u"NOWHERE"));
  EXPECT_EQ(Files().CurrentPath(), "");
}

TEST_P(QVDeviceFileSystem, MakeDirAcceptsAnExistingFolderAndSkipsOneTheListingShowed) {
  // MakeDir sends 0x06 and the upper-cased name, then pauses for at least 500 ms. A second call
  // answered CF also returns true.
  const std::uint32_t start = platform::TickCount();
  EXPECT_TRUE(device.MakeDir(u"New"));
  EXPECT_GE(platform::TickCount() - start, 500u);
  EXPECT_TRUE(Files().HasFolder("NEW"));
  EXPECT_EQ(HostWrites(), std::vector<Bytes>{Named(0x06, "NEW")});
  EXPECT_TRUE(device.MakeDir(u"NEW")) << "CF: already there";

  // Once a root listing has shown FEDRESU, MakeDir for it returns true without writing anything.
  ASSERT_TRUE(device.ReadDir(-1, false));
  rig.line.ClearTranscript();
  EXPECT_TRUE(device.MakeDir(u"Fedresu"));
  EXPECT_TRUE(HostWrites().empty());

  // DF and silence both fail, and no OTHER folder appears.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("DF\r"));
  EXPECT_FALSE(device.MakeDir(u"OTHER"));
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());
  EXPECT_FALSE(device.MakeDir(u"OTHER"));
  EXPECT_FALSE(Files().HasFolder("OTHER"));
}

TEST_P(QVDeviceFileSystem, DeleteTakesAMissingFileAsDeleted) {
  // DeleteFile sends 0x07 and the upper-cased name. A second delete of the same file still returns
  // true on the FN reply.
  Files().AddFile("X.DAT", Bytes(3));
  EXPECT_TRUE(device.DeleteFile(u"x.dat"));
  EXPECT_EQ(Files().File("X.DAT"), nullptr);
  EXPECT_EQ(HostWrites(), std::vector<Bytes>{Named(0x07, "X.DAT")});
  EXPECT_TRUE(device.DeleteFile(u"X.DAT")) << "FN: not there";

  Files().AddFile("X.DAT", Bytes(3));
  // RO, 'FN' without its CR, silence and a disconnect each fail the delete. The file survives them
  // all, and the disconnect leaves the bridge closed.
  const Fault faults[] = {Fault::ReplyText("RO\r"), Fault::ReplyText("FN"), Fault::Silence(), Fault::Disconnect()};
  for (const Fault& fault : faults) {
    rig.recorder.InjectFault(AnswerPoint::Reply, fault);
    EXPECT_FALSE(device.DeleteFile(u"X.DAT"));
  }
  EXPECT_NE(Files().File("X.DAT"), nullptr);
  EXPECT_FALSE(device.IsOpen());
}

TEST_P(QVDeviceFileSystem, OpenReadAndCloseAFile) {
  Bytes content(500);
  // i * 13 truncated to a byte differs across any 256 consecutive bytes, so a chunk out of place
  // would show.
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i * 13);
  Files().AddFile("M0000000/A.TML", content);
  ASSERT_TRUE(device.ChangeDir(u"M0000000"));
  rig.line.ClearTranscript();
  // Mode 1 opens with command 0x0E. Each chunk is requested with 0x0B, a space and the count in
  // four bytes, high byte first: 243, 243 and 14 for the 500 bytes. Closing uses 0x0A.
  ASSERT_TRUE(device.OpenFile(u"a.tml", 1));
  EXPECT_EQ(rig.recorder.ReadFileName(), "A.TML");
  Bytes read;
  for (std::uint32_t count : {243u, 243u, 14u}) {
    std::vector<std::uint8_t> chunk;
    ASSERT_TRUE(device.ReadFileChunk(count, chunk));
    EXPECT_EQ(chunk.size(), count);
    read.insert(read.end(), chunk.begin(), chunk.end());
  }
  EXPECT_EQ(read, content);
  ASSERT_TRUE(device.CloseFile(u"A.TML"));
  EXPECT_EQ(rig.recorder.ReadFileName(), "");
  const std::vector<Bytes> expected{Named(0x0E, "A.TML"), Frame({0x0B, ' ', 0, 0, 0, 243, '\r'}),
                                    Frame({0x0B, ' ', 0, 0, 0, 243, '\r'}), Frame({0x0B, ' ', 0, 0, 0, 14, '\r'}),
                                    Named(0x0A, "A.TML")};
  EXPECT_EQ(HostWrites(), expected);

  rig.line.ClearTranscript();
  // Mode 0 opens with 0x09 and then seeks with 0x28 and four zero bytes.
  ASSERT_TRUE(device.OpenFile(u"A.TML", 0));
  EXPECT_EQ(HostWrites(), (std::vector<Bytes>{Named(0x09, "A.TML"), Frame({0x28, ' ', 0, 0, 0, 0, '\r'})}));
}

TEST_P(QVDeviceFileSystem, OpenCloseSeekAndChunkFailures) {
  Files().AddFile("A.TML", Bytes(10));
  std::vector<std::uint8_t> chunk;
  // Without an open file, every one of these fails, close among them with FI.
  EXPECT_FALSE(device.OpenFile(u"MISSING.TML", 1));
  EXPECT_FALSE(device.CloseFile(u"A.TML")) << "FI: not open";
  EXPECT_FALSE(device.SeekStart());
  EXPECT_FALSE(device.ReadFileChunk(10, chunk));
  EXPECT_FALSE(device.ReadFileChunk(0, chunk));
  EXPECT_FALSE(device.ReadFileChunk(244, chunk));

  ASSERT_TRUE(device.OpenFile(u"A.TML", 1));
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());
  // The silence hits the seek that follows the open, so the mode-0 open fails as a whole.
  EXPECT_FALSE(device.OpenFile(u"A.TML", 0)) << "the open succeeds, the seek does not";
  // Five bytes where 10 were asked for fail the read, and so do 12 bytes for 10. A corrupted close
  // reply fails the close.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Short(5));
  EXPECT_FALSE(device.ReadFileChunk(10, chunk));
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("0123456789AB>\r"));
  EXPECT_FALSE(device.ReadFileChunk(10, chunk)) << "more than asked for";
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Corrupt());
  EXPECT_FALSE(device.CloseFile(u"A.TML"));
}

TEST_P(QVDeviceFileSystem, TheRawWriteSessionSendsItsExactBytes) {
  Files().AddFile("FEDRESU/SWGLEAR.DAT", Bytes(7));
  ASSERT_TRUE(device.ChangeDir(u"Fedresu"));
  rig.line.ClearTranscript();
  // OpenFileForWrite first deletes the file with a framed 0x07, then writes a raw 'x' and sends
  // 'O' and the name unframed; m_awake stays set.
  ASSERT_TRUE(device.OpenFileForWrite(u"swglear.dat"));
  EXPECT_TRUE(device.m_awake) << "the raw 'x' does not count as leaving";
  Bytes content(1476);
  for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<std::uint8_t>(i);
  const std::uint32_t start = platform::TickCount();
  // Each block is 'f', its length in two bytes, high byte first, and the data. 1024 is 0x04 0x00,
  // and the remaining 452 bytes are 0x01 0xC4. A block takes at least 50 ms.
  ASSERT_TRUE(device.WriteFileBlock(std::span(content).first(1024)));
  EXPECT_GE(platform::TickCount() - start, 50u);
  ASSERT_TRUE(device.WriteFileBlock(std::span(content).subspan(1024)));
  // 'F' and the name end the session, and the recorder's file then holds exactly the 1476 bytes.
  ASSERT_TRUE(device.CloseFileForWrite(u"swglear.dat"));
  ASSERT_NE(Files().File("FEDRESU/SWGLEAR.DAT"), nullptr);
  EXPECT_EQ(*Files().File("FEDRESU/SWGLEAR.DAT"), content);

  Bytes first{'f', 0x04, 0x00};
  first.insert(first.end(), content.begin(), content.begin() + 1024);
  Bytes second{'f', 0x01, 0xC4};
  second.insert(second.end(), content.begin() + 1024, content.end());
  const std::vector<Bytes> expected{Named(0x07, "SWGLEAR.DAT"), B("x"), B("OSWGLEAR.DAT"), first, second,
                                    B("FSWGLEAR.DAT")};
  // Both ways are compared on the joined bytes, and the write-by-write comparison is made only
  // over the fake library.
  Bytes expectedBytes;
  for (const Bytes& write : expected) expectedBytes.insert(expectedBytes.end(), write.begin(), write.end());
  EXPECT_EQ(rig.line.AllBytes(Direction::ToRecorder), expectedBytes);
  if (GetParam() == RecorderRig::Way::FakeLibrary) {
    EXPECT_EQ(HostWrites(), expected) << "one write each";
  }
}

TEST_P(QVDeviceFileSystem, RawWriteFailures) {
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());  // the delete's reply
  // The open's own reply is echoed with a wrong byte after it. With both faults used up the first
  // attempt fails, and the next one, with no faults left, succeeds.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'O', 1}));
  EXPECT_FALSE(device.OpenFileForWrite(u"A.DAT"));
  ASSERT_TRUE(device.OpenFileForWrite(u"A.DAT"));

  const Bytes block(10, 1);
  // A silent block reply fails only after at least 6050 ms, and an 'f' echo with the wrong byte
  // after it fails too.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());
  const std::uint32_t start = platform::TickCount();
  EXPECT_FALSE(device.WriteFileBlock(block));
  EXPECT_GE(platform::TickCount() - start, 6050u);
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'f', 1}));
  EXPECT_FALSE(device.WriteFileBlock(block));
  rig.line.ClearTranscript();
  // 1025 bytes and an empty block are refused without a write, while 1024 went through above, so a
  // block holds 1 to 1024 bytes.
  EXPECT_FALSE(device.WriteFileBlock(Bytes(1025, 1)));
  EXPECT_FALSE(device.WriteFileBlock({}));
  EXPECT_TRUE(HostWrites().empty());
  EXPECT_FALSE(device.CloseFileForWrite(u"B.DAT")) << "not the open file";
  // A one-byte close reply fails the close.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Short(1));
  EXPECT_FALSE(device.CloseFileForWrite(u"A.DAT"));
}

TEST_P(QVDeviceFileSystem, NamesThatAreNotPlain83AreRefusedBeforeAnythingIsSent) {
  // None of these is a plain 8.3 name: a path, a space, an over-long base or extension, an empty
  // name, a CR inside, a control character and '..'.
  const std::u16string_view bad[] = {u"../X", u"A B", u"TOOLONGNAME", u"A.TOOL", u"", u"A\rB", u"A\x010D", u".."};
  std::vector<std::uint8_t> chunk;
  for (std::u16string_view name : bad) {
    EXPECT_FALSE(device.GetFileSize(name).has_value());
    EXPECT_FALSE(device.MakeDir(name));
    EXPECT_FALSE(device.DeleteFile(name));
    EXPECT_FALSE(device.OpenFile(name, 1));
    EXPECT_FALSE(device.CloseFile(name));
    EXPECT_FALSE(device.OpenFileForWrite(name));
    EXPECT_FALSE(device.CloseFileForWrite(name));
  }
  EXPECT_TRUE(HostWrites().empty());
  // The 'x' is the only write here, so the path itself never went out.
  EXPECT_FALSE(device.ChangeDir(u"A/B"));
  EXPECT_EQ(HostWrites(), std::vector<Bytes>{B("x")}) << "a failed folder change leaves file mode";
}

TEST_P(QVDeviceFileSystem, CloseTransferWritesXAndNeedsABridge) {
  // Without a bridge, CloseTransfer fails and leaves m_awake as it was.
  ASSERT_TRUE(device.CloseTransfer());
  EXPECT_EQ(HostWrites(), std::vector<Bytes>{B("x")});
  EXPECT_FALSE(device.m_awake);
  device.m_awake = true;
  ASSERT_TRUE(device.Close());
  rig.line.Unplug();
  EXPECT_FALSE(device.CloseTransfer());
  EXPECT_TRUE(device.m_awake);
}

TEST_P(QVDeviceFileSystem, ADisconnectDuringACommandFailsIt) {
  // The disconnect hits ChangeDir's reply and closes the bridge. The size query and the listing
  // after it fail as well.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Disconnect());
  EXPECT_FALSE(device.ChangeDir(u"M0000000"));
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(device.GetFileSize(u"A.TML"), std::nullopt);
  EXPECT_FALSE(device.ReadDir(-1, false));
}

}  // namespace

namespace {

// Each command with what it needs in place first; a silent recorder and a vanishing bridge
// both make it fail.
TEST_P(QVDeviceFileSystem, EveryCommandFailsOnSilenceAndOnADisconnect) {
  // Each command comes with the number of replies to let through before the fault, an optional
  // step that opens a file first, and the call that must fail.
  struct Operation {
    const char* name;
    int repliesBefore;  // replies that pass before the one that fails
    std::function<void()> prepare;
    std::function<bool()> run;
  };
  Files().AddFile("A.TML", Bytes(10));
  std::vector<std::uint8_t> chunk;
  // ASSERT inside these lambdas ends only the lambda, which is why they return void as gtest
  // requires.
  const auto openForRead = [&] { ASSERT_TRUE(device.OpenFile(u"A.TML", 1)); };
  const auto openForWrite = [&] { ASSERT_TRUE(device.OpenFileForWrite(u"B.DAT")); };
  const Operation operations[] = {
      {"GetFileSize", 0, {}, [&] { return device.GetFileSize(u"A.TML").has_value(); }},
      {"ChangeDir", 0, {}, [&] { return device.ChangeDir(u"000"); }},
      {"MakeDir", 0, {}, [&] { return device.MakeDir(u"NEW"); }},
      {"DeleteFile", 0, {}, [&] { return device.DeleteFile(u"A.TML"); }},
      {"OpenFile", 0, {}, [&] { return device.OpenFile(u"A.TML", 1); }},
      {"OpenFile and seek", 1, {}, [&] { return device.OpenFile(u"A.TML", 0); }},
      {"SeekStart", 0, openForRead, [&] { return device.SeekStart(); }},
      {"ReadFileChunk", 0, openForRead, [&] { return device.ReadFileChunk(5, chunk); }},
      {"CloseFile", 0, openForRead, [&] { return device.CloseFile(u"A.TML"); }},
      {"OpenFileForWrite", 1, {}, [&] { return device.OpenFileForWrite(u"B.DAT"); }},
      {"WriteFileBlock", 0, openForWrite, [&] { return device.WriteFileBlock(Bytes(4, 1)); }},
      {"CloseFileForWrite", 0, openForWrite, [&] { return device.CloseFileForWrite(u"B.DAT"); }},
  };
  // Every operation meets silence and then a disconnect, each time starting from a plugged,
  // connected and freshly woken device.
  for (const Fault& fault : {Fault::Silence(), Fault::Disconnect()}) {
    for (const Operation& operation : operations) {
      rig.line.Plug();
      ASSERT_TRUE(device.Connect()) << operation.name;
      // Clearing m_awake before WakeUp starts every operation from a fresh wake-up.
      device.m_awake = false;
      ASSERT_TRUE(device.WakeUp()) << operation.name;
      if (operation.prepare) operation.prepare();
      // Pass lets that many replies through unchanged. The mode-0 open gets its open reply and
      // fails on the seek, and OpenFileForWrite gets its delete reply and fails on the next.
      rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), operation.repliesBefore);
      rig.recorder.InjectFault(AnswerPoint::Reply, fault);
      EXPECT_FALSE(operation.run()) << operation.name;
      // No fault left pending shows the command reached the reply meant to fail, rather than
      // stopping before it.
      EXPECT_EQ(rig.recorder.PendingFaults(AnswerPoint::Reply), 0u) << operation.name;
      // Only the disconnect is required to close the bridge.
      if (fault.kind == Fault::Kind::Disconnect) {
        EXPECT_FALSE(device.IsOpen()) << operation.name;
      }
    }
  }
}

}  // namespace

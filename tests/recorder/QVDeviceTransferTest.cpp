// Copying single files from and to the simulated recorder: chunking, the bytes on the line,
// temporary names for incomplete copies, and a recorder that claims more than it sends.
#include <gtest/gtest.h>

#include "base/AtomicFile.h"
#include "base/FileSystem.h"
#include "recorder/QVDevice.h"
#include "tests/support/PlantedLinks.h"
#include "tests/support/TempFolder.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Bytes;
using qvtest::Direction;
using qvtest::Fault;
using qvtest::Frame;

// Byte i is seed + 7i + i/251, cut to 8 bits. With seed 1: bytes 0 and 1 are 1 and 8, and byte 251
// is 1759 mod 256 = 223. The i/251 term keeps the pattern from repeating every 256 bytes, so a
// misplaced chunk shows.
Bytes Pattern(std::size_t size, std::uint8_t seed = 1) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(seed + i * 7 + i / 251);
  return bytes;
}

// The read-chunk command is 0x0B, a space, the count as four big-endian bytes and a CR. For
// example, 243 gives 00 00 00 F3.
Bytes ReadChunkFrame(std::uint32_t count) {
  return Frame({0x0B, ' ', static_cast<std::uint8_t>(count >> 24), static_cast<std::uint8_t>(count >> 16),
                static_cast<std::uint8_t>(count >> 8), static_cast<std::uint8_t>(count), '\r'});
}

// Only file names, sorted, so comparisons do not depend on directory iteration order.
std::vector<std::filesystem::path> Entries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path().filename());
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Each test gets a fresh simulated recorder, a device bound to that rig's library, and an empty
// local folder; SetUp connects before the test body runs.
class QVDeviceTransfer : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(device.Connect()); }
  std::vector<Bytes> HostWrites() const { return rig.line.Writes(Direction::ToRecorder); }
  // Counts the host writes equal to `wanted` byte for byte.
  std::size_t CountWrites(const Bytes& wanted) const {
    const auto writes = HostWrites();
    return static_cast<std::size_t>(std::count(writes.begin(), writes.end(), wanted));
  }
  std::optional<Bytes> Local(std::string_view name) const { return qv::ReadWholeFile(folder.Path() / name, 1 << 24); }

  qvtest::RecorderRig rig;
  CQVDevice device{rig.Library()};
  qvtest::TempFolder folder;
};

TEST_F(QVDeviceTransfer, ReadsAFileInChunksOf243WithoutASeekAndStoresItWhole) {
  const Bytes content = Pattern(500);
  rig.recorder.Files().AddFile("M0000000/A.TML", content);
  ASSERT_TRUE(device.ChangeDir(u"M0000000"));
  // Clears the transcript so the folder change above is not among the writes compared below.
  rig.line.ClearTranscript();

  ASSERT_TRUE(device.ReadFile(u"a.tml", folder.Path() / "A.TML"));
  EXPECT_EQ(Local("A.TML"), content);
  const Bytes open = Frame({0x0E, ' ', 'A', '.', 'T', 'M', 'L', '\r'});
  // 500 bytes go as 243 + 243 + 14. The chunk frames follow the open directly, with no seek frame
  // between them.
  const std::vector<Bytes> expected = {Frame({0x01, ' ', 'A', '.', 'T', 'M', 'L', '\r'}), open, ReadChunkFrame(243),
                                       ReadChunkFrame(243), ReadChunkFrame(14),
                                       Frame({0x0A, ' ', 'A', '.', 'T', 'M', 'L', '\r'})};
  EXPECT_EQ(HostWrites(), expected) << "size, open (0x0E, no seek), three chunks, close";
  // A successful ReadFile leaves the recorder in file mode.
  EXPECT_TRUE(rig.recorder.FileMode()) << "the callers leave file mode";
  EXPECT_EQ(Entries(folder.Path()), std::vector<std::filesystem::path>{"A.TML"});
}

TEST_F(QVDeviceTransfer, AnEmptyFileIsOpenedClosedAndStoredEmpty) {
  rig.recorder.Files().AddFile("E.TML", {});
  ASSERT_TRUE(device.ReadFile(u"E.TML", folder.Path() / "E.TML"));
  EXPECT_EQ(Local("E.TML"), Bytes{});
  EXPECT_EQ(CountWrites(Frame({0x0E, ' ', 'E', '.', 'T', 'M', 'L', '\r'})), 1u);
  EXPECT_EQ(CountWrites(Frame({0x0A, ' ', 'E', '.', 'T', 'M', 'L', '\r'})), 1u);
}

TEST_F(QVDeviceTransfer, AnEmptyPathReadsWithoutStoring) {
  rig.recorder.Files().AddFile("P.DAT", Pattern(300));
  ASSERT_TRUE(device.ReadFile(u"P.DAT", {}));
  // 300 bytes are read as 243 + 57, so the 57-byte chunk frame appears exactly once even though
  // nothing is stored.
  EXPECT_EQ(CountWrites(ReadChunkFrame(57)), 1u);
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

TEST_F(QVDeviceTransfer, AFailedSizeQueryIsAFailureAndCreatesNothing) {
  EXPECT_FALSE(device.ReadFile(u"NONE.TML", folder.Path() / "NONE.TML"));
  EXPECT_TRUE(Entries(folder.Path()).empty());
  // The file does not exist on the recorder, so the size query fails and no open frame is ever
  // sent.
  EXPECT_EQ(CountWrites(Frame({0x0E, ' ', 'N', 'O', 'N', 'E', '.', 'T', 'M', 'L', '\r'})), 0u);
}

// Each case cuts the copy of a 1000-byte file at a different point; an earlier copy of the
// file stays as it was and no temporary file is left behind.
TEST_F(QVDeviceTransfer, ACopyCutOffPartWayLeavesNothingHalfWritten) {
  struct Case {
    const char* what;
    // For example, 3 lets size, open and the first chunk through, so the fault hits the second
    // chunk. A 1000-byte file is five chunks (4 × 243 + 28), so 6 reaches the last one.
    int answersBefore;  // replies that go out normally first: size, open, chunks
    Fault fault;
    bool lineStaysUp;
  };
  const Case cases[] = {
      {"disconnect during the second chunk", 3, Fault::Disconnect(), false},
      {"silence on the last chunk", 6, Fault::Silence(), true},
      {"an error code instead of the first chunk", 2, Fault::ReplyText("FI\r"), true},
      {"a chunk cut short", 4, Fault::Short(100), true},
      {"the open refused", 1, Fault::ReplyText("FN\r"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Plugs the line back in and reconnects after a disconnect case. Clearing m_awake makes every
    // case start with a wake-up, which the +1 below counts.
    rig.line.Plug();
    ASSERT_TRUE(device.Connect());
    device.m_awake = false;
    const Bytes old = Pattern(20, 9);
    // An older local copy exists before each attempt, so the checks below can show it was not
    // overwritten.
    ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "B.TML", old));
    rig.recorder.Files().AddFile("B.TML", Pattern(1000));
    rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), c.answersBefore + 1);  // +1: the wake-up
    rig.recorder.InjectFault(AnswerPoint::Reply, c.fault);

    EXPECT_FALSE(device.ReadFile(u"B.TML", folder.Path() / "B.TML"));
    // No fault is left pending, so the read really reached the point the case names.
    EXPECT_EQ(rig.recorder.PendingFaults(AnswerPoint::Reply), 0u);
    EXPECT_EQ(Local("B.TML"), old);
    // Only B.TML remains, so no temporary file from the cut-off copy is left in the folder.
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::filesystem::path>{"B.TML"});
    // After a disconnect the recorder's mode is not checked, since the line is down.
    if (c.lineStaysUp) {
      EXPECT_FALSE(rig.recorder.FileMode()) << "a failed read leaves file mode";
    }
  }
}

// The recorder announces more than the file holds, or more than any file of it can be.
TEST_F(QVDeviceTransfer, ASizeLargerThanWhatTheRecorderSendsIsAFailure) {
  rig.recorder.Files().AddFile("C.TML", Pattern(300));
  auto sizeReply = [](std::uint32_t size) {
    std::string text = "\rC.TML ";
    // Unlike the chunk count, the size reply carries the size in little-endian order. For example,
    // 1000 (0x3E8) is sent as E8 03 00 00.
    for (int i = 0; i < 4; ++i) text += static_cast<char>((size >> (8 * i)) & 0xFF);
    return Fault::ReplyText(text + "\r>\r");
  };
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass());  // the wake-up
  rig.recorder.InjectFault(AnswerPoint::Reply, sizeReply(1000));
  EXPECT_FALSE(device.ReadFile(u"C.TML", folder.Path() / "C.TML"));
  EXPECT_TRUE(Entries(folder.Path()).empty());

  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass());
  // 0xFFFFFFF0 is 4294967280 bytes; that size is refused before the open frame goes out.
  rig.recorder.InjectFault(AnswerPoint::Reply, sizeReply(0xFFFFFFF0u));
  rig.line.ClearTranscript();
  EXPECT_FALSE(device.ReadFile(u"C.TML", folder.Path() / "C.TML"));
  EXPECT_EQ(CountWrites(Frame({0x0E, ' ', 'C', '.', 'T', 'M', 'L', '\r'})), 0u) << "not even opened";
  EXPECT_TRUE(Entries(folder.Path()).empty());
}

// Links beside the target under the names a counter could give the copy's temporary file: the
// copy lands in the target, and the file they point to stays as it was.
TEST_F(QVDeviceTransfer, LinksPlantedInTheTargetFolderRedirectNothing) {
  const Bytes content = Pattern(500);
  rig.recorder.Files().AddFile("A.TML", content);
  qvtest::TempFolder elsewhere;
  const auto victim = elsewhere.Path() / "victim";
  ASSERT_TRUE(qv::SaveFileAtomic(victim, Bytes{1, 2, 3}));
  // Plants links to `victim` under the candidate temporary names beside A.TML.
  qvtest::PlantTemporaryNameLinks(folder.Path() / "A.TML", victim);

  ASSERT_TRUE(device.ReadFile(u"A.TML", folder.Path() / "A.TML"));
  EXPECT_EQ(qv::ReadWholeFile(victim, 100), (Bytes{1, 2, 3}));
  EXPECT_FALSE(std::filesystem::is_symlink(folder.Path() / "A.TML"));
  EXPECT_EQ(Local("A.TML"), content);
}

TEST_F(QVDeviceTransfer, WritesAFileInBlocksOf1024AndTheLastRemainder) {
  const Bytes content = Pattern(2500, 3);
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "up.dat", content));
  ASSERT_TRUE(device.WriteFile(folder.Path() / "up.dat", u"up.dat", 2500));
  ASSERT_NE(rig.recorder.Files().File("UP.DAT"), nullptr);
  EXPECT_EQ(*rig.recorder.Files().File("UP.DAT"), content);
  std::vector<std::size_t> blocks;
  for (const Bytes& write : HostWrites())
    if (!write.empty() && write[0] == 'f') blocks.push_back(write.size() - 3);
  EXPECT_EQ(blocks, (std::vector<std::size_t>{1024, 1024, 452}));
  EXPECT_EQ(CountWrites(qvtest::AsBytes("OUP.DAT")), 1u) << "the name goes out in upper case";
  EXPECT_EQ(CountWrites(qvtest::AsBytes("FUP.DAT")), 1u);
}

TEST_F(QVDeviceTransfer, WritingNothingOrFromNowhereOrUnderABadNameSendsNothing) {
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "x.dat", Pattern(10)));
  rig.line.ClearTranscript();
  // A size of 0 succeeds without sending anything.
  EXPECT_TRUE(device.WriteFile(folder.Path() / "x.dat", u"X.DAT", 0));
  EXPECT_FALSE(device.WriteFile(folder.Path() / "missing.dat", u"X.DAT", 10));
  // A name containing "../", or one longer than the recorder accepts, is rejected. Every rejection
  // here happens before any byte goes out.
  EXPECT_FALSE(device.WriteFile(folder.Path() / "x.dat", u"../X.DAT", 10));
  EXPECT_FALSE(device.WriteFile(folder.Path() / "x.dat", u"LONGERNAME.DAT", 10));
  EXPECT_TRUE(HostWrites().empty());
}

// The recorder would keep a cut-off copy in place of its own file, or an empty one: a local
// file shorter than the size queued for it is refused before anything goes out.
TEST_F(QVDeviceTransfer, ALocalFileShorterThanItsSizeIsRefusedAndTheRecordersFileStays) {
  const Bytes good = Pattern(2500, 5);
  rig.recorder.Files().AddFile("UP.DAT", good);
  // Each length is shorter than the 2500 queued: empty, one byte, exactly one block, and one byte
  // short.
  for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{1024}, std::size_t{2499}}) {
    SCOPED_TRACE(length);
    ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "up.dat", Pattern(length, 3)));
    rig.line.ClearTranscript();
    EXPECT_FALSE(device.WriteFile(folder.Path() / "up.dat", u"UP.DAT", 2500));
    EXPECT_TRUE(HostWrites().empty());
    EXPECT_EQ(*rig.recorder.Files().File("UP.DAT"), good);
  }
}

// Every block was taken, but the recorder refused the close: the file did not go up.
TEST_F(QVDeviceTransfer, ACloseTheRecorderRefusesFailsTheWrite) {
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "c.dat", Pattern(1500)));
  // The simulated recorder refuses the close of C.DAT even though every block was accepted.
  rig.recorder.refusedCloses.insert("C.DAT");
  EXPECT_FALSE(device.WriteFile(folder.Path() / "c.dat", u"C.DAT", 1500));
  // The close is sent exactly once; the refusal alone fails the write.
  EXPECT_EQ(CountWrites(qvtest::AsBytes("FC.DAT")), 1u);
}

TEST_F(QVDeviceTransfer, ABlockTheRecorderRefusesFailsTheWriteAndClosesTheSession) {
  ASSERT_TRUE(qv::SaveFileAtomic(folder.Path() / "w.dat", Pattern(3000)));
  // Four replies pass and the fifth, the second block's answer, is replaced by a refusal.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 4);  // wake-up, delete, open, first block
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'f', 1}));
  EXPECT_FALSE(device.WriteFile(folder.Path() / "w.dat", u"W.DAT", 3000));
  // Even after the refused block, the close frame is sent exactly once.
  EXPECT_EQ(CountWrites(qvtest::AsBytes("FW.DAT")), 1u);
}

}  // namespace

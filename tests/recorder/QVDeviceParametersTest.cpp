// The parameter record exchange with the simulated recorder: reading by firmware version into
// the parameter copy, refusing a bad record without touching the copy, writing in chunks with
// the extension, committing, verifying and uploading the user-definition folder.
#include <gtest/gtest.h>

#include <functional>

#include "base/FileSystem.h"
#include "base/UITextTable.h"
#include "recorder/QVDevice.h"
#include "tests/recorder/ScopedDataRoot.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/recorder/ProgressLog.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Direction;
using qvtest::Fault;
using qvtest::ProgressLog;
using Bytes = std::vector<std::uint8_t>;
using Chunks = std::vector<std::pair<std::size_t, std::size_t>>;

// The builder's typical record at `length` bytes; the read cases use 1102 and 1041, the two
// lengths the copy takes in these tests.
Bytes Record(std::size_t length) { return qvtest::ParameterRecordBuilder(length).Typical().Build(); }

// What the simulated recorder stores: the record resized to kRecordLength, so a shorter record
// gets zero bytes appended. For a 1041-byte record these are the 61 zero bytes that the
// short-layout test still finds past offset 1041 after a write.
Bytes Held(const Bytes& record) {
  Bytes held = record;
  held.resize(qvtest::SimulatedRecorder::kRecordLength);
  return held;
}

// One rig and one device are shared across a test. Tests that need another firmware per case build
// their own rig2 and CQVDevice, so nothing from an earlier case carries over.
class QVDeviceParameters : public ::testing::Test {
 protected:
  // German UI texts are loaded because the progress expectations compare German strings. The
  // user-definition folder must exist before a read stores SWGLEAR.DAT in it.
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    std::filesystem::create_directories(qv::UserDefinitionFolder());
  }
  // A recorder at `version` holding the typical record of its length.
  void UseFirmware(const std::string& version) {
    rig.recorder.firmwareVersion = version;
    // The version is set first, since the record's length is asked of the recorder for that
    // version.
    rig.recorder.parameterRecord = Held(Record(rig.recorder.RecordLengthForVersion()));
  }
  // The device's parameter copy as a plain byte vector. std::as_const makes the call use the const
  // overload of Data().
  Bytes Copy() const {
    const auto data = std::as_const(device.m_intern).Data();
    return {data.begin(), data.end()};
  }
  std::size_t RecordBytesSent() const {
    for (const auto& entry : rig.line.Transcript())
      if (entry.direction == Direction::ToHost && !entry.bytes.empty() && entry.bytes[0] == 'p') return entry.bytes.size() - 1;
    return 0;
  }

  // Declared before rig and device, so it is constructed first and destroyed last.
  qvtest::ScopedDataRoot root;
  qvtest::RecorderRig rig;
  // Built from the rig's library. This works because rig is declared above it and members are
  // initialised in declaration order.
  CQVDevice device{rig.Library()};
};

// Each case gets a fresh rig and device so the firmware and record differ per case. The pairs tie
// 1.42 and 1.27 to 1102 bytes, 1.26 and 1.06 to 1041, and 1.05 to 1041 in the old format.
TEST_F(QVDeviceParameters, ReadsTheRecordOfEachFirmwareIntoTheCopy) {
  struct Case {
    const char* version;
    std::uint32_t length;
    bool oldFormat;
  };
  for (const Case& c : {Case{"1.42", 1102, false}, Case{"1.27", 1102, false}, Case{"1.26", 1041, false},
                        Case{"1.06", 1041, false}, Case{"1.05", 1041, true}}) {
    SCOPED_TRACE(c.version);
    qvtest::RecorderRig rig2;
    CQVDevice reader{rig2.Library()};
    rig2.recorder.firmwareVersion = c.version;
    const Bytes record = Record(c.length);
    rig2.recorder.parameterRecord = Held(record);
    // A zero-filled limit-set file of kLimitSetFileSize on the recorder gives the user-settings
    // step something to fetch. The case later checks that it landed in the local user-definition
    // folder.
    rig2.recorder.Files().AddFile("FEDRESU/SWGLEAR.DAT", Bytes(CQVInternStruct::kLimitSetFileSize, 0));
    // Set beforehand so the case shows that a good read clears it.
    reader.m_settingsChanged = true;
    ProgressLog progress;

    ASSERT_TRUE(reader.ReadParameters(&progress));
    const auto data = std::as_const(reader.m_intern).Data();
    // Compared with the unpadded record: the copy takes only the bytes of its own length, not
    // Held's padding.
    EXPECT_EQ(Bytes(data.begin(), data.end()), record);
    EXPECT_EQ(reader.m_intern.m_length, c.length);
    EXPECT_EQ(reader.m_intern.m_oldFormat, c.oldFormat);
    // The copy's version is the firmware string read as a float, e.g. "1.26" gives 1.26f.
    EXPECT_FLOAT_EQ(reader.m_intern.m_version, std::stof(c.version));
    EXPECT_TRUE(reader.m_intern.m_valid);
    EXPECT_EQ(reader.m_intern.m_sensitivityZ, 25876);
    EXPECT_TRUE(reader.m_settingsRead);
    EXPECT_FALSE(reader.m_settingsChanged);
    EXPECT_EQ(progress.texts, (std::vector<std::u16string>{u"Lese Parameter", u"Lese Benutzereinstellungen"}));
    EXPECT_TRUE(std::filesystem::exists(qv::UserDefinitionFolder() / "SWGLEAR.DAT"));
    // A read ends outside file mode, with the recorder's current path back at its root, which is
    // empty here.
    EXPECT_FALSE(rig2.recorder.FileMode());
    EXPECT_EQ(rig2.recorder.Files().CurrentPath(), "");
  }
}

// Each bad read leaves the copy and that settings were read exactly as they were, and closes the
// bridge.
TEST_F(QVDeviceParameters, ABadRecordLeavesTheCopyAsItWas) {
  struct Case {
    const char* what;
    std::optional<Fault> fault;  // on the 'p' answer
    bool badCheckWord;
  };
  // The record can arrive whole but with a wrong check word, or the 'p' answer can be cut to 600
  // bytes, never come, or be echoed with 'q'.
  const Case cases[] = {
      {"a wrong check word", std::nullopt, true},
      {"a record cut short", Fault::Short(600), false},
      {"no answer", Fault::Silence(), false},
      {"a wrong echo", Fault::Replace({'q'}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture's device is reused across cases. Since each read is meant to fail, the copy
    // compared against stays the one the device began with.
    UseFirmware("1.42");
    if (c.badCheckWord) rig.recorder.parameterRecord = qvtest::ParameterRecordBuilder().Typical().Raw();
    if (c.fault) {
      // Injected faults are used one per reply, in order. Two passes let two replies through, so
      // the case's fault lands on the answer to 'p'.
      rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 2);  // clock, version
      rig.recorder.InjectFault(AnswerPoint::Reply, *c.fault);
    }
    // The copy and one decoded field are snapshotted before the read. Both flags are set true so
    // that a read which resets them would show.
    const Bytes before = Copy();
    const auto sensitivity = device.m_intern.m_sensitivityZ;
    device.m_settingsRead = true;
    device.m_settingsChanged = true;

    // A null progress log is passed, so the read must run without one.
    EXPECT_FALSE(device.ReadParameters(nullptr));
    EXPECT_EQ(Copy(), before);
    EXPECT_EQ(device.m_intern.m_sensitivityZ, sensitivity);
    EXPECT_FALSE(device.m_intern.m_oldFormat);
    EXPECT_TRUE(device.m_settingsRead);
    EXPECT_TRUE(device.m_settingsChanged);
    // A failed read also closes the bridge.
    EXPECT_FALSE(device.IsOpen());
  }
}

// A read comes first so the copy holds the recorder's record; then one field is changed and
// encoded so the write carries different bytes. The transcript is cleared so only the write's
// traffic is counted.
TEST_F(QVDeviceParameters, WritesInChunksWithTheExtensionCommitsVerifiesAndUploadsTheUserFolder) {
  UseFirmware("1.42");
  ASSERT_TRUE(device.ReadParameters(nullptr));
  device.m_intern.m_sensitivityZ = 30000;
  device.m_intern.Encode();
  device.m_settingsChanged = true;
  rig.line.ClearTranscript();
  ProgressLog progress;

  ASSERT_TRUE(device.WriteParameters(&progress));
  // The record goes in 245-byte chunks. Four full ones and a 61-byte fifth cover offsets 0 to 1041
  // (4 · 245 + 61 = 1041). The extension follows as a sixth 61-byte chunk at offset 1045.
  EXPECT_EQ(rig.recorder.RecordChunks(), (Chunks{{0, 245}, {245, 245}, {490, 245}, {735, 245}, {980, 61}, {1045, 61}}));
  EXPECT_EQ(rig.recorder.RecordCommits(), 1);
  EXPECT_EQ(rig.recorder.parameterRecord, Copy());
  // Collects, in order, the size of each 'w' write and the code of each one-byte 'e', 'g' or 'p'
  // write. Sizes and codes share one vector; a size of 5 cannot be mistaken for 'e', which is 101.
  std::vector<std::size_t> recordWrites;
  for (const Bytes& write : rig.line.Writes(Direction::ToRecorder))
    if (write.size() == 1 && (write[0] == 'e' || write[0] == 'g' || write[0] == 'p')) {
      recordWrites.push_back(write[0]);
    } else if (!write.empty() && write[0] == 'w') {
      recordWrites.push_back(write.size());
    }
  // After the six chunks come 'e', 'g' and 'p', each in a write of its own and in that order.
  EXPECT_EQ(recordWrites, (std::vector<std::size_t>{5, 5, 5, 5, 5, 5, 'e', 'g', 'p'}))
      << "each chunk's head of five bytes; its rest goes out in a second write";
  // The local limit-set file is read with a cap of 1 << 20 = 1,048,576 bytes. The recorder's
  // uploaded SWGLEAR.DAT must equal it byte for byte.
  const auto local = qv::ReadWholeFile(LimitSetFilePath(), 1 << 20);
  ASSERT_TRUE(local.has_value());
  ASSERT_NE(rig.recorder.Files().File("FEDRESU/SWGLEAR.DAT"), nullptr);
  EXPECT_EQ(*rig.recorder.Files().File("FEDRESU/SWGLEAR.DAT"), *local);
  // Cleared here, after both record and user folder went through; the upload-failure test shows it
  // stays set otherwise.
  EXPECT_FALSE(device.m_settingsChanged);
  EXPECT_EQ(progress.texts, (std::vector<std::u16string>{u"Schreibe Parameter", u"Schreibe Benutzereinstellungen"}));
  EXPECT_FALSE(rig.recorder.FileMode());
}

// Below 1.27 the copy holds 1041 bytes (below 1.06 in the old layout, kept as read): there is
// no extension to send, and the recorder keeps its own.
TEST_F(QVDeviceParameters, ARecordOfTheShortLayoutIsWrittenWithoutAnExtension) {
  // Each version gets its own rig and device, so the held record and firmware differ per case.
  for (const char* version : {"1.26", "1.05"}) {
    SCOPED_TRACE(version);
    qvtest::RecorderRig rig2;
    CQVDevice writer{rig2.Library()};
    rig2.recorder.firmwareVersion = version;
    rig2.recorder.parameterRecord = Held(Record(1041));
    ASSERT_TRUE(writer.ReadParameters(nullptr));
    writer.m_intern.m_sensitivityZ = 30001;
    writer.m_intern.Encode();
    const auto data = std::as_const(writer.m_intern).Data();
    const Bytes written(data.begin(), data.end());
    // Guards that the copy stays at the short length after encoding.
    ASSERT_EQ(written.size(), 1041u);

    ASSERT_TRUE(writer.WriteParameters(nullptr));
    // Five chunks only: 4 · 245 + 61 = 1041, and no sixth chunk at 1045.
    EXPECT_EQ(rig2.recorder.RecordChunks(), (Chunks{{0, 245}, {245, 245}, {490, 245}, {735, 245}, {980, 61}}));
    EXPECT_EQ(Bytes(rig2.recorder.parameterRecord.begin(), rig2.recorder.parameterRecord.begin() + 1041), written);
    // The 61 bytes past 1041 are still Held's zero padding, so the write left the recorder's
    // extension as it was.
    EXPECT_EQ(Bytes(rig2.recorder.parameterRecord.begin() + 1041, rig2.recorder.parameterRecord.end()), Bytes(61, 0));
  }
}

// ReadBackParameters is called directly, so the test connects first. The 'g' reply is delayed 4900
// ms, which is 100 ms inside five seconds, and then 5100 ms, which is 100 ms past it.
TEST_F(QVDeviceParameters, TheReadBackWaitsFiveSecondsForTheRecorderToPrepare) {
  UseFirmware("1.26");
  ASSERT_TRUE(device.Connect());
  // Zero-initialised, so the check on the bytes past 1041 shows whether the read-back wrote any
  // there for a 1041-byte firmware.
  CQVDevice::RecordBuffer buffer{};
  rig.recorder.rawReplyDelayMs['g'] = 4900;
  device.m_settingsChanged = true;
  ASSERT_TRUE(device.ReadBackParameters(buffer));
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 1041, rig.recorder.parameterRecord.begin()));
  EXPECT_TRUE(std::all_of(buffer.begin() + 1041, buffer.end(), [](std::uint8_t b) { return b == 0; }));
  // A successful read-back counts as settings read and clears settingsChanged.
  EXPECT_TRUE(device.m_settingsRead);
  EXPECT_FALSE(device.m_settingsChanged);

  // A read-back that fails says nothing about the settings held.
  rig.recorder.rawReplyDelayMs['g'] = 5100;
  // The buffer is reused, so only the flags and the bridge are checked after the failure.
  EXPECT_FALSE(device.ReadBackParameters(buffer));
  EXPECT_TRUE(device.m_settingsRead);
  EXPECT_FALSE(device.IsOpen());
}

// The commit 'e' is answered after 9000 ms and then after 11000 ms, either side of ten seconds.
// Before the second write the files under FEDRESU are counted, to show that the failed commit
// added none.
TEST_F(QVDeviceParameters, ACommitAnsweredWithinTenSecondsCountsAndALaterOneClosesTheBridge) {
  UseFirmware("1.42");
  ASSERT_TRUE(device.ReadParameters(nullptr));
  rig.recorder.rawReplyDelayMs['e'] = 9000;
  EXPECT_TRUE(device.WriteParameters(nullptr));

  rig.recorder.rawReplyDelayMs['e'] = 11000;
  rig.recorder.Files().AddFolder("FEDRESU");
  const std::size_t uploadsBefore = rig.recorder.Files().FileNames("FEDRESU").size();
  EXPECT_FALSE(device.WriteParameters(nullptr));
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(rig.recorder.Files().FileNames("FEDRESU").size(), uploadsBefore);
}

TEST_F(QVDeviceParameters, AReadBackThatDiffersFailsAndUploadsNothing) {
  UseFirmware("1.42");
  ASSERT_TRUE(device.ReadParameters(nullptr));
  device.m_intern.m_sensitivityZ = 31000;
  device.m_intern.Encode();
  // The recorder answers the commit but keeps its old record.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 8);  // clock, version, six chunks
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'e'}));
  device.m_settingsChanged = true;
  // The read-back brings the old record, not the copy holding 31000, so the write fails before any
  // upload.
  EXPECT_FALSE(device.WriteParameters(nullptr));
  EXPECT_EQ(rig.recorder.RecordCommits(), 0);
  EXPECT_TRUE(rig.recorder.Files().FileNames("FEDRESU").empty());
  EXPECT_TRUE(device.m_settingsChanged) << "the recorder does not hold the copy";
}

// The limit-set file is refused by name. The record write and commit succeed, but the user-folder
// upload does not.
TEST_F(QVDeviceParameters, AWriteWhoseUserFolderUploadFailsKeepsTheSettingsChanged) {
  UseFirmware("1.42");
  ASSERT_TRUE(device.ReadParameters(nullptr));
  device.m_settingsChanged = true;
  rig.recorder.refusedWrites.insert("SWGLEAR.DAT");
  rig.line.ClearTranscript();

  EXPECT_FALSE(device.WriteParameters(nullptr));
  // One commit shows the record part of the write went through before the upload failed.
  EXPECT_EQ(rig.recorder.RecordCommits(), 1);
  const auto writes = rig.line.Writes(Direction::ToRecorder);
  EXPECT_EQ(std::count(writes.begin(), writes.end(), qvtest::AsBytes("OSWGLEAR.DAT")), 1)
      << "the limit-set file was written here and offered to the recorder";
  EXPECT_EQ(rig.recorder.Files().File("FEDRESU/SWGLEAR.DAT"), nullptr);
  EXPECT_TRUE(device.m_settingsChanged);
  EXPECT_FALSE(rig.recorder.FileMode());
}

// Four passes let the clock, the version and the first two chunk answers through, and the third
// chunk goes unanswered. The write must then stop: bridge closed, no commit counted, the
// recorder's record unchanged and no 'e' ever written.
TEST_F(QVDeviceParameters, ARecorderThatStopsDuringTheChunksGetsNoCommit) {
  UseFirmware("1.42");
  ASSERT_TRUE(device.ReadParameters(nullptr));
  const Bytes held = rig.recorder.parameterRecord;
  device.m_intern.m_sensitivityZ = 31000;
  device.m_intern.Encode();
  rig.line.ClearTranscript();
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 4);  // clock, version, two chunks
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence());
  EXPECT_FALSE(device.WriteParameters(nullptr));
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(rig.recorder.RecordCommits(), 0);
  EXPECT_EQ(rig.recorder.parameterRecord, held);
  for (const Bytes& write : rig.line.Writes(Direction::ToRecorder)) EXPECT_NE(write, Bytes{'e'});
}

}  // namespace

namespace {

// The record of the recorder with serial number 12 34 56 78 9A `last`.
Bytes RecordOfSerial(std::uint8_t last) { return qvtest::ParameterRecordBuilder().Typical().U8(972, last).Build(); }

// Identification reads the connected recorder's record without touching the copy or the held
// serial. Before any read nothing is held, so even a readable recorder is kOther. The serial shows
// as lower-case hex, 12 34 56 78 9A BC giving 123456789abc.
TEST_F(QVDeviceParameters, TheConnectedRecorderIsToldApartByTheSerialNumberInItsRecord) {
  UseFirmware("1.42");
  EXPECT_FALSE(device.HoldsRecorder());
  rig.recorder.parameterRecord = RecordOfSerial(0xBC);
  const CQVDevice::ConnectedRecorder none = device.IdentifyConnectedRecorder();
  EXPECT_EQ(none.match, CQVDevice::RecorderMatch::kOther) << "nothing is held";
  EXPECT_EQ(none.serial, u"123456789abc");

  ASSERT_TRUE(device.ReadParameters(nullptr));
  EXPECT_EQ(device.HeldSerial(), u"123456789abc");
  const Bytes copy = Copy();
  const struct {
    const char* name;
    std::function<void()> plug;
    CQVDevice::RecorderMatch match;
    std::u16string serial;
  } cases[] = {
      {"the same recorder", [] {}, CQVDevice::RecorderMatch::kHeld, u"123456789abc"},
      {"another recorder", [&] { rig.recorder.parameterRecord = RecordOfSerial(0xBD); }, CQVDevice::RecorderMatch::kOther,
       u"123456789abd"},
      {"one whose record is damaged", [&] { rig.recorder.parameterRecord[500] ^= 0xFF; },
       CQVDevice::RecorderMatch::kUnreadable, u""},
      {"one that does not answer the record", [&] { rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 1);
                                                    // One pass lets a reply through before the silence
                                                    // falls on the record's answer.
                                                    rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Silence()); },
       CQVDevice::RecorderMatch::kUnreadable, u""},
      {"one that gives no version", [&] { rig.recorder.bootloader.SwitchOff(); }, CQVDevice::RecorderMatch::kSilent, u""},
  };
  // In this order: the last one stays switched off.
  for (const auto& c : cases) {
    // Each case starts from the held recorder's record, so only its own plug changes it.
    rig.recorder.parameterRecord = RecordOfSerial(0xBC);
    c.plug();
    const CQVDevice::ConnectedRecorder connected = device.IdentifyConnectedRecorder();
    EXPECT_EQ(connected.match, c.match) << c.name;
    EXPECT_EQ(connected.serial, c.serial) << c.name;
    EXPECT_EQ(Copy(), copy) << c.name << ": the copy is not touched";
    EXPECT_EQ(device.HeldSerial(), u"123456789abc") << c.name;
  }
}

// The rides listed and marked belong to the recorder whose record is held: taking another
// recorder's record drops them, taking the same one's keeps them.
TEST_F(QVDeviceParameters, AnotherRecordersRecordDropsTheListedRidesAndTheirMarks) {
  // Taking a record with the same serial keeps the listed rides and the mark. A damaged record is
  // refused and also keeps them. Only a readable record of another serial drops both.
  UseFirmware("1.42");
  ASSERT_TRUE(device.TakeRecord(RecordOfSerial(0xBC), 1.42f));
  // Two rides are listed so that their dropping can be seen.
  device.m_copiedFiles = {{u"A.TML", false, false, 10}, {u"B.TML", false, false, 11}};
  ASSERT_TRUE(device.MarkForDeletion(1));

  ASSERT_TRUE(device.TakeRecord(RecordOfSerial(0xBC), 1.42f));
  EXPECT_EQ(device.m_copiedFiles.size(), 2u);
  EXPECT_TRUE(device.m_markedForDeletion);

  // Byte 500 is flipped, as in the identification test, to make the record unreadable.
  Bytes unreadable = RecordOfSerial(0xBD);
  unreadable[500] ^= 0xFF;
  EXPECT_FALSE(device.TakeRecord(unreadable, 1.42f));
  EXPECT_EQ(device.m_copiedFiles.size(), 2u);

  ASSERT_TRUE(device.TakeRecord(RecordOfSerial(0xBD), 1.42f));
  EXPECT_EQ(device.HeldSerial(), u"123456789abd");
  EXPECT_TRUE(device.m_copiedFiles.empty());
  EXPECT_FALSE(device.m_markedForDeletion);
}

}  // namespace

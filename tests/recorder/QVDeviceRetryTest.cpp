// A read of the recorder's settings that fails on the record's answer, and the read after it, and a
// garbled reply on the file-system channel and the command after it: what the failed answer still
// brings is not taken for the next one, whether the retry comes at once or seconds later, through
// the fake library and through our CP2110 library.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/FolderPaths.h"
#include "base/UITextTable.h"
#include "recorder/QVDevice.h"
#include "tests/recorder/ScopedDataRoot.h"
#include "tests/support/measdata/ParameterRecordBuilder.h"
#include "tests/support/recorder/RecorderRig.h"

namespace {

using qvtest::Fault;
using qvtest::RecorderRig;
using Bytes = std::vector<std::uint8_t>;

class QVDeviceRetry : public ::testing::TestWithParam<RecorderRig::Way> {
 protected:
  void SetUp() override {
    qv::LoadGermanUITexts(g_UIText);
    std::filesystem::create_directories(qv::UserDefinitionFolder());
  }
  qvtest::ScopedDataRoot root;
};

Bytes CopyOf(const CQVDevice& device) {
  const auto data = device.m_intern.Data();
  return {data.begin(), data.end()};
}

TEST_P(QVDeviceRetry, TheReadAfterAFailedRecordAnswerGetsTheWholeRecord) {
  struct Case {
    const char* name;
    Fault fault;  // on the answer to 'p': the echo, then the record
    std::uint32_t pauseMs;
  };
  const Case cases[] = {
      {"garbled echo, retried at once", Fault::Corrupt(), 0},
      {"garbled echo, read again 5 s later", Fault::Corrupt(), 5000},
      {"record cut short", Fault::Short(600), 0},
      {"no answer", Fault::Silence(), 0},
  };
  const Bytes record = qvtest::ParameterRecordBuilder().Typical().Build();
  for (const Case& c : cases) {
    RecorderRig rig(GetParam());
    rig.recorder.parameterRecord = record;
    rig.recorder.Files().AddFile("FEDRESU/SWGLEAR.DAT", Bytes(CQVInternStruct::kLimitSetFileSize, 0));
    CQVDevice device{rig.Library()};
    const Bytes factory = CopyOf(device);
    rig.recorder.InjectFaultOn("p", {c.fault});

    EXPECT_FALSE(device.ReadParameters(nullptr)) << c.name;
    EXPECT_FALSE(device.m_settingsRead) << c.name;
    EXPECT_EQ(CopyOf(device), factory) << c.name;
    rig.clock.Sleep(c.pauseMs);

    EXPECT_TRUE(device.ReadParameters(nullptr)) << c.name;
    EXPECT_EQ(CopyOf(device), record) << c.name;
    EXPECT_TRUE(device.m_settingsRead) << c.name;
    EXPECT_FALSE(device.m_settingsChanged) << c.name;
    EXPECT_EQ(device.GetVersion(), 1.42f) << c.name;
    EXPECT_EQ(rig.recorder.PendingFaultsOn("p"), 0u) << c.name;
  }
}

// The same on the file-system channel, whose failures leave the bridge open: the rest of a garbled
// reply is not taken for the next command's acknowledgement or reply, so the next command goes
// out once and gets its own answer.
TEST_P(QVDeviceRetry, TheCommandAfterAGarbledFileSystemReplyGetsItsOwnAnswer) {
  RecorderRig rig(GetParam());
  for (int i = 0; i < 40; ++i) rig.recorder.Files().AddFile("M0000000/M" + std::to_string(1000 + i) + ".TML", Bytes(300 + i, 1));
  CQVDevice device{rig.Library()};
  ASSERT_TRUE(device.ChangeDir(CQVDevice::kMeasurementFolder));
  const auto sent = [&rig](const std::string& payload) {
    std::size_t count = 0;
    for (const Bytes& write : rig.line.Writes(qvtest::Direction::ToRecorder))
      if (write.size() == payload.size() + 2 && std::equal(payload.begin(), payload.end(), write.begin() + 2)) ++count;
    return count;
  };

  rig.recorder.InjectFaultOn("\x01 M1003.TML", {Fault::Corrupt()});
  EXPECT_FALSE(device.GetFileSize(u"M1003.TML"));
  EXPECT_EQ(device.GetFileSize(u"M1004.TML"), 304u);
  EXPECT_EQ(sent("\x01 M1004.TML\r"), 1u) << "sent once, acknowledged by its own ':'";

  rig.recorder.InjectFaultOn("\x01 M0000000", {Fault::Corrupt()});
  EXPECT_FALSE(device.ReadDir(-1, true));
  EXPECT_EQ(device.GetFileSize(u"M1005.TML"), 305u);
  EXPECT_EQ(sent("\x01 M1005.TML\r"), 1u);
  ASSERT_TRUE(device.ReadDir(-1, true));
  EXPECT_EQ(device.m_dirFiles.size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Ways, QVDeviceRetry, testing::Values(RecorderRig::Way::FakeLibrary, RecorderRig::Way::Cp2110Reports),
                         [](const testing::TestParamInfo<RecorderRig::Way>& info) { return qvtest::WayName(info.param); });

}  // namespace

// A read of the recorder's settings that fails on the record's answer, and the read after it: what
// the failed answer still brings is not taken for the next one, whether the retry comes at once or
// seconds later, through the fake library and through our CP2110 library.
#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(Ways, QVDeviceRetry, testing::Values(RecorderRig::Way::FakeLibrary, RecorderRig::Way::Cp2110Reports),
                         [](const testing::TestParamInfo<RecorderRig::Way>& info) { return qvtest::WayName(info.param); });

}  // namespace

// The trace lines of the recorder link: a failing exchange leaves, in order, the lines that say
// what was asked and where it failed.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/AtomicFile.h"
#include "recorder/QVDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TraceLog.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Bytes;
using qvtest::Fault;
using Lines = std::vector<std::string>;

// One named case: `what` labels the failure under SCOPED_TRACE, and `run` both causes it and
// returns the exact lines expected.
struct TraceCase {
  const char* what;
  // Prepares the recorder and the local folder, runs the failing operation, and gives the lines
  // it must leave.
  std::function<Lines(qvtest::RecorderRig&, CQVDevice&, const std::filesystem::path&)> run;
};

// The cases run in this order inside one test, and each gets its own rig, device and temporary
// folder.
const TraceCase kCases[] = {
    {"a folder the recorder lacks",
     [](qvtest::RecorderRig&, CQVDevice& device, const std::filesystem::path&) {
       EXPECT_FALSE(device.ChangeDir(u"m9999999"));
       // The name goes in as "m9999999" but is traced in upper case; the spelling of every
       // expected line is compared character by character.
       return Lines{"Change Dir=M9999999\n", "Change Dir not successfull\n", "Close Transfer\n"};
     }},
    {"a recorder that never wakes up",
     [](qvtest::RecorderRig& rig, CQVDevice& device, const std::filesystem::path&) {
       // Seven acknowledgements stay silent. The expected trace has six waiting lines, then the
       // failed wake-up, the failed folder change and the close.
       rig.recorder.InjectFault(AnswerPoint::Acknowledge, Fault::Silence(), 7);
       EXPECT_FALSE(device.ChangeDir(CQVDevice::kMeasurementFolder));
       Lines lines{"Change Dir=M0000000\n"};
       lines.insert(lines.end(), 6, "Waiting for MINUS\n");
       lines.insert(lines.end(), {"Wake up not successfull\n", "Change Dir not successfull\n", "Close Transfer\n"});
       return lines;
     }},
    {"a file the recorder will not open",
     [](qvtest::RecorderRig& rig, CQVDevice& device, const std::filesystem::path& folder) {
       rig.recorder.Files().AddFile("B.TML", Bytes(1000, 7));
       // Two replies pass (wake-up, size query) and the third, the open, is answered with "FN\r".
       // The trace then ends with the close before the read's own failure line.
       rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 2);  // wake-up, size
       rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("FN\r"));
       EXPECT_FALSE(device.ReadFile(u"b.tml", folder / "B.TML"));
       return Lines{"Read file=B.TML\n",          "Get file size=B.TML\n",        "file size=1000\n",
                    "Open File=B.TML for=1\n",    "Open file not successfull\n",  "Close Transfer\n",
                    "Read file not successfull\n"};
     }},
    {"a local file that is not there",
     [](qvtest::RecorderRig&, CQVDevice& device, const std::filesystem::path& folder) {
       // The expected trace has no "Close Transfer" line, so a missing local file fails without a
       // transfer being closed. Its line has no space after "src:", unlike the block failure
       // below; both are matched as written.
       EXPECT_FALSE(device.WriteFile(folder / "missing.dat", u"x.dat", 10));
       return Lines{"Write file=X.DAT\n",
                    "1 Write file not successfull src:" + (folder / "missing.dat").string() + " dest:X.DAT\n"};
     }},
    {"a block the recorder refuses",
     [](qvtest::RecorderRig& rig, CQVDevice& device, const std::filesystem::path& folder) {
       EXPECT_TRUE(qv::SaveFileAtomic(folder / "w.dat", Bytes(3000, 1)));
       // Four replies pass and the fifth, the answer to the second block, is replaced. The failure
       // line therefore reports 1024 of 3000 bytes sent.
       rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Pass(), 4);  // wake-up, delete, open, first block
       rig.recorder.InjectFault(AnswerPoint::Reply, Fault::Replace({'f', 1}));
       EXPECT_FALSE(device.WriteFile(folder / "w.dat", u"w.dat", 3000));
       return Lines{"Write file=W.DAT\n",
                    "Open File=W.DAT\n",
                    "Delete file=W.DAT\n",
                    "Write file not successfull src: " + (folder / "w.dat").string() + " dest:W.DAT, 1024/3000\n",
                    "Close File=W.DAT\n"};
     }},
};

TEST(QVDeviceTrace, AFailingExchangeLeavesItsLinesInOrder) {
  for (const TraceCase& c : kCases) {
    SCOPED_TRACE(c.what);
    qvtest::RecorderRig rig;
    CQVDevice device{rig.Library()};
    qvtest::TempFolder folder;
    ASSERT_TRUE(device.Connect());
    // The log is created after Connect, so the comparison covers only the lines the case's own
    // operation leaves.
    qvtest::TraceLog log;
    const Lines expected = c.run(rig, device, folder.Path());
    EXPECT_EQ(log.Texts(), expected);
  }
}

}  // namespace

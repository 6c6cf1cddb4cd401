// Flashing through the simulated bootloader: catching it, its commands, the answers to a line
// (resends wherever '*' stands, silence, endless refusals), whole flashes and their progress.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "base/UITextTable.h"
#include "recorder/QVDevice.h"
#include "tests/support/TempFolder.h"
#include "tests/support/recorder/IntelHexBuilder.h"
#include "tests/support/recorder/ProgressLog.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::Bytes;
using qvtest::Direction;
using qvtest::RecorderRig;
using LineReply = qvtest::SimulatedBootloader::LineReply;
using Strings = std::vector<std::string>;

Bytes B(std::string_view text) { return qvtest::AsBytes(text); }

CIntelHexImage Image(const qvtest::IntelHexBuilder& builder) {
  CIntelHexImage::Error error;
  std::optional<CIntelHexImage> image = CIntelHexImage::Parse(builder.Bytes(), error);
  EXPECT_TRUE(image) << static_cast<int>(error.fault) << " in line " << error.line;
  return std::move(*image);
}

// Each line of `builder` as the bootloader gets it.
Strings SentLines(const qvtest::IntelHexBuilder& builder) {
  Strings lines;
  for (const std::string& line : builder.Lines()) lines.push_back(line + "\r");
  return lines;
}

class Bootloader : public ::testing::Test {
 protected:
  void SetUp() override { qv::LoadGermanUITexts(g_UIText); }
  qvtest::SimulatedBootloader& Loader() { return rig.recorder.bootloader; }
  std::uint64_t NowMs() const { return rig.clock.NowMicroseconds() / 1000; }
  // When each write of `bytes` to the recorder began, in ms.
  std::vector<std::uint64_t> WriteTimesMs(const Bytes& bytes) const {
    std::vector<std::uint64_t> times;
    for (const qvtest::TranscriptEntry& entry : rig.line.Transcript())
      if (entry.direction == Direction::ToRecorder && entry.bytes == bytes)
        times.push_back(entry.timeMicroseconds / 1000);
    return times;
  }
  // Caught, entered and prepared: the bootloader waits for the first line.
  void ReadyForLines() {
    ASSERT_TRUE(device.EnterBootloader());
    ASSERT_TRUE(device.SendBootloaderCommand('1', '>'));
    ASSERT_TRUE(device.SendBootloaderCommand('2', ':'));
  }

  RecorderRig rig;
  CQVDevice device{rig.Library()};
};

TEST_F(Bootloader, ABootloaderThatAnswersTheFirstPlusIsEnteredAtOnce) {
  Loader().listenAfterMs = 0;
  ASSERT_TRUE(device.EnterBootloader());
  EXPECT_EQ(rig.line.Writes(Direction::ToRecorder), (std::vector<Bytes>{B("rR"), B("+"), B("~")}));
  EXPECT_EQ(rig.line.AllBytes(Direction::ToHost), B("R+>"));
  EXPECT_EQ(rig.recorder.Events(), (Strings{"restart", "bootloader"}));
  EXPECT_TRUE(device.IsOpen());
}

TEST_F(Bootloader, PlusGoesOutUntilTheStartingRecorderListens) {
  Loader().listenAfterMs = 300;
  ASSERT_TRUE(device.EnterBootloader());
  const std::vector<std::uint64_t> plus = WriteTimesMs(B("+"));
  ASSERT_GT(plus.size(), 10u);
  const std::uint64_t restart = WriteTimesMs(B("rR")).front();
  EXPECT_LT(plus[plus.size() - 2], restart + 300) << "the '+' before the last was not heard";
  EXPECT_GE(plus.back(), restart + 300);
  // A read of 10 ms between the first two; from then on a pause of 5 ms and a read.
  EXPECT_EQ(plus[1] - plus[0], 10u);
  for (std::size_t i = 2; i < plus.size(); ++i) EXPECT_EQ(plus[i] - plus[i - 1], 15u);
}

// A bootloader that greets with its prompt when it is caught: what it sent before '~' went out
// is discarded, so the '>' taken is its answer to '~', and no answer is left over to be taken
// for the answer to the next command.
TEST_F(Bootloader, WhatArrivedWithTheCatchIsNotTakenForTheAnswerToTilde) {
  Loader().caughtAnswer = "+\r\nBL>";
  ASSERT_TRUE(device.EnterBootloader());
  EXPECT_EQ(rig.line.AllBytes(Direction::ToHost), B("R+\r\nBL>>"));
  rig.line.Wait(100);
  EXPECT_EQ(rig.line.HostArrivedCount(), 0u) << "an answer is left unread";

  ASSERT_TRUE(device.SendBootloaderCommand('1', '>'));
  rig.line.Wait(100);
  EXPECT_EQ(rig.line.HostArrivedCount(), 0u);
  EXPECT_EQ(rig.line.AllBytes(Direction::ToHost), B("R+\r\nBL>>>"));
}

TEST_F(Bootloader, ABootloaderNotCaughtWithin20SecondsClosesTheBridge) {
  Loader().listens = false;
  EXPECT_FALSE(device.EnterBootloader());
  EXPECT_FALSE(device.IsOpen());
  const std::vector<std::uint64_t> plus = WriteTimesMs(B("+"));
  ASSERT_FALSE(plus.empty());
  EXPECT_LT(plus.back(), plus.front() + 20000);
  EXPECT_GE(NowMs(), plus.front() + 20000);
  EXPECT_LT(NowMs(), plus.front() + 20000 + 20);
  EXPECT_TRUE(WriteTimesMs(B("~")).empty());
  EXPECT_EQ(rig.recorder.Events(), Strings{"restart"});
}

TEST_F(Bootloader, WithoutABridgeTheBootloaderIsGivenUpAfterWaiting10SecondsForIt) {
  rig.line.Unplug();
  const std::uint64_t start = NowMs();
  EXPECT_FALSE(device.EnterBootloader());
  EXPECT_GE(NowMs(), start + 10000);
  EXPECT_LT(NowMs(), start + 10000 + 20);
  EXPECT_TRUE(rig.line.Transcript().empty());
}

TEST_F(Bootloader, ACommandNotAnsweredWithin10SecondsClosesTheBridge) {
  ASSERT_TRUE(device.Connect());
  const std::uint64_t start = NowMs();
  EXPECT_FALSE(device.SendBootloaderCommand('1', '>')) << "the firmware does not know '1'";
  EXPECT_GE(NowMs(), start + 10000);
  EXPECT_LT(NowMs(), start + 10000 + 50);
  EXPECT_FALSE(device.IsOpen());
  EXPECT_FALSE(device.SendBootloaderCommand('1', '>')) << "nothing is written to a closed bridge";
  EXPECT_EQ(rig.line.Writes(Direction::ToRecorder), std::vector<Bytes>{B("1")});

  ASSERT_TRUE(device.Connect());
  EXPECT_TRUE(device.SendBootloaderCommand('4', 0)) << "no answer is waited for";
}

// The answers to one line: ':' or '>' first take it, bytes up to '>' take it unless a '*' is
// among them, the first byte included; a line is sent at most 10 times and never 1000 ms or
// more after its first send.
TEST_F(Bootloader, EachAnswerToALineDecidesWhetherItIsSentAgain) {
  struct Case {
    const char* what;
    std::vector<LineReply> replies;  // to the sends in order
    LineReply others;                // to every later send
    bool taken;
    std::size_t sends;
  };
  const Case cases[] = {
      {"':' first", {{":"}}, {":"}, true, 1},
      {"'>' first", {{">"}}, {":"}, true, 1},
      {"'x', 'y', '>'", {{"xy>"}}, {":"}, true, 1},
      {"'z', '*', '>', then ':'", {{"z*>"}}, {":"}, true, 2},
      {"'*' first, then '>'", {{"*>"}}, {":"}, true, 2},
      {"'*' first, then ':' and '>'", {{"*:>"}}, {":"}, true, 2},
      {"silence", {{""}}, {":"}, false, 1},
      {"bytes but no '>'", {{"xyz"}}, {":"}, false, 1},
      {"endless refusals", {}, {"z*>"}, false, 10},
      {"endless refusals of 300 ms each", {}, {"z*>", 300}, false, 4},
  };
  const std::string line = qvtest::IntelHexBuilder::Record(0x00, 0x1234, {1, 2, 3, 4}) + "\r";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecorderRig caseRig;
    CQVDevice caseDevice{caseRig.Library()};
    qvtest::SimulatedBootloader& loader = caseRig.recorder.bootloader;
    ASSERT_TRUE(caseDevice.EnterBootloader());
    ASSERT_TRUE(caseDevice.SendBootloaderCommand('1', '>'));
    ASSERT_TRUE(caseDevice.SendBootloaderCommand('2', ':'));
    loader.lineReplies.assign(c.replies.begin(), c.replies.end());
    loader.otherLines = c.others;
    const std::uint64_t start = caseRig.clock.NowMicroseconds();

    EXPECT_EQ(caseDevice.SendHexLine(B(line)), c.taken);
    EXPECT_EQ(loader.LineSends(), Strings(c.sends, line));
    std::uint64_t lastSend = 0;
    for (const qvtest::TranscriptEntry& entry : caseRig.line.Transcript())
      if (entry.direction == Direction::ToRecorder && entry.bytes == B(line)) lastSend = entry.timeMicroseconds;
    EXPECT_LT(lastSend, start + 1000 * 1000);
    if (!c.taken) {
      EXPECT_LT(caseRig.clock.NowMicroseconds(), start + 1020 * 1000) << "given up at 1000 ms";
    }
  }
}

// After each command the bootloader is given 30 ms before its answer is read, and 30 ms more
// before the next command; its answers arrive within a byte time, so each wait shows whole.
TEST_F(Bootloader, CommandsGoOutAfterTheirPauses) {
  Loader().listenAfterMs = 0;
  qvtest::IntelHexBuilder builder;
  builder.Data(2, 16).EndOfFile();
  ASSERT_TRUE(device.FlashFirmware(Image(builder), nullptr));
  std::map<std::string, std::uint64_t> sent;  // when each command or line went out, in µs
  std::uint64_t lastAnswerArrived = 0;
  for (const qvtest::TranscriptEntry& entry : rig.line.Transcript()) {
    if (entry.direction == Direction::ToRecorder)
      sent.emplace(std::string(entry.bytes.begin(), entry.bytes.end()), entry.timeMicroseconds);
    if (entry.direction == Direction::ToHost)
      lastAnswerArrived = entry.timeMicroseconds + qvtest::SimulatedLine::ByteTimeMicroseconds(entry.bytes.size());
  }
  const std::string firstLine = builder.Lines().front() + "\r";
  ASSERT_EQ(sent.count("~") + sent.count("1") + sent.count("2") + sent.count(firstLine) + sent.count("4"), 5u);
  EXPECT_EQ(sent["1"] - sent["~"], 60000u);
  EXPECT_EQ(sent["2"] - sent["1"], 60000u);
  EXPECT_EQ(sent[firstLine] - sent["2"], 60000u);
  EXPECT_EQ(sent["4"] - lastAnswerArrived, 30000u) << "after the answer to the last line";
}

TEST_F(Bootloader, ALineIsNotSentThroughAClosedBridge) {
  EXPECT_FALSE(device.SendHexLine(B(":00000001FF\r")));
  EXPECT_TRUE(rig.line.Transcript().empty());
}

class Flash : public ::testing::TestWithParam<RecorderRig::Way> {
 protected:
  void SetUp() override { qv::LoadGermanUITexts(g_UIText); }
  RecorderRig wayRig{GetParam()};
  CQVDevice wayDevice{wayRig.Library()};
};

INSTANTIATE_TEST_SUITE_P(BothWaysIn, Flash,
                         ::testing::Values(RecorderRig::Way::FakeLibrary, RecorderRig::Way::Cp2110Reports),
                         [](const auto& info) { return qvtest::WayName(info.param); });

TEST_P(Flash, AnImageOf200LinesWithTwoResendsIsFlashedWhole) {
  qvtest::IntelHexBuilder builder;
  builder.ExtendedAddress(0).Data(198, 16).EndOfFile();
  const CIntelHexImage image = Image(builder);
  ASSERT_EQ(image.LineCount(), 200u);
  qvtest::SimulatedBootloader& loader = wayRig.recorder.bootloader;
  loader.lineReplies.assign(202, LineReply{":"});
  loader.lineReplies[49] = {"*>"};    // line 50, its first send
  loader.lineReplies[120] = {"z*>"};  // line 120, its first send
  qvtest::ProgressLog progress;
  wayDevice.m_progressTotal = 1 + static_cast<int>(image.Size());
  wayDevice.m_progressDone = 0;

  ASSERT_TRUE(wayDevice.FlashFirmware(image, &progress));
  EXPECT_EQ(loader.TakenLines(), SentLines(builder));
  EXPECT_EQ(loader.LineSends().size(), 202u);
  EXPECT_EQ(loader.LineSends()[49], loader.LineSends()[50]);
  EXPECT_EQ(loader.LineSends()[120], loader.LineSends()[121]);
  EXPECT_EQ(wayRig.recorder.Events(), (Strings{"restart", "bootloader", "flash 200 lines"}));
  EXPECT_EQ(wayRig.line.Writes(Direction::ToRecorder).back(), B("4"));
  EXPECT_FALSE(wayDevice.IsOpen()) << "the bridge is closed after the flash";
  EXPECT_EQ(wayRig.recorder.firmwareVersion, "1.42");
  EXPECT_EQ(progress.texts.size(), 200u);
  EXPECT_EQ(wayDevice.m_progressDone, static_cast<int>(image.Size()));
}

TEST_F(Bootloader, AFlashThatLosesALineStopsThereWithTheBridgeClosed) {
  qvtest::IntelHexBuilder builder;
  builder.Data(20, 16).EndOfFile();
  Loader().lineReplies.assign(9, LineReply{":"});
  Loader().lineReplies.push_back({""});  // line 10 is never answered
  EXPECT_FALSE(device.FlashFirmware(Image(builder), nullptr));
  EXPECT_FALSE(device.IsOpen());
  EXPECT_EQ(Loader().LineSends().size(), 10u);
  EXPECT_TRUE(WriteTimesMs(B("4")).empty());
  EXPECT_EQ(rig.recorder.Events(), (Strings{"restart", "bootloader"}));
}

// Nothing of the image lands in a file: not in the user's data folders, not in the current
// folder, where another user could swap it for a firmware of their own before it is sent.
TEST_F(Bootloader, TheImageGoesOutFromMemoryWithoutAStagingFile) {
  qvtest::TempFolder home;
  struct ScopedPlace {
    explicit ScopedPlace(const std::filesystem::path& home) {
      setenv("HOME", home.c_str(), 1);
      setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
      std::filesystem::current_path(home);
    }
    ~ScopedPlace() {
      std::filesystem::current_path(folder);
      for (const auto& [name, value] : variables) value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    static std::optional<std::string> Get(const char* name) {
      const char* value = std::getenv(name);
      return value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::filesystem::path folder = std::filesystem::current_path();
    std::vector<std::pair<const char*, std::optional<std::string>>> variables = {{"HOME", Get("HOME")},
                                                                                 {"XDG_DATA_HOME", Get("XDG_DATA_HOME")}};
  } place(home.Path());
  qvtest::IntelHexBuilder builder;
  builder.Data(30, 16).EndOfFile();
  ASSERT_TRUE(device.FlashFirmware(Image(builder), nullptr));
  EXPECT_TRUE(std::filesystem::is_empty(home.Path()));
}

// An image as large as the one the recorder's maker ships: the progress ends at 168 KBytes.
TEST_F(Bootloader, TheProgressEndsAtTheImagesSizeInKBytes) {
  qvtest::IntelHexBuilder builder;
  builder.ExtendedAddress(0).Data(3840, 16).Data(1, 7).EndOfFile();
  const CIntelHexImage image = Image(builder);
  ASSERT_EQ(image.Size(), 172857u);
  device.m_progressTotal = 1 + static_cast<int>(image.Size());
  device.m_progressDone = 0;
  qvtest::ProgressLog progress;

  ASSERT_TRUE(device.FlashFirmware(image, &progress));
  ASSERT_EQ(progress.texts.size(), image.LineCount());
  EXPECT_EQ(progress.texts.front(), u"( 000/168 KBytes ) Übertrage Firmware ");
  EXPECT_EQ(progress.texts[61], u"( 002/168 KBytes ) Übertrage Firmware ") << "17 + 61 × 45 bytes";
  EXPECT_EQ(progress.texts.back(), u"( 168/168 KBytes ) Übertrage Firmware ");
  EXPECT_EQ(Loader().TakenLines().back(), ":00000001FF\r");
}

}  // namespace

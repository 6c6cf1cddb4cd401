// The framed channel against the simulated recorder: frames, acknowledgements, resends,
// wake-up, and how reply texts map to result codes.
#include <gtest/gtest.h>

#include "recorder/QVDevice.h"
#include "tests/support/recorder/RecorderRig.h"
#include "tests/support/recorder/WireBytes.h"

namespace {

using qvtest::AnswerPoint;
using qvtest::Bytes;
using qvtest::Direction;
using qvtest::Fault;
using qvtest::RecorderRig;

Bytes B(std::string_view text) { return qvtest::AsBytes(text); }

// The text cut into the recorder's reply blocks by ReplyBlocks. The hand-built blocks further down
// have the same shape: 'a', a length byte, then that many bytes. So {'a', 10, 'x'} announces 10
// bytes and brings only one.
Bytes Block(std::string_view text) { return qvtest::ReplyBlocks(text); }

// A frame is 'u', the payload length and the payload, as the 500-byte test checks; the wake-up
// payload is 0x16 and CR, hence the length 2.
const Bytes kWakeUpFrame{'u', 2, 0x16, '\r'};
// The simulated recorder does not know this command: it acknowledges the frame and then answers
// BC, which SendUnknownCommand expects.
const Bytes kUnknownCommand{0x7E, '\r'};
const Bytes kUnknownFrame{'u', 2, 0x7E, '\r'};

class QVDeviceChannel : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(device.Connect());
    rig.line.ClearTranscript();
  }
  // Clearing here keeps the wake-up frame out of the transcript, so expected writes list only the
  // commands under test.
  void Awake() {
    ASSERT_TRUE(device.WakeUp());
    rig.line.ClearTranscript();
  }
  std::vector<Bytes> HostWrites() const { return rig.line.Writes(Direction::ToRecorder); }
  // A command the recorder answers "BC": sent, and its reply read when it was accepted.
  int SendUnknownCommand() {
    // SendCommand returns the number of payload bytes taken, here 2, or a DEVERROR code. A reply
    // is only there to read after acceptance, so the BC check is skipped otherwise.
    const int sent = device.SendCommand(kUnknownCommand);
    if (sent == 2) {
      EXPECT_EQ(Reply(1, 2), DEVREPLY_BC);
    }
    return sent;
  }
  // The byte count and the text are thrown away; only the code mapped from a reply read with a
  // 1000 ms timeout is returned.
  DEVREPLY Reply(int lines, int minimum) {
    std::uint8_t count = 0;
    ReplyBuffer buffer{};
    return device.ReadReply(count, buffer, lines, minimum, 1000);
  }

  RecorderRig rig;
  CQVDevice device{rig.Library()};
};

// The first command sends the wake-up frame ahead of its own and sets m_awake. The second finds
// m_awake set and sends its frame alone.
TEST_F(QVDeviceChannel, TheFirstCommandWakesTheRecorderAndLaterOnesDoNot) {
  EXPECT_EQ(SendUnknownCommand(), 2);
  EXPECT_TRUE(device.m_awake);
  EXPECT_TRUE(rig.recorder.FileMode());
  EXPECT_EQ(HostWrites(), (std::vector<Bytes>{kWakeUpFrame, kUnknownFrame}));

  rig.line.ClearTranscript();
  EXPECT_EQ(SendUnknownCommand(), 2);
  EXPECT_EQ(HostWrites(), (std::vector<Bytes>{kUnknownFrame}));
}

// CloseTransfer writes a bare 'x', outside any frame, and clears m_awake, so the next command
// wakes the recorder again. Connect leaves m_awake as it was, so after reconnecting no wake-up
// frame goes out.
TEST_F(QVDeviceChannel, AfterCloseTransferTheRecorderIsWokenAgainButNotAfterAReconnection) {
  Awake();
  ASSERT_TRUE(device.CloseTransfer());
  EXPECT_FALSE(device.m_awake);
  EXPECT_FALSE(rig.recorder.FileMode());
  EXPECT_EQ(SendUnknownCommand(), 2);
  EXPECT_EQ(HostWrites(), (std::vector<Bytes>{B("x"), kWakeUpFrame, kUnknownFrame}));

  ASSERT_TRUE(device.Connect());
  rig.line.ClearTranscript();
  EXPECT_EQ(SendUnknownCommand(), 2);
  EXPECT_EQ(HostWrites(), (std::vector<Bytes>{kUnknownFrame})) << "m_awake outlives the connection";
}

// The 500 bytes go out as 243 + 243 + 14, and each frame gets its own acknowledgement, which is
// why exactly three ':' come back.
TEST_F(QVDeviceChannel, ALongPayloadGoesOutInAcknowledgedFramesOfAtMost243Bytes) {
  Awake();
  Bytes payload(500);
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<std::uint8_t>('A' + i % 26);
  EXPECT_EQ(device.SendCommand(payload), 500);
  const std::vector<Bytes> writes = HostWrites();
  ASSERT_EQ(writes.size(), 3u);
  const std::size_t sizes[] = {243, 243, 14};
  std::size_t at = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    Bytes expected{'u', static_cast<std::uint8_t>(sizes[i])};
    expected.insert(expected.end(), payload.begin() + static_cast<std::ptrdiff_t>(at),
                    payload.begin() + static_cast<std::ptrdiff_t>(at + sizes[i]));
    EXPECT_EQ(writes[i], expected) << i;
    at += sizes[i];
  }
  EXPECT_EQ(rig.line.AllBytes(Direction::ToHost), B(":::"));
}

TEST_F(QVDeviceChannel, AFrameIsSentAtMostFourTimes) {
  struct Case {
    const char* name;
    Fault fault;
    int times;
    int expected;
    std::uint32_t elapsedMs;
  };
  // Each row injects `times` faults on the acknowledgement. With three, the fourth send is taken
  // and the command returns 2; with four, it is refused. Only silence costs time, 1000 ms more per
  // silent send: 4000 ms for three, 5000 ms for four.
  const Case cases[] = {
      {"'-' three times", Fault::NotTaken(), 3, 2, 0},
      {"'-' four times", Fault::NotTaken(), 4, DEVERROR_NOTACCEPTED, 0},
      {"silent three times", Fault::Silence(), 3, 2, 4000},
      {"silent four times", Fault::Silence(), 4, DEVERROR_NOTACCEPTED, 5000},
      {"unknown byte three times", Fault::Replace({'?'}), 3, 2, 0},
  };
  Awake();
  for (const Case& c : cases) {
    rig.line.ClearTranscript();
    rig.recorder.InjectFault(AnswerPoint::Acknowledge, c.fault, c.times);
    const std::uint32_t start = platform::TickCount();
    EXPECT_EQ(SendUnknownCommand(), c.expected) << c.name;
    EXPECT_GE(platform::TickCount() - start, c.elapsedMs) << c.name;
    EXPECT_LE(platform::TickCount() - start, c.elapsedMs + 20) << c.name;
    // Four writes either way: three refused sends and the one taken, or four refused.
    EXPECT_EQ(HostWrites().size(), 4u) << c.name;
    EXPECT_EQ(rig.recorder.PendingFaults(AnswerPoint::Acknowledge), 0u) << c.name;
  }
}

// A reply block where ':' was expected ends the command at once, with no resend.
TEST_F(QVDeviceChannel, ABlockInsteadOfTheAcknowledgementIsNotAcceptance) {
  Awake();
  rig.recorder.InjectFault(AnswerPoint::Acknowledge, Fault::Replace(Block("x>\r")));
  EXPECT_EQ(SendUnknownCommand(), DEVERROR_NOTACCEPTED);
  EXPECT_EQ(HostWrites().size(), 1u);
}

TEST_F(QVDeviceChannel, ABlockAsLongAsAnAcknowledgementCodeIsStillNotAcceptance) {
  const std::size_t lengths[] = {45, 58, 62};
  Awake();
  for (std::size_t length : lengths) {
    rig.recorder.InjectFault(AnswerPoint::Acknowledge, Fault::Replace(Block(std::string(length, 'q'))));
    EXPECT_EQ(SendUnknownCommand(), DEVERROR_NOTACCEPTED) << length;
  }
}

// Six silent acknowledgements still leave a seventh send, so WakeUp succeeds after seven writes.
TEST_F(QVDeviceChannel, WakeUpIsSentAtMostSevenTimes) {
  rig.recorder.InjectFault(AnswerPoint::Acknowledge, Fault::Silence(), 6);
  EXPECT_TRUE(device.WakeUp());
  EXPECT_EQ(HostWrites().size(), 7u);

  ASSERT_TRUE(device.CloseTransfer());
  rig.line.ClearTranscript();
  // Seven silent ones exhaust it. The command fails with DEVERROR_WAKEUP after 64000 to 64100 ms
  // of virtual time, its own frame is never sent and m_awake stays clear.
  rig.recorder.InjectFault(AnswerPoint::Acknowledge, Fault::Silence(), 7);
  const std::uint32_t start = platform::TickCount();
  EXPECT_EQ(SendUnknownCommand(), DEVERROR_WAKEUP);
  EXPECT_GE(platform::TickCount() - start, 64000u);
  EXPECT_LE(platform::TickCount() - start, 64100u);
  EXPECT_EQ(HostWrites(), std::vector<Bytes>(7, kWakeUpFrame));
  EXPECT_FALSE(device.m_awake);

  // This time the wake-up frame is acknowledged, but the reply after it is BC.
  rig.recorder.InjectFault(AnswerPoint::Reply, Fault::ReplyText("BC\r"));
  EXPECT_FALSE(device.WakeUp()) << "accepted, but not completed";
}

TEST_F(QVDeviceChannel, ReplyTextsMapToTheirCodes) {
  struct Case {
    const char* name;
    Bytes sent;
    int lines;
    int minimum;
    DEVREPLY expected;
  };
  // 197 'x' bytes plus NE and CR make a 200-byte reply with its code at the end.
  std::string longNe(197, 'x');
  longNe += "NE\r";
  // A bare ':' or '-' maps to accepted or not taken, while silence and a byte that starts no block
  // map to none. The last two rows read past a code or across two blocks, with the minimum raised
  // to 10 and 14.
  const Case cases[] = {
      {"prompt", Block(">\r"), 1, 2, DEVREPLY_DONE},
      {"BC", Block("BC\r"), 1, 2, DEVREPLY_BC},
      {"CF", Block("CF\r"), 1, 2, DEVREPLY_CF},
      {"DF", Block("DF\r"), 1, 2, DEVREPLY_DF},
      {"FI", Block("FI\r"), 1, 2, DEVREPLY_FI},
      {"RO", Block("RO\r"), 1, 2, DEVREPLY_RO},
      {"FO", Block("FO\r"), 1, 2, DEVREPLY_FO},
      {"NE", Block("NE\r"), 1, 2, DEVREPLY_NE},
      {"FN", Block("FN\r"), 1, 2, DEVREPLY_FN},
      {"NU", Block("NU\r"), 1, 2, DEVREPLY_NU},
      {"200 bytes ending NE", Block(longNe), 1, 2, DEVREPLY_NE},
      {"unknown code", Block("QQ\r"), 1, 2, DEVREPLY_UNRECOGNISED},
      {"62 bytes ending in neither", Block(std::string(61, 'x') + "\r"), 1, 2, DEVREPLY_UNRECOGNISED},
      {"45 bytes ending in neither", Block(std::string(44, 'x') + "\r"), 1, 2, DEVREPLY_UNRECOGNISED},
      {"silence", {}, 1, 2, DEVREPLY_NONE},
      {"not a block", B("?"), 1, 2, DEVREPLY_NONE},
      {"acknowledged", B(":"), 1, 2, DEVREPLY_ACCEPTED},
      {"not taken", B("-"), 1, 2, DEVREPLY_NOTTAKEN},
      {"code, then a short block",
       [] {
         Bytes b = Block("NE\r");
         const Bytes rest{'a', 10, 'x', 'x', 'x'};
         b.insert(b.end(), rest.begin(), rest.end());
         return b;
       }(),
       1, 10, DEVREPLY_NE},
      {"short first block", {'a', 10, 'x'}, 1, 2, DEVREPLY_NONE},
      {"prompt over two blocks",
       [] {
         Bytes b = Block("\rA.TML 12");
         const Bytes rest = Block("34\r>\r");
         b.insert(b.end(), rest.begin(), rest.end());
         return b;
       }(),
       3, 14, DEVREPLY_DONE},
  };
  for (const Case& c : cases) {
    rig.recorder.Send(c.sent);
    EXPECT_EQ(Reply(c.lines, c.minimum), c.expected) << c.name;
    // Whatever a row left unread is dropped, so it cannot be read as part of the next row's reply.
    device.FlushBuffers();
  }
}

TEST_F(QVDeviceChannel, AReplyLongerThanTheBufferIsRefusedAndItsRestDiscarded) {
  Bytes sent = Block(std::string(200, 'x'));
  const Bytes more = Block(std::string(100, 'y') + ">\r");
  sent.insert(sent.end(), more.begin(), more.end());
  rig.recorder.Send(sent);
  std::uint8_t count = 0;
  ReplyBuffer buffer{};
  // 0xEE marks untouched bytes. buffer[200] still holding it shows that nothing of the second,
  // 102-byte block was stored, while count stops at the first block's 200.
  buffer.fill(0xEE);
  EXPECT_EQ(device.ReadReply(count, buffer, 1, 2, 1000), DEVREPLY_TOOLONG);
  EXPECT_EQ(count, 200);
  EXPECT_EQ(buffer[200], 0xEE) << "nothing of the refused block is stored";

  EXPECT_EQ(Reply(0, 1), DEVREPLY_NONE) << "no stray byte of it follows";
  rig.recorder.Send(Block(">\r"));
  EXPECT_EQ(Reply(1, 2), DEVREPLY_DONE);
}

// 300 empty blocks bring neither text nor an end; the read gives up with DEVREPLY_TOOLONG instead
// of reading blocks for ever.
TEST_F(QVDeviceChannel, EndlessEmptyBlocksEndTheReply) {
  Bytes sent;
  for (int i = 0; i < 300; ++i) sent.insert(sent.end(), {'a', 0});
  rig.recorder.Send(sent);
  EXPECT_EQ(Reply(1, 2), DEVREPLY_TOOLONG);
}

TEST_F(QVDeviceChannel, MappingACodeFlushesWhatElseTheRecorderSent) {
  Bytes sent = Block("NE\r");
  sent.push_back(':');
  rig.recorder.Send(sent);
  // The 5 ms sleep lets the trailing ':' arrive before the read, so only the flush after mapping
  // can remove it.
  rig.clock.Sleep(5);
  EXPECT_EQ(Reply(1, 2), DEVREPLY_NE);
  EXPECT_EQ(Reply(0, 1), DEVREPLY_NONE) << "the stray ':' was discarded";
}

TEST_F(QVDeviceChannel, WithoutABridgeACommandReportsNoConnection) {
  // With the bridge closed and then unplugged, the command reports DEVERROR_NOCONNECTION and
  // nothing reaches the line.
  ASSERT_TRUE(device.Close());
  rig.line.Unplug();
  EXPECT_EQ(SendUnknownCommand(), DEVERROR_NOCONNECTION);
  EXPECT_TRUE(rig.line.Transcript().empty());
}

}  // namespace

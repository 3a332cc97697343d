/*
 * Tests the two-line message transfer of SerialTransfer against scripted peers attached to a
 * FakeSerialPort. When sending, the first write is a length byte, and the peer then records each
 * block and answers it. When receiving, the host writes '+' and answers each block itself. The
 * peers' recorded answers and blocks, together with the fake port's clock, show how repeats, wrong
 * check bytes, line errors, breaks and silence are handled.
 */
#include <gtest/gtest.h>
#include "link/serial/radiometer_peers.h"
#include "link/serial/serial_frame.h"
#include "link/serial/serial_transfer.h"
#include "link/serial/two_line_transfer.h"

namespace kalto::test {
namespace {

std::vector<uint8_t> message(size_t n) {
    std::vector<uint8_t> data(n);
    // Gives distinct, predictable bytes: 0x41 plus 7 per index, wrapping modulo 256 in long
    // messages.
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(0x41 + i * 7);
    return data;
}

struct TwoLineFixture : ::testing::Test {
    FakeSerialPort port;
    SerialTransfer transfer{SerialLine{port, port, 1000}, true};
};

using TwoLineSend = TwoLineFixture;

TEST_F(TwoLineSend, BlocksAndAnswersByLength) {
    struct Case {
        size_t dataBytes;
        std::vector<size_t> blockSizes;
        std::vector<uint8_t> answers;
    };
    // Expected block sizes and answers per data length: every block before the last is answered 16
    // and the last one 2, and 11 bytes give blocks of 16 and 1.
    const Case cases[] = {
        {10, {16}, {2}},
        {11, {16, 1}, {16, 2}},
        {30, {16, 14, 6}, {16, 14, 2}},
    };
    for (const auto& c : cases) {
        FakeSerialPort p;
        TwoLineReceiverPeer peer;
        p.attach(&peer);
        SerialTransfer t{SerialLine{p, p, 1000}, true};
        const auto data = message(c.dataBytes);
        ASSERT_TRUE(t.Send_Message(data)) << c.dataBytes;
        ASSERT_FALSE(p.writes.empty());
        // The first byte written is the data length plus 4, capped at 14: 10, 11 and 30 bytes all
        // give 14, while 5 bytes would give 9.
        EXPECT_EQ(p.writes[0], std::vector<uint8_t>{static_cast<uint8_t>(std::min<size_t>(14, c.dataBytes + 4))});
        std::vector<size_t> sizes;
        for (const auto& b : peer.blocks) sizes.push_back(b.size());
        EXPECT_EQ(sizes, c.blockSizes);
        EXPECT_EQ(peer.answers, c.answers);
        // The peer's reassembled bytes must equal what frameMessage builds for the same data.
        EXPECT_EQ(peer.frame, *frameMessage(data));
    }
}

TEST_F(TwoLineSend, BlockAnsweredWithOneIsWrittenAgain) {
    TwoLineReceiverPeer peer;
    peer.scriptedAnswers = {16, 1};
    port.attach(&peer);
    ASSERT_TRUE(transfer.Send_Message(message(20)));
    ASSERT_EQ(peer.blocks.size(), 3u);
    // The peer answered the second block with 1, so the third block written repeats the second.
    EXPECT_EQ(peer.blocks[1], peer.blocks[2]);
    EXPECT_EQ(peer.answers, (std::vector<uint8_t>{16, 1, 2}));
}

TEST_F(TwoLineSend, WrongCheckBytesAnswerSendsTheWholeFrameAgain) {
    TwoLineReceiverPeer peer;
    peer.scriptedAnswers = {16, 3};
    port.attach(&peer);
    ASSERT_TRUE(transfer.Send_Message(message(11)));
    ASSERT_EQ(peer.blocks.size(), 4u);
    EXPECT_EQ(peer.blocks[0], peer.blocks[2]);
    EXPECT_EQ(peer.blocks[1], peer.blocks[3]);
    // The first-block length goes out once only.
    EXPECT_EQ(port.writes.size(), 5u);
}

TEST_F(TwoLineSend, RefusedOrUnansweredMessageFails) {
    // Answers 4, 0 and 7 must make the send fail. -1 scripts no answer at all, so that send fails
    // only after the fake clock has run at least 10 s.
    for (int answer : {4, 0, 7, -1}) {
        FakeSerialPort p;
        TwoLineReceiverPeer peer;
        peer.scriptedAnswers = {answer};
        p.attach(&peer);
        SerialTransfer t{SerialLine{p, p, 1000}, true};
        const int32_t start = p.millisecondsOfDay();
        EXPECT_FALSE(t.Send_Message(message(5))) << answer;
        if (answer < 0) {
            EXPECT_GE(p.millisecondsOfDay() - start, 10'000); // the first limit
        }
    }
}

TEST_F(TwoLineSend, EndlessRepeatRequestsEndTheSend) {
    TwoLineReceiverPeer peer;
    peer.scriptedAnswers.assign(kMaxTransferRepetitions + 5, 1);
    port.attach(&peer);
    EXPECT_FALSE(transfer.Send_Message(message(5)));
    // The block is written once and then repeated kMaxTransferRepetitions times before the send
    // gives up.
    EXPECT_EQ(peer.blocks.size(), static_cast<size_t>(kMaxTransferRepetitions + 1));
}

using TwoLineReceive = TwoLineFixture;

TEST_F(TwoLineReceive, ReceivesBlocksAnsweringFourteenThenTwo) {
    for (size_t n : {0u, 3u, 10u, 11u, 30u, 200u}) {
        FakeSerialPort p;
        TwoLineSenderPeer peer(message(n));
        p.attach(&peer);
        SerialTransfer t{SerialLine{p, p, 1000}, true};
        const auto data = t.Receive_Message();
        ASSERT_TRUE(data) << n;
        EXPECT_EQ(*data, message(n));
        EXPECT_EQ(p.writes[0], std::vector<uint8_t>{'+'});
        // The block count is the data length plus 4, rounded up to a multiple of 14: 0 bytes give
        // one block, and 30 bytes give (34 + 13) / 14 = 3 blocks, answered 14, 14, 2.
        const size_t blocks = (n + 4 + 13) / 14;
        std::vector<uint8_t> expected(blocks - 1, 14);
        expected.push_back(2);
        EXPECT_EQ(peer.answers, expected) << n;
    }
}

TEST_F(TwoLineReceive, WrongCheckBytesAreReceivedAgainFiveTimesAtMost) {
    struct Case {
        int corrupt;
        bool received;
        std::vector<uint8_t> answers;
    };
    // corrupt counts how many times in a row the peer sends wrong check bytes. Each one is
    // answered 3 and five are tolerated, but the sixth is answered 4 and fails the receive.
    const Case cases[] = {
        {1, true, {3, 2}},
        {5, true, {3, 3, 3, 3, 3, 2}},
        {6, false, {3, 3, 3, 3, 3, 4}},
    };
    for (const auto& c : cases) {
        FakeSerialPort p;
        TwoLineSenderPeer peer(message(8));
        peer.corruptTimes = c.corrupt;
        p.attach(&peer);
        SerialTransfer t{SerialLine{p, p, 1000}, true};
        EXPECT_EQ(t.Receive_Message().has_value(), c.received) << c.corrupt;
        EXPECT_EQ(peer.answers, c.answers) << c.corrupt;
    }
}

TEST_F(TwoLineReceive, LineErrorAsksForTheBlockAgain) {
    TwoLineSenderPeer peer(message(20));
    port.attach(&peer);
    // An error event queued on the port before receiving makes the host answer the first block
    // with 1, and that block is then received again.
    port.deliverError();
    const auto data = transfer.Receive_Message();
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, message(20));
    EXPECT_EQ(peer.answers, (std::vector<uint8_t>{1, 14, 2}));
}

TEST_F(TwoLineReceive, BreakBeforeTheFirstAnswerStartsAgain) {
    TwoLineSenderPeer peer(message(20));
    peer.breakBeforeBlock = 0;
    port.attach(&peer);
    const auto data = transfer.Receive_Message();
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, message(20));
    // The break before block 0 comes before any answer, so the peer sends the whole message a
    // second time and only that sending is answered.
    EXPECT_EQ(peer.sendings, 2);
    EXPECT_EQ(peer.answers, (std::vector<uint8_t>{14, 2}));
}

TEST_F(TwoLineReceive, BreakFollowedByFourteenReadsTheBlockAgain) {
    TwoLineSenderPeer peer(message(30));
    peer.breakBeforeBlock = 1;
    port.attach(&peer);
    const auto data = transfer.Receive_Message();
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, message(30));
    // After the break before block 1 the peer sends 14, and the host reads that block again: three
    // answers for a three-block frame.
    EXPECT_EQ(peer.answers, (std::vector<uint8_t>{14, 14, 2}));
}

TEST_F(TwoLineReceive, BreakFollowedByAnAnswerIsHandledAsThatAnswer) {
    TwoLineSenderPeer peer(message(30));
    peer.breakBeforeBlock = 1;
    peer.byteAfterBreak = 4;
    port.attach(&peer);
    EXPECT_FALSE(transfer.Receive_Message());
    // The host answers the 4 that follows the break with 4 and the receive fails after one block.
    EXPECT_EQ(peer.answers, (std::vector<uint8_t>{14, 4}));
}

// A break followed by "2" in the middle of a frame: success without the data would read
// past what arrived, so the transfer fails instead.
TEST_F(TwoLineReceive, BreakFollowedBySuccessBeforeTheFrameIsWholeFails) {
    TwoLineSenderPeer peer(message(30));
    peer.breakBeforeBlock = 1;
    peer.byteAfterBreak = 2;
    port.attach(&peer);
    EXPECT_FALSE(transfer.Receive_Message());
    EXPECT_EQ(peer.answers, (std::vector<uint8_t>{14, 2}));
}

TEST_F(TwoLineReceive, SilenceFailsAfterTheLimitAlsoAcrossMidnight) {
    // The fake clock starts 50 ms before midnight, so it wraps to the next day during the wait.
    FakeSerialPort p(nullptr, kMillisecondsPerDay - 50);
    SerialTransfer t{SerialLine{p, p, 1000}, true};
    EXPECT_FALSE(t.Receive_Message());
    // 5 s for the first block: the failure comes just after it, on the next day.
    EXPECT_GE(p.millisecondsOfDay(), 4950);
    EXPECT_LT(p.millisecondsOfDay(), 5000);
}

} // namespace
} // namespace kalto::test

/*
 * Tests the six-line transfer on a fake port. Send_Message paces each frame byte on the
 * radiometer's CTS toggles and repeats rejected frames. Receive_Message takes a frame announced on
 * RI and accepts or rejects it through RTS or DTR. Both give up when the poll budget runs out, and
 * a last test shows that waitForLine needs a level that holds.
 */
#include <gtest/gtest.h>
#include "link/serial/handshake.h"
#include "link/serial/radiometer_peers.h"
#include "link/serial/serial_frame.h"
#include "link/serial/serial_transfer.h"

namespace kalto::test {
namespace {

// Poll budget given to every wait of the transfer in this file.
constexpr int32_t kBudget = 2000;

std::vector<uint8_t> message(size_t n) {
    std::vector<uint8_t> data(n);
    // Byte i is 0x30 + 3i truncated to eight bits, so 7 bytes run 0x30, 0x33, up to 0x42.
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(0x30 + i * 3);
    return data;
}

struct SixLine : ::testing::Test {
    FakeSerialPort port;
    // The same fake port serves as both line and clock.
    SerialTransfer transfer{SerialLine{port, port, kBudget}, false};
};

TEST_F(SixLine, SendPacesEveryByteOnCts) {
    SixLineReceiverPeer peer;
    peer.toggleDelayPolls = 3;
    port.attach(&peer);
    const auto data = message(7);
    ASSERT_TRUE(transfer.Send_Message(data));
    ASSERT_EQ(peer.frames.size(), 1u);
    EXPECT_EQ(peer.frames[0], *frameMessage(data));
    // One byte per write, each only after the radiometer's toggle of the one before.
    EXPECT_EQ(port.writes.size(), data.size() + 4);
    for (const auto& w : port.writes) EXPECT_EQ(w.size(), 1u);
    EXPECT_EQ(peer.bytesBeforeToggleSeen, 0);
    ASSERT_EQ(peer.ctsAfterByte.size(), data.size() + 4);
    // CTS is off when the bytes start, so the first toggle turns it on and the levels alternate
    // true, false, true.
    for (size_t i = 0; i < peer.ctsAfterByte.size(); ++i) EXPECT_EQ(peer.ctsAfterByte[i], i % 2 == 0) << i;
    EXPECT_EQ(peer.accepted, 1);
    EXPECT_FALSE(port.rts);
    EXPECT_FALSE(port.dtr);
}

TEST_F(SixLine, RejectedMessageIsSentAgain) {
    SixLineReceiverPeer peer;
    peer.rejectTimes = 2;
    port.attach(&peer);
    ASSERT_TRUE(transfer.Send_Message(message(4)));
    ASSERT_EQ(peer.frames.size(), 3u);
    // The repeat carries the same bytes as the first attempt.
    EXPECT_EQ(peer.frames[0], peer.frames[2]);
    EXPECT_EQ(peer.accepted, 1);
}

TEST_F(SixLine, EndlessRejectionEndsTheSend) {
    SixLineReceiverPeer peer;
    peer.rejectTimes = 1000;
    port.attach(&peer);
    EXPECT_FALSE(transfer.Send_Message(message(4)));
    // The send fails after the first attempt plus kMaxTransferRepetitions repeats.
    EXPECT_EQ(peer.frames.size(), static_cast<size_t>(kMaxTransferRepetitions + 1));
}

TEST_F(SixLine, SilentRadiometerExhaustsTheBudget) {
    EXPECT_FALSE(transfer.Send_Message(message(4)));
    EXPECT_FALSE(port.rts);
    EXPECT_FALSE(port.dtr);
    // With no peer the waits run out, and the whole failed send stays within two budgets of polls.
    EXPECT_LE(port.polls, 2 * kBudget);
    EXPECT_FALSE(transfer.Receive_Message());
}

TEST_F(SixLine, ReceiveAcceptsAGoodFrame) {
    SixLineSenderPeer peer(port, message(40));
    port.attach(&peer);
    const auto data = transfer.Receive_Message();
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, message(40));
    EXPECT_TRUE(peer.accepted);
    EXPECT_EQ(peer.rejections, 0);
}

TEST_F(SixLine, ReceiveRejectsABadFrameOnDtrAndTakesTheRepeat) {
    SixLineSenderPeer peer(port, message(12));
    peer.corruptTimes = 2;
    port.attach(&peer);
    const auto data = transfer.Receive_Message();
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, message(12));
    EXPECT_EQ(peer.rejections, 2);
    // The two corrupt sendings are rejected and the third is accepted.
    EXPECT_EQ(peer.sendings, 3);
}

TEST_F(SixLine, ReceiveRejectsAFrameWithALineError) {
    SixLineSenderPeer peer(port, message(12));
    port.attach(&peer);
    // A line error queued before the frame makes the host reject the first frame, even though its
    // bytes are good.
    port.deliverError();
    const auto data = transfer.Receive_Message();
    ASSERT_TRUE(data);
    EXPECT_EQ(peer.rejections, 1);
}

TEST_F(SixLine, ReceiveRefusesAFrameBeyondTheLimit) {
    // A length field of 0xFFFF announces more than a frame may hold.
    struct Overlong final : FakePeer {
        void onRts(FakeSerialPort& p, bool on) override {
            if (on) {
                p.lines.ri = true;
            } else {
                const uint8_t start[] = {0xFF, 0xFF, 1, 2, 3};
                p.deliver(start);
                p.lines.ri = false;
            }
        }
    } peer;
    // CTS on offers a message, which lets Receive_Message begin.
    port.lines.cts = true;
    port.attach(&peer);
    EXPECT_FALSE(transfer.Receive_Message());
}

} // namespace
} // namespace kalto::test

namespace kalto::test {
namespace {

// A line that changes with every read reaches its level but never holds it.
struct FlickeringRi final : FakePeer {
    void onPoll(FakeSerialPort& p) override { p.lines.ri = !p.lines.ri; }
};

TEST(Handshake, FlickeringLineUsesUpTheBudget) {
    FlickeringRi peer;
    FakeSerialPort port(&peer);
    EXPECT_FALSE(waitForLine(port, InputLine::Ri, true, 1000));
    EXPECT_LE(port.polls, 1000);
    port.attach(nullptr);
    port.lines.ri = true;
    // A steady level is taken within a budget of two reads.
    EXPECT_TRUE(waitForLine(port, InputLine::Ri, true, 2));
}

} // namespace
} // namespace kalto::test

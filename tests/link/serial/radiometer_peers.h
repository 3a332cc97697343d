#pragma once
#include <cstdint>
#include <deque>
#include <vector>
#include "link/serial/fake_serial_port.h"

namespace kalto::test {

// The radiometer receiving a two-line message: answers the first-block length with a
// byte, collects the blocks and answers each as the host expects, unless a scripted
// answer is queued for the next block.
class TwoLineReceiverPeer final : public FakePeer {
public:
    std::deque<int> scriptedAnswers; // -1: no answer at all
    std::vector<std::vector<uint8_t>> blocks;
    std::vector<uint8_t> answers;
    std::vector<uint8_t> frame; // the frame as accepted
    void onWrite(FakeSerialPort& port, std::span<const uint8_t> bytes) override;

private:
    void answer(FakeSerialPort& port, uint8_t natural);
    bool haveFirstLength_ = false;
    size_t firstLength_ = 0;
    size_t offset_ = 0; // frame offset of the expected block
    std::vector<uint8_t> current_;
    std::vector<uint8_t> received_;
};

// The radiometer sending a two-line message after the host's "+": blocks of 14, the
// first with the length again; the first `corruptTimes` sendings carry wrong check bytes.
class TwoLineSenderPeer final : public FakePeer {
public:
    explicit TwoLineSenderPeer(std::vector<uint8_t> data);
    int corruptTimes = 0;
    std::vector<uint8_t> answers;
    int sendings = 0;
    // A break followed by this byte is put before the block with this index (once).
    int breakBeforeBlock = -1;
    uint8_t byteAfterBreak = 14;
    void onWrite(FakeSerialPort& port, std::span<const uint8_t> bytes) override;

private:
    void sendBlock(FakeSerialPort& port);
    std::vector<std::vector<uint8_t>> good_, bad_;
    size_t block_ = 0;
};

// The radiometer receiving a six-line message: CTS on to RTS, off to DTR, toggled once per
// byte (after `toggleDelayPolls` status reads of the host), off to the closing RTS; then
// CTS to accept or RI to reject (the first `rejectTimes` messages), dropped on DTR.
class SixLineReceiverPeer final : public FakePeer {
public:
    int rejectTimes = 0;
    int toggleDelayPolls = 0;
    std::vector<std::vector<uint8_t>> frames; // as received, one per attempt
    std::vector<bool> ctsAfterByte;            // the level the toggle set after each byte
    int bytesBeforeToggleSeen = 0;             // a byte written before the last toggle was read
    int accepted = 0;
    void onRts(FakeSerialPort& port, bool on) override;
    void onDtr(FakeSerialPort& port, bool on) override;
    void onWrite(FakeSerialPort& port, std::span<const uint8_t> bytes) override;
    void onPoll(FakeSerialPort& port) override;

private:
    enum class State { Idle, Armed, Receiving, Closed, Verdict } state_ = State::Idle;
    int pendingToggle_ = -1;
    bool toggleSeen_ = true;
};

// The radiometer sending a six-line message: CTS on while it has one, RI on to the host's
// RTS, the frame when RTS drops (wrong check bytes the first `corruptTimes` times), then
// RI again to acknowledge an accept (RTS) or a reject (DTR).
class SixLineSenderPeer final : public FakePeer {
public:
    explicit SixLineSenderPeer(FakeSerialPort& port, std::vector<uint8_t> data);
    int corruptTimes = 0;
    int sendings = 0;
    int rejections = 0;
    bool accepted = false;
    void onRts(FakeSerialPort& port, bool on) override;
    void onDtr(FakeSerialPort& port, bool on) override;

private:
    enum class State { Offering, Sending, Sent, Acking, Rejecting, Done } state_ = State::Offering;
    std::vector<uint8_t> good_, bad_;
};

} // namespace kalto::test

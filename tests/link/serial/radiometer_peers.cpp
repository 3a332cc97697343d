/*
 * Scripted radiometer ends for the transfer tests. Each peer reacts to what the host writes, or to
 * its RTS and DTR changes on a FakeSerialPort, and answers by delivering bytes or setting CTS and
 * RI. The two-line receiver rebuilds and checks the frame block by block, and the two-line sender
 * replays prebuilt blocks. The six-line peers step through a state machine for each message and
 * record frames, answers and counts for the tests to check. Wrong frames are made by flipping
 * every bit of the last frame byte.
 */
#include "link/serial/radiometer_peers.h"
#include <algorithm>
#include "link/serial/serial_frame.h"
#include "link/serial/two_line_transfer.h"

namespace kalto::test {

void TwoLineReceiverPeer::onWrite(FakeSerialPort& port, std::span<const uint8_t> bytes) {
    // The first byte of the first write is taken as the first block's length. It is answered only
    // with the ready byte, and no frame bytes are taken from that write.
    if (!haveFirstLength_) {
        haveFirstLength_ = true;
        firstLength_ = bytes[0];
        const uint8_t ready = 0x06;
        port.deliver(std::span(&ready, 1));
        return;
    }
    current_.insert(current_.end(), bytes.begin(), bytes.end());
    const bool first = offset_ == 0;
    // For later blocks, the whole frame size is the little-endian length in the first two received
    // bytes plus kFrameOverhead. Reading that length needs the first block to carry at least two
    // frame bytes.
    const size_t total = first ? 0 : (received_[0] | (size_t{received_[1]} << 8)) + kFrameOverhead;
    // The first block is its announced length plus two more bytes; later blocks are at most
    // kTwoLineBlock long. If the frame spans 30 bytes and 16 are already in, the next block is
    // min(kTwoLineBlock, 14).
    const size_t expected = first ? firstLength_ + 2 : std::min(kTwoLineBlock, total - offset_);
    // Writes may arrive in pieces, and nothing is answered until the block is complete.
    if (current_.size() < expected) return;
    blocks.push_back(current_);
    // Of the first block, only the announced length counts as frame bytes; the two extra bytes are
    // dropped.
    std::vector<uint8_t> frameBytes(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(first ? firstLength_ : expected));
    std::vector<uint8_t> whole = received_;
    whole.insert(whole.end(), frameBytes.begin(), frameBytes.end());
    const size_t length = whole[0] | (size_t{whole[1]} << 8);
    // The block is the last once the bytes so far cover the length field plus kFrameOverhead.
    const bool last = whole.size() >= length + kFrameOverhead;
    // The natural answer to an earlier block is its byte count. The answer to the last block is
    // accepted or repeat-frame, depending on whether frameData accepts the whole frame.
    uint8_t natural = static_cast<uint8_t>(current_.size());
    if (last) natural = frameData(whole) ? kAnswerAccepted : kAnswerRepeatFrame;
    current_.clear();
    int given = natural;
    // A scripted answer replaces the natural one, one per block, in queue order.
    if (!scriptedAnswers.empty()) {
        given = scriptedAnswers.front();
        scriptedAnswers.pop_front();
    }
    // With no answer, nothing of the block is kept, and the same block is expected again.
    if (given < 0) return;
    const auto answerByte = static_cast<uint8_t>(given);
    answers.push_back(answerByte);
    // Repeat-frame discards everything received, accepted stores the frame, and repeat-block keeps
    // the state so the block is taken again. Any other answer keeps the block and moves the offset
    // on.
    if (given == kAnswerRepeatFrame) {
        received_.clear();
        offset_ = 0;
    } else if (given == kAnswerAccepted) {
        frame = whole;
    } else if (given != kAnswerRepeatBlock) {
        received_ = whole;
        offset_ = whole.size();
    }
    port.deliver(std::span(&answerByte, 1));
}

TwoLineSenderPeer::TwoLineSenderPeer(std::vector<uint8_t> data) {
    // frameMessage must succeed for the given data, since its result is dereferenced unchecked.
    auto frame = *frameMessage(data);
    good_ = twoLineBlocks(frame);
    frame.back() ^= 0xFF;
    bad_ = twoLineBlocks(frame);
}

void TwoLineSenderPeer::sendBlock(FakeSerialPort& port) {
    // The break is inserted at most once, because the index is reset after use.
    if (breakBeforeBlock == static_cast<int>(block_)) {
        breakBeforeBlock = -1;
        port.deliverBreak();
        port.deliver(std::span(&byteAfterBreak, 1));
    }
    // sendings counts from one, so a corruptTimes of 2 spoils the first and second sendings.
    const auto& blocks = sendings <= corruptTimes ? bad_ : good_;
    port.deliver(blocks[block_]);
}

void TwoLineSenderPeer::onWrite(FakeSerialPort& port, std::span<const uint8_t> bytes) {
    const uint8_t byte = bytes[0];
    // A start byte begins a new sending from block 0 and is not recorded as an answer.
    if (byte == kReceiveStart) {
        ++sendings;
        block_ = 0;
        sendBlock(port);
        return;
    }
    answers.push_back(byte);
    if (byte == kAnswerNextBlock) {
        ++block_;
        sendBlock(port);
    } else if (byte == kAnswerRepeatBlock) {
        sendBlock(port);
    } else if (byte == kAnswerRepeatFrame) {
        // A repeat-frame answer counts as a new sending, so it can get good blocks after corrupt
        // ones. Any other unknown byte is recorded but gets no reply.
        ++sendings;
        block_ = 0;
        sendBlock(port);
    }
}

void SixLineReceiverPeer::onRts(FakeSerialPort& port, bool on) {
    // A falling RTS is ignored.
    if (!on) return;
    if (state_ == State::Idle) {
        port.lines.cts = true;
        state_ = State::Armed;
    } else if (state_ == State::Receiving) {
        port.lines.cts = false;
        state_ = State::Closed;
    }
}

void SixLineReceiverPeer::onDtr(FakeSerialPort& port, bool on) {
    if (on && state_ == State::Armed) {
        port.lines.cts = false;
        frames.emplace_back();
        state_ = State::Receiving;
    } else if (!on && state_ == State::Closed) {
        // frames holds one entry per attempt, so with rejectTimes 2 the first two attempts get RI
        // and the third gets CTS.
        if (static_cast<int>(frames.size()) <= rejectTimes) {
            port.lines.ri = true;
        } else {
            port.lines.cts = true;
            ++accepted;
        }
        state_ = State::Verdict;
    } else if (on && state_ == State::Verdict) {
        port.lines.cts = false;
        port.lines.ri = false;
        state_ = State::Idle;
    }
}

void SixLineReceiverPeer::onWrite(FakeSerialPort& port, std::span<const uint8_t> bytes) {
    if (state_ != State::Receiving) return;
    // A byte that arrives before any poll has followed the last toggle is counted against the
    // host's pacing.
    if (!toggleSeen_) ++bytesBeforeToggleSeen;
    frames.back().insert(frames.back().end(), bytes.begin(), bytes.end());
    toggleSeen_ = false;
    // With no delay CTS flips at once; otherwise it flips after toggleDelayPolls polls.
    if (toggleDelayPolls == 0) {
        port.lines.cts = !port.lines.cts;
        ctsAfterByte.push_back(port.lines.cts);
    } else {
        pendingToggle_ = toggleDelayPolls;
    }
}

void SixLineReceiverPeer::onPoll(FakeSerialPort& port) {
    if (pendingToggle_ > 0) {
        if (--pendingToggle_ == 0) {
            port.lines.cts = !port.lines.cts;
            ctsAfterByte.push_back(port.lines.cts);
            pendingToggle_ = -1;
            toggleSeen_ = true;
        }
        return;
    }
    // A poll with no toggle pending marks the current level as read.
    toggleSeen_ = true;
}

SixLineSenderPeer::SixLineSenderPeer(FakeSerialPort& port, std::vector<uint8_t> data) {
    good_ = *frameMessage(data);
    bad_ = good_;
    bad_.back() ^= 0xFF;
    // CTS is raised at construction, so the peer offers its message from the start.
    port.lines.cts = true;
}

void SixLineSenderPeer::onRts(FakeSerialPort& port, bool on) {
    if (on && state_ == State::Offering) {
        port.lines.cts = false;
        port.lines.ri = true;
        state_ = State::Sending;
    } else if (!on && state_ == State::Sending) {
        ++sendings;
        // The same corruption count applies as in the two-line sender.
        port.deliver(sendings <= corruptTimes ? bad_ : good_);
        port.lines.ri = false;
        state_ = State::Sent;
    } else if (on && state_ == State::Sent) {
        port.lines.ri = true;
        state_ = State::Acking;
    } else if (!on && state_ == State::Acking) {
        port.lines.ri = false;
        accepted = true;
        state_ = State::Done;
    }
}

void SixLineSenderPeer::onDtr(FakeSerialPort& port, bool on) {
    // A rejection is DTR raised after the frame went out. Dropping DTR then returns the peer to
    // offering with CTS, so the frame is sent again on the next RTS.
    if (on && state_ == State::Sent) {
        port.lines.ri = true;
        ++rejections;
        state_ = State::Rejecting;
    } else if (!on && state_ == State::Rejecting) {
        port.lines.ri = false;
        port.lines.cts = true;
        state_ = State::Offering;
    }
}

} // namespace kalto::test

/*
 * Carries one frame over the two-line cable in blocks of 14 bytes, each answered by one byte. The
 * sender announces the first block's frame-byte count, waits for any byte, then writes blocks and
 * acts on each answer. The receiver sends '+', sizes blocks from the length in the frame's first
 * two bytes, keeps running check sums and answers 14, 1, 3, 2 or 4. The first exchange allows 10 s
 * for the sender and 5 s for the receiver; every later step allows 100 ms.
 */
#include "link/serial/two_line_transfer.h"
#include <algorithm>
#include "link/serial/serial_frame.h"

namespace kalto {

namespace {

constexpr int32_t kFirstLimitMs = 10'000;
constexpr int32_t kReceiveFirstLimitMs = 5'000;
constexpr int32_t kLaterLimitMs = 100;
constexpr int32_t kRepeatPauseMs = 5;

TimeLimit limitFrom(SerialLine& line, int32_t ms) { return {line.clock.millisecondsOfDay(), ms}; }

bool passed(SerialLine& line, const TimeLimit& limit) { return limit.passed(line.clock.millisecondsOfDay()); }

// Writes until the driver takes the bytes, clearing the line error after each refusal.
bool writeWithin(SerialLine& line, std::span<const uint8_t> bytes, const TimeLimit& limit) {
    // A refused write leaves an error in the port's line events; taking them here keeps that error
    // from being read as a damaged answer by the next read.
    while (!line.port.write(bytes)) {
        line.port.takeLineEvents();
        if (passed(line, limit)) return false;
    }
    return true;
}

// One answer byte; a line error reads as 1 (block again), the time limit as 0.
uint8_t readAnswer(SerialLine& line, const TimeLimit& limit) {
    uint8_t byte = 0;
    for (;;) {
        const size_t got = line.port.read(std::span(&byte, 1));
        if (line.port.takeLineEvents().error) return kAnswerRepeatBlock;
        if (got == 1) return byte;
        if (passed(line, limit)) return kAnswerNone;
    }
}

} // namespace

// Example: a 30-byte frame gives blocks of 16 bytes (frame bytes 0 to 13, then bytes 0 and 1
// again), 14 bytes (14 to 27) and 2 bytes (28 and 29); a 10-byte frame gives one block of 12.
std::vector<std::vector<uint8_t>> twoLineBlocks(std::span<const uint8_t> frame) {
    std::vector<std::vector<uint8_t>> blocks;
    const size_t first = std::min(kTwoLineBlock, frame.size());
    std::vector<uint8_t> block(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(first));
    block.insert(block.end(), frame.begin(), frame.begin() + 2);
    blocks.push_back(std::move(block));
    for (size_t offset = first; offset < frame.size(); offset += kTwoLineBlock) {
        const size_t size = std::min(kTwoLineBlock, frame.size() - offset);
        const auto start = frame.begin() + static_cast<std::ptrdiff_t>(offset);
        blocks.emplace_back(start, start + static_cast<std::ptrdiff_t>(size));
    }
    return blocks;
}

bool sendTwoLine(SerialLine& line, std::span<const uint8_t> frame) {
    SerialPort& port = line.port;
    port.purge();
    const auto blocks = twoLineBlocks(frame);
    const uint8_t firstLength = static_cast<uint8_t>(blocks.front().size() - 2);
    int32_t limitMs = kFirstLimitMs;
    TimeLimit limit = limitFrom(line, limitMs);
    if (!writeWithin(line, std::span(&firstLength, 1), limit)) return false;
    uint8_t ready = 0;
    for (;;) {
        const size_t got = port.read(std::span(&ready, 1));
        if (port.takeLineEvents().error) return false;
        if (got == 1) break;
        if (passed(line, limit)) return false;
    }
    size_t index = 0;
    // Repetitions are counted over the whole transfer, not per block, and a 3 restarts from the
    // first block without resetting the count.
    int repetitions = 0;
    while (index < blocks.size()) {
        const auto& block = blocks[index];
        const bool last = index + 1 == blocks.size();
        port.purge();
        limit = limitFrom(line, limitMs);
        if (!writeWithin(line, block, limit)) return false;
        const uint8_t answer = readAnswer(line, limit);
        limitMs = kLaterLimitMs;
        if (answer == kAnswerRepeatBlock || (last && answer == kAnswerRepeatFrame)) {
            if (++repetitions > kMaxTransferRepetitions) return false;
            if (answer == kAnswerRepeatFrame) index = 0;
            continue;
        }
        if (last) return answer == kAnswerAccepted;
        // A block that is not the last must be acknowledged with its own size: 16 for a first
        // block of several, 14 for the ones after it. A 0 from a time-out fails here, as does a 3
        // before the last block.
        if (answer != block.size()) return false;
        ++index;
    }
    return false;
}

namespace {

// The receiving side of one frame, block by block.
class TwoLineReceiver {
public:
    explicit TwoLineReceiver(SerialLine& line) : line_(line), port_(line.port) {}

    std::optional<std::vector<uint8_t>> run();

private:
    enum class Outcome { Answer, Restart, Failed };

    bool start();
    void resetFrame() {
        frame_.clear();
        sums_ = {};
        block_ = 0;
    }
    size_t expectedBlockSize(const std::vector<uint8_t>& bytes) const;
    bool lastBlock() const;
    Outcome readBlock(uint8_t& answer);
    uint8_t judgeBlock(const std::vector<uint8_t>& bytes);

    SerialLine& line_;
    SerialPort& port_;
    int32_t limitMs_ = kReceiveFirstLimitMs;
    TimeLimit limit_;
    // Set by the first written answer; a break before it means the sender started over, so
    // readBlock asks for a restart instead of taking the byte after the break as an answer.
    bool answered_ = false;
    // Kept across frame resets, so the five repeats for wrong check bytes are counted per call,
    // not per attempt.
    int checkRepetitions_ = 0;
    std::vector<uint8_t> frame_;
    CheckBytes sums_;
    size_t block_ = 0;
    size_t length_ = 0;
};

bool TwoLineReceiver::start() {
    port_.purge();
    const TimeLimit limit = limitFrom(line_, limitMs_);
    return writeWithin(line_, std::span(&kReceiveStart, 1), limit);
}

// Example with length plus overhead equal to 30: block 0 expects 16 bytes (also 16 until its first
// two bytes are in), block 1 expects 14 and block 2 expects 30 % 14 = 2.
size_t TwoLineReceiver::expectedBlockSize(const std::vector<uint8_t>& bytes) const {
    if (block_ == 0) {
        if (bytes.size() < 2) return kTwoLineBlock + 2;
        const size_t length = bytes[0] | (size_t{bytes[1]} << 8);
        return std::min(kTwoLineBlock, length + kFrameOverhead) + 2;
    }
    if (lastBlock()) {
        const size_t rest = (length_ + kFrameOverhead) % kTwoLineBlock;
        return rest == 0 ? kTwoLineBlock : rest;
    }
    return kTwoLineBlock;
}

bool TwoLineReceiver::lastBlock() const {
    const size_t blocks = (length_ + kFrameOverhead + kTwoLineBlock - 1) / kTwoLineBlock;
    return block_ + 1 >= blocks;
}

// Reads the current block: answer 14 when it is whole, 1 on a line error, 0 when nothing
// more came within the limit; a break either restarts the call or supplies the answer.
TwoLineReceiver::Outcome TwoLineReceiver::readBlock(uint8_t& answer) {
    std::vector<uint8_t> bytes;
    limit_ = limitFrom(line_, limitMs_);
    for (;;) {
        size_t expected = expectedBlockSize(bytes);
        // The length bytes are checked as soon as they arrive, so a length that frameDataLength
        // rejects ends the call before the rest of the block is awaited.
        if (block_ == 0 && bytes.size() >= 2 && !frameDataLength(bytes)) return Outcome::Failed;
        if (bytes.size() >= expected) break;
        uint8_t chunk[kTwoLineBlock + 2];
        const size_t got = port_.read(std::span(chunk, expected - bytes.size()));
        bytes.insert(bytes.end(), chunk, chunk + got);
        const LineEvents events = port_.takeLineEvents();
        if (events.error) {
            answer = kAnswerRepeatBlock;
            return Outcome::Answer;
        }
        if (events.brk) {
            // The byte after a break is awaited within the block's own time limit.
            uint8_t after = 0;
            size_t afterGot = 0;
            while ((afterGot = port_.read(std::span(&after, 1))) == 0 && !passed(line_, limit_)) {}
            if (afterGot == 0) return Outcome::Failed;
            if (!answered_) return Outcome::Restart;
            // A 14 after a break drops what has arrived of this block and reads the block again
            // from its start.
            if (after == kAnswerNextBlock) {
                bytes.clear();
                continue;
            }
            // Any other byte after a break becomes the answer, and run writes it back and acts on
            // it like its own answer.
            answer = after;
            return Outcome::Answer;
        }
        if (got == 0 && passed(line_, limit_)) {
            answer = kAnswerNone;
            return Outcome::Answer;
        }
    }
    answer = judgeBlock(bytes);
    return Outcome::Answer;
}

uint8_t TwoLineReceiver::judgeBlock(const std::vector<uint8_t>& bytes) {
    std::span<const uint8_t> frameBytes(bytes);
    if (block_ == 0) {
        // The first block must end with its first two bytes repeated; a mismatch asks for the
        // block again before anything is added to frame_.
        if (bytes[0] != bytes[bytes.size() - 2] || bytes[1] != bytes[bytes.size() - 1]) return kAnswerRepeatBlock;
        length_ = bytes[0] | (size_t{bytes[1]} << 8);
        frameBytes = frameBytes.first(bytes.size() - 2);
    }
    // The sums cover the two length bytes and the data; the two bytes right after them in frame_
    // are the check bytes compared below.
    const size_t summed = length_ + 2;
    for (uint8_t byte : frameBytes) {
        if (frame_.size() < summed) sums_.add(byte);
        frame_.push_back(byte);
    }
    if (!lastBlock()) return kAnswerNextBlock;
    if (sums_.a == frame_[summed] && sums_.b == frame_[summed + 1]) return kAnswerAccepted;
    if (checkRepetitions_ < kMaxCheckRepetitions) {
        ++checkRepetitions_;
        return kAnswerRepeatFrame;
    }
    return kAnswerRefused;
}

std::optional<std::vector<uint8_t>> TwoLineReceiver::run() {
    int restarts = 0;
    int blockRepetitions = 0;
    if (!start()) return std::nullopt;
    resetFrame();
    for (;;) {
        uint8_t answer = kAnswerNone;
        const Outcome outcome = readBlock(answer);
        if (outcome == Outcome::Failed) return std::nullopt;
        if (outcome == Outcome::Restart) {
            if (++restarts > kMaxTransferRepetitions || !start()) return std::nullopt;
            resetFrame();
            continue;
        }
        // Before asking for a damaged block again, the receiver waits 5 ms and drops whatever of
        // it is still arriving, so the resent block starts clean.
        if (answer == kAnswerRepeatBlock) {
            line_.clock.pause(kRepeatPauseMs);
            port_.purge();
        }
        if (!writeWithin(line_, std::span(&answer, 1), limit_)) return std::nullopt;
        answered_ = true;
        limitMs_ = kLaterLimitMs;
        switch (answer) {
        case kAnswerRepeatBlock:
            // Only consecutive repeats count: each accepted block resets the count, while a 3 does
            // not.
            if (++blockRepetitions > kMaxTransferRepetitions) return std::nullopt;
            break;
        case kAnswerNextBlock:
            blockRepetitions = 0;
            ++block_;
            break;
        case kAnswerRepeatFrame:
            resetFrame();
            break;
        case kAnswerAccepted:
            // A "2" can also come after a break, before the frame is whole: then there is
            // nothing to return and the transfer fails.
            if (frame_.size() < length_ + 2) return std::nullopt;
            return std::vector<uint8_t>(frame_.begin() + 2, frame_.begin() + 2 + static_cast<std::ptrdiff_t>(length_));
        // A 0 from a time-out, a 4 for wrong check bytes and any other byte taken after a break
        // all end the call without a frame.
        default:
            return std::nullopt;
        }
    }
}

} // namespace

std::optional<std::vector<uint8_t>> receiveTwoLine(SerialLine& line) { return TwoLineReceiver(line).run(); }

} // namespace kalto

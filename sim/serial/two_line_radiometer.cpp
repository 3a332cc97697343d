/*
 * Plays the radiometer's side of the two-line block exchange over a ByteLine. receive takes a
 * frame block by block, and its one-byte answers tell the host to go on, repeat a block or resend
 * everything. send waits for the host's '+' and then offers its frame block by block, following
 * the host's answers. Both give up after 50 repeats or when a byte does not arrive in time.
 */
#include "serial/two_line_radiometer.h"
#include <algorithm>
#include "serial/serial_frames.h"

namespace kalto::sim {

namespace {
constexpr int kByteTimeoutMs = 1000;
constexpr int kStartTimeoutMs = 10'000;
constexpr uint8_t kReady = 0x06;
constexpr uint8_t kStart = '+';
constexpr int kMaxRepeats = 50;
}

bool TwoLineRadiometer::readBytes(std::vector<uint8_t>& into, size_t count) {
    while (into.size() < count) {
        const auto byte = line_.readByte(kByteTimeoutMs);
        if (!byte) return false;
        into.push_back(*byte);
    }
    return true;
}

bool TwoLineRadiometer::answer(uint8_t value) {
    // The lose-block-answer fault swallows one answer and reports failure, so the exchange in
    // progress is abandoned.
    if (faults_.loseBlockAnswer) {
        faults_.loseBlockAnswer = false;
        return false;
    }
    return line_.write(std::span(&value, 1));
}

std::optional<std::vector<uint8_t>> TwoLineRadiometer::receive(int idleMs) {
    const auto first = line_.readByte(idleMs);
    // The first byte is the first block's length, 1 to 14; any other value is not the start of a
    // transfer and yields nothing.
    if (!first || *first < 1 || *first > kSerialBlock) return std::nullopt;
    const size_t firstLength = *first;
    if (!line_.write(std::span(&kReady, 1))) return std::nullopt;
    std::vector<uint8_t> frame;
    size_t total = 0;
    for (int repeats = 0; repeats < kMaxRepeats; ++repeats) {
        std::vector<uint8_t> block;
        if (frame.empty()) {
            if (!readBytes(block, firstLength + 2)) return std::nullopt;
            const bool lengthAgain = block[0] == block[firstLength] && block[1] == block[firstLength + 1];
            total = (block[0] | (size_t{block[1]} << 8)) + 4;
            // A first block is answered 1 and read again when its repeated length disagrees, its
            // frame is too large, or its size does not fit the length.
            if (!lengthAgain || total > kSerialMaxFrame || std::min(kSerialBlock, total) != firstLength) {
                if (!answer(1)) return std::nullopt;
                continue;
            }
            frame.assign(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(firstLength));
        } else {
            if (!readBytes(block, std::min(kSerialBlock, total - frame.size()))) return std::nullopt;
            frame.insert(frame.end(), block.begin(), block.end());
        }
        if (frame.size() < total) {
            // A block that is not the last is answered with the bytes received: 16 for a full
            // first block, 14 for a full later one.
            if (!answer(static_cast<uint8_t>(block.size()))) return std::nullopt;
            continue;
        }
        if (serialFrameSound(frame)) {
            if (!answer(2)) return std::nullopt;
            return std::vector<uint8_t>(frame.begin() + 2, frame.end() - 2);
        }
        frame.clear();
        // Wrong check bytes are answered 3, which asks for the whole frame again from its first
        // block.
        if (!answer(3)) return std::nullopt;
    }
    return std::nullopt;
}

bool TwoLineRadiometer::send(std::span<const uint8_t> data) {
    for (;;) {
        // Bytes other than '+' are skipped; the wait for each byte lasts up to 10 s.
        const auto byte = line_.readByte(kStartTimeoutMs);
        if (!byte) return false;
        if (*byte == kStart) break;
    }
    const std::vector<uint8_t> sound = serialFrame(data);
    auto blocksToSend = [&] {
        // Rebuilt from the unspoiled frame each time, so a bad-check fault spoils one whole
        // sending.
        std::vector<uint8_t> frame = sound;
        if (faults_.badCheckFrames > 0) {
            --faults_.badCheckFrames;
            frame.back() ^= 0x5A;
        }
        return serialBlocks(frame);
    };
    auto blocks = blocksToSend();
    size_t index = 0;
    for (int repeats = 0; repeats < kMaxRepeats;) {
        std::span<const uint8_t> block = blocks[index];
        if (faults_.silenceAfterBytes >= 0) {
            const size_t keep = std::min(block.size(), static_cast<size_t>(faults_.silenceAfterBytes));
            faults_.silenceAfterBytes = -1;
            line_.write(block.first(keep));
            return false;
        }
        if (!line_.write(block)) return false;
        const auto reply = line_.readByte(kByteTimeoutMs);
        if (!reply) return false;
        switch (*reply) {
        // 14 moves on to the next block, and the exchange fails if no block is left. Only answers
        // 1 and 3 count towards the 50 repeats.
        case 14:
            if (++index >= blocks.size()) return false;
            break;
        case 2:
            return true;
        case 3:
            blocks = blocksToSend();
            index = 0;
            ++repeats;
            break;
        case 1:
            ++repeats;
            break;
        default:
            return false;
        }
    }
    return false;
}

} // namespace kalto::sim

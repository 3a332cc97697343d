/*
 * Builds, checks and splits the radiometer's serial frames. Each frame is the length with its low
 * byte first, then the data, then the two running sums of SerialSums taken over length and data.
 */
#include "serial/serial_frames.h"
#include <algorithm>

namespace kalto::sim {

std::vector<uint8_t> serialFrame(std::span<const uint8_t> data) {
    std::vector<uint8_t> frame{static_cast<uint8_t>(data.size() & 0xFF), static_cast<uint8_t>(data.size() >> 8)};
    frame.insert(frame.end(), data.begin(), data.end());
    SerialSums sums;
    // Data {0x01} gives frame 01 00 01; the sums end at a=2 and b=4, so the frame is 01 00 01 02
    // 04.
    for (uint8_t b : frame) sums.add(b);
    frame.push_back(sums.a);
    frame.push_back(sums.b);
    return frame;
}

bool serialFrameSound(std::span<const uint8_t> frame) {
    if (frame.size() < 4) return false;
    const size_t length = frame[0] | (size_t{frame[1]} << 8);
    // The frame must hold exactly the declared data plus four bytes.
    if (frame.size() != length + 4) return false;
    SerialSums sums;
    for (size_t i = 0; i < length + 2; ++i) sums.add(frame[i]);
    return sums.a == frame[length + 2] && sums.b == frame[length + 3];
}

std::vector<std::vector<uint8_t>> serialBlocks(std::span<const uint8_t> frame) {
    std::vector<std::vector<uint8_t>> blocks;
    const size_t first = std::min(kSerialBlock, frame.size());
    std::vector<uint8_t> block(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(first));
    // The first block repeats the length bytes, so a 20-byte frame goes as 16 bytes (14 plus the
    // length) and then 6.
    block.insert(block.end(), frame.begin(), frame.begin() + 2);
    blocks.push_back(std::move(block));
    for (size_t at = first; at < frame.size(); at += kSerialBlock) {
        const auto start = frame.begin() + static_cast<std::ptrdiff_t>(at);
        blocks.emplace_back(start, start + static_cast<std::ptrdiff_t>(std::min(kSerialBlock, frame.size() - at)));
    }
    return blocks;
}

} // namespace kalto::sim

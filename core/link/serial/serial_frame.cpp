/*
 * Builds and checks serial frames: a little-endian length, the data, then two running-sum check
 * bytes taken over the length and the data.
 */
#include "link/serial/serial_frame.h"

namespace kalto {

CheckBytes checkBytesOf(std::span<const uint8_t> bytes) {
    CheckBytes sums;
    sums.add(bytes);
    return sums;
}

std::optional<std::vector<uint8_t>> frameMessage(std::span<const uint8_t> data) {
    if (data.size() > kMaxMessageBytes) return std::nullopt;
    std::vector<uint8_t> frame;
    frame.reserve(data.size() + kFrameOverhead);
    // The length goes low byte first; e.g. 300 data bytes give 0x2C, then 0x01.
    frame.push_back(static_cast<uint8_t>(data.size() & 0xFF));
    frame.push_back(static_cast<uint8_t>(data.size() >> 8));
    frame.insert(frame.end(), data.begin(), data.end());
    // The sums cover the two length bytes and the data, but not the check bytes themselves.
    const CheckBytes sums = checkBytesOf(frame);
    frame.push_back(sums.a);
    frame.push_back(sums.b);
    return frame;
}

std::optional<size_t> frameDataLength(std::span<const uint8_t> frameStart) {
    if (frameStart.size() < 2) return std::nullopt;
    const size_t length = frameStart[0] | (size_t{frameStart[1]} << 8);
    if (length > kMaxMessageBytes) return std::nullopt;
    return length;
}

std::optional<std::span<const uint8_t>> frameData(std::span<const uint8_t> frame) {
    const auto length = frameDataLength(frame);
    // A frame whose size differs from L + 4 fails before the sums are compared, so trailing or
    // missing bytes are rejected.
    if (!length || frame.size() != *length + kFrameOverhead) return std::nullopt;
    const CheckBytes sums = checkBytesOf(frame.first(*length + 2));
    if (sums.a != frame[*length + 2] || sums.b != frame[*length + 3]) return std::nullopt;
    return frame.subspan(2, *length);
}

} // namespace kalto

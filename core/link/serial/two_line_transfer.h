#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "link/serial/serial_line.h"

namespace kalto {

// Two-line cable: the frame travels in blocks of 14 bytes, each answered with one byte.
inline constexpr size_t kTwoLineBlock = 14;

// Answers of the two-line procedures.
enum TwoLineAnswer : uint8_t {
    kAnswerNone = 0,      // nothing within the time limit
    kAnswerRepeatBlock = 1,
    kAnswerAccepted = 2,
    kAnswerRepeatFrame = 3,
    kAnswerRefused = 4,
    kAnswerNextBlock = 14,
    kAnswerFirstBlock = 16, // the first of several blocks: its 14 bytes and the length again
};
inline constexpr uint8_t kReceiveStart = '+';

// The blocks a frame is cut into: the first holds up to 14 frame bytes followed by the
// two length bytes again, the others 14 frame bytes, the last the rest.
std::vector<std::vector<uint8_t>> twoLineBlocks(std::span<const uint8_t> frame);

bool sendTwoLine(SerialLine& line, std::span<const uint8_t> frame);

// Receives one frame, sending "+" first; at most five receptions with wrong check bytes
// are answered with 3 before the sixth is refused with 4.
std::optional<std::vector<uint8_t>> receiveTwoLine(SerialLine& line);

inline constexpr int kMaxCheckRepetitions = 5;

} // namespace kalto

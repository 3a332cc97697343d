#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kalto {

// A serial message travels as uint16 L, the L data bytes and the check bytes A and B,
// running sums over the length field and the data.
inline constexpr size_t kMaxFrameBytes = 10'000;
inline constexpr size_t kFrameOverhead = 4;
inline constexpr size_t kMaxMessageBytes = kMaxFrameBytes - kFrameOverhead;

struct CheckBytes {
    uint8_t a = 0;
    uint8_t b = 0;
    void add(uint8_t byte) {
        a = static_cast<uint8_t>(a + byte);
        b = static_cast<uint8_t>(b + a);
    }
    void add(std::span<const uint8_t> bytes) {
        for (uint8_t byte : bytes) add(byte);
    }
    bool operator==(const CheckBytes&) const = default;
};

CheckBytes checkBytesOf(std::span<const uint8_t> bytes);

// The frame of a message; nothing when the message does not fit a frame.
std::optional<std::vector<uint8_t>> frameMessage(std::span<const uint8_t> data);

// L of a frame whose first two bytes are in; nothing while fewer have arrived or when the
// frame would exceed the limit.
std::optional<size_t> frameDataLength(std::span<const uint8_t> frameStart);

// The data of a whole frame whose length field, size and check bytes agree.
std::optional<std::span<const uint8_t>> frameData(std::span<const uint8_t> frame);

} // namespace kalto

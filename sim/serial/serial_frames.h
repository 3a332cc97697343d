#pragma once
#include <cstdint>
#include <span>
#include <vector>

// The radiometer's own framing of serial messages: uint16 length, data, check bytes A
// and B (running sums over length and data); two-line frames go in blocks of 14.
namespace kalto::sim {

inline constexpr size_t kSerialBlock = 14;
inline constexpr size_t kSerialMaxFrame = 10'000;

struct SerialSums {
    uint8_t a = 0, b = 0;
    void add(uint8_t byte) {
        a = static_cast<uint8_t>(a + byte);
        b = static_cast<uint8_t>(b + a);
    }
};

std::vector<uint8_t> serialFrame(std::span<const uint8_t> data);
// Whether a complete frame's check bytes hold.
bool serialFrameSound(std::span<const uint8_t> frame);
// The first block carries up to 14 frame bytes and the length again; then 14 at a time.
std::vector<std::vector<uint8_t>> serialBlocks(std::span<const uint8_t> frame);

} // namespace kalto::sim

#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace kalto::sim {

// The radiometer's end of a two-line cable: bytes only.
class ByteLine {
public:
    virtual ~ByteLine() = default;
    virtual bool write(std::span<const uint8_t> bytes) = 0;
    // The next byte, or nothing within `timeoutMs`.
    virtual std::optional<uint8_t> readByte(int timeoutMs) = 0;
};

} // namespace kalto::sim

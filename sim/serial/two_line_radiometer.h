#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "serial/byte_line.h"
#include "serial/serial_settings.h"

namespace kalto::sim {

// The radiometer's half of the two-line transfers: it answers the host's first-block
// length with a byte and every block of the host's frame with its length (16 for a first
// block of several, 14 for the others) or, for the last, 2 (check bytes right) or 3; it
// sends its own frames in blocks after the host's "+", repeating a block on 1 and the
// whole frame on 3. The fault switches of `faults` are used up as they strike.
class TwoLineRadiometer {
public:
    TwoLineRadiometer(ByteLine& line, SerialSettings& faults) : line_(line), faults_(faults) {}

    // One message from the host; nothing when the line stayed quiet for `idleMs` or the
    // host gave up half way.
    std::optional<std::vector<uint8_t>> receive(int idleMs);
    // One message to the host, after its "+"; false when the host refused it or went quiet.
    bool send(std::span<const uint8_t> data);

private:
    bool readBytes(std::vector<uint8_t>& into, size_t count);
    bool answer(uint8_t value);

    ByteLine& line_;
    SerialSettings& faults_;
};

} // namespace kalto::sim

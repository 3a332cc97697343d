#pragma once
#include <cstdint>
#include "link/serial/day_clock.h"
#include "link/serial/serial_port.h"

namespace kalto {

// What one transfer works with: the open port, the clock of its time limits and the poll
// budget N of the six-line handshake waits (measured by the set-up).
struct SerialLine {
    SerialPort& port;
    DayClock& clock;
    int32_t pollBudget = 0;
};

// A repetition the other side asks for (a rejected six-line message, a two-line block
// answered with 1, a frame sent again after wrong check bytes) is made at most this many
// times in one transfer: a cable that garbles every byte must not hold the connection
// thread for ever.
inline constexpr int kMaxTransferRepetitions = 20;

} // namespace kalto

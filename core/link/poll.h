#pragma once
#include <cstdint>
#include <optional>

namespace kalto {

class EthernetCom;

// What the measurement timer asks for in an operating mode (from the mode table).
struct PollChoice {
    int intervalMs;
    uint8_t command;
};

// Nothing for modes that queue no request.
std::optional<PollChoice> pollChoiceFor(uint8_t operatingMode);

// One tick of the measurement timer: reads the operating mode, and while the link is
// up and not blocked queues the mode's status request. Returns the interval the timer
// is to run at from now on, or nothing when it keeps its interval.
// measurementDataAllowed false: a host that does not store live data asks for the status
// instead of measurement data, since every measurement-data poll takes the samples it
// carries away from the radiometer.
std::optional<int> pollTick(EthernetCom& com, bool measurementDataAllowed = true);

} // namespace kalto

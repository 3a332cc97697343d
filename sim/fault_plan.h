#pragma once
#include <cstdint>
#include <mutex>
#include <set>

namespace kalto::sim {

// Faults a reply may suffer, for tests and for training operators on a misbehaving link.
struct FaultSwitches {
    bool refuseConnections = false;
    double replyDelaySeconds = 0; // > 0: hold every reply that long (the host gives up at 10 s)
    bool closeWithoutReply = false;
    bool wrongFirstByte = false;
    bool splitReply = false;      // send the reply in two TCP segments
    bool reboot = false;          // the radiometer PC reboots instead of answering
    std::set<uint8_t> onlyCommands; // empty: every command
    int count = -1;                 // how many requests suffer; -1: all of them
    int skip = 0;                   // how many requests the faults would hit pass unharmed first
};

// What happens to one reply.
struct FaultDecision {
    double delaySeconds = 0;
    bool closeWithoutReply = false;
    bool wrongFirstByte = false;
    bool splitReply = false;
    bool reboot = false;
    bool any() const { return delaySeconds > 0 || closeWithoutReply || wrongFirstByte || splitReply || reboot; }
};

class FaultPlan {
public:
    explicit FaultPlan(FaultSwitches switches = {}) : switches_(std::move(switches)) {}
    bool refusesConnections() const { return switches_.refuseConnections; }
    // Decides the faults of the reply to `code`, counting it against the fault count.
    FaultDecision take(uint8_t code);

private:
    std::mutex mutex_;
    FaultSwitches switches_;
};

} // namespace kalto::sim

#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "serial/null_modem_line.h"
#include "serial/serial_settings.h"

namespace kalto::sim {

// The radiometer's half of the six-line transfers and of the baud-rate programming:
// CTS on to the host's RTS, off to its DTR, toggled once per byte received; the verdict
// on CTS (check bytes right) or RI; its own frames offered on CTS, announced on RI and
// sent when the host drops RTS; the baud rate read bit by bit from DTR at each RTS.
class SixLineRadiometer {
public:
    SixLineRadiometer(NullModemLine& line, SerialSettings& faults) : line_(line), faults_(faults) {}

    // One message from the host; nothing when none began within `idleMs`, the host gave
    // up, or the host programmed the baud rate instead (then `programmedBaud` is set).
    std::optional<std::vector<uint8_t>> receive(int idleMs, int32_t& programmedBaud);
    bool send(std::span<const uint8_t> data);

private:
    bool programBaud(int32_t& baud);
    bool waitRts(bool on) { return line_.waitFor([on](const NullModemLine& l) { return l.rts() == on; }, kWaitMs); }
    bool waitDtr(bool on) { return line_.waitFor([on](const NullModemLine& l) { return l.dtr() == on; }, kWaitMs); }

    static constexpr int kWaitMs = 5000;
    NullModemLine& line_;
    SerialSettings& faults_;
};

} // namespace kalto::sim

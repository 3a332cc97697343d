#pragma once
#include <cstdint>
#include <string>
#include "link/serial/day_clock.h"
#include "link/serial/serial_port.h"

namespace kalto {

class MessageChannel;

// Cable modes of the host configuration.
enum CableMode : int32_t { kCableAuto = 0, kCableSixLine = 1, kCableTwoLine = 2 };
inline constexpr int32_t kTwoLineBaud = 115200;
inline constexpr const char* kCableTwoLinesText = "Cable: 2 Lines";
inline constexpr const char* kCableSixLinesText = "Cable: 6 Lines";

struct CableKind {
    bool twoLine = false;
    int32_t baud = 0; // the rate of this set-up: 115200 on two lines, else the configured one
    const char* text = kCableSixLinesText;
};

// Mode 0 finds out: a two-line cable loops DTR back to CTS on the host's connector.
CableKind detectCable(SerialPort& port, int32_t cableMode, int32_t configuredBaud);

// The number of modem-status reads a handshake wait may take: about 20 s of reads on a
// six-line cable, 50 ms on a two-line one, measured against the seconds of `clock` (it
// takes two to three seconds).
int32_t measurePollBudget(SerialPort& port, DayClock& clock, bool twoLine);

struct PortSetUp {
    CableKind cable;
    int32_t pollBudget = 0;
};

// Set-up of an opened port: cable detection, port state, lines off, purge, poll budget.
bool setUpPort(SerialPort& port, DayClock& clock, int32_t cableMode, int32_t configuredBaud, PortSetUp& out);

// Tells the radiometer the baud rate: "MC5" on two lines; on six lines the 32 bits of the
// rate, least significant first, on DTR strobed by RTS and acknowledged on CTS, after RI
// has answered the opening.
bool programBaudRate(MessageChannel& channel, SerialPort& port, DayClock& clock, const PortSetUp& setUp);

} // namespace kalto

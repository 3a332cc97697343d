#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include "link/serial/day_clock.h"
#include "link/serial/serial_port.h"

namespace kalto {

// Result of one port in a scan.
enum PortResult : int32_t { kPortNotAvailable = 0, kPortCabled = 1, kPortNoCable = 2 };
inline constexpr int32_t kNoPort = -1;

struct ScanResult {
    std::array<int32_t, 4> results{}; // COM1 ... COM4
    int cabledPorts = 0;
    int32_t firstCabled = kNoPort;
    bool anyAvailable = false;
    int32_t resultOf(int32_t port) const { return port >= 1 && port <= 4 ? results[port - 1] : kPortNotAvailable; }
};

// Opens COM port 1 ... 4 exclusively; nothing when it is not available.
using PortOpener = std::function<std::unique_ptr<SerialPort>(int32_t port)>;

// Tries the four ports in turn: a port that opens is available, and cabled when DSR
// follows DTR or the cable check is skipped. `portDone` runs after each port (the texts
// gain a ".").
ScanResult scanPorts(const PortOpener& open, DayClock& clock, bool skipCableCheck, const std::function<void()>& portDone);

// The port to set up after a scan: the configured one when it is there; with none
// configured the first cabled port, else the lowest available one.
struct PortChoice {
    int32_t port = kNoPort;
    bool configuredUnavailable = false; // the configured port is not on this host
};
PortChoice choosePort(const ScanResult& scan, int32_t configuredPort);

} // namespace kalto

/*
 * Scans COM1 to COM4 through a caller-supplied opener and the cable check, then picks a port;
 * choosePort only reads the ScanResult.
 */
#include "link/serial/port_scan.h"
#include "link/serial/cable_check.h"

namespace kalto {

ScanResult scanPorts(const PortOpener& open, DayClock& clock, bool skipCableCheck, const std::function<void()>& portDone) {
    ScanResult scan;
    for (int32_t port = 1; port <= 4; ++port) {
        auto opened = open(port);
        if (!opened) {
            scan.results[port - 1] = kPortNotAvailable;
        } else {
            scan.results[port - 1] = kPortNoCable;
            scan.anyAvailable = true;
            if (skipCableCheck || cableAttached(*opened, clock)) {
                scan.results[port - 1] = kPortCabled;
                if (scan.firstCabled == kNoPort) scan.firstCabled = port;
                ++scan.cabledPorts;
            }
        }
        // Each port is closed before the next one is opened and before the progress callback runs.
        opened.reset();
        if (portDone) portDone();
    }
    return scan;
}

PortChoice choosePort(const ScanResult& scan, int32_t configuredPort) {
    if (configuredPort == kNoPort) {
        if (scan.firstCabled != kNoPort) return {scan.firstCabled, false};
        // The first port that opened, cabled or not: with only COM2 open and no cable, the result
        // is {2, false}.
        for (int32_t port = 1; port <= 4; ++port)
            if (scan.resultOf(port) != kPortNotAvailable) return {port, false};
        return {kNoPort, false};
    }
    // A configured port that did not open gives {kNoPort, true}; one that opened is kept even
    // without a cable.
    if (scan.resultOf(configuredPort) == kPortNotAvailable) return {kNoPort, true};
    return {configuredPort, false};
}

} // namespace kalto

/*
 * Turns a finished port scan, and what the set-up made of it, into the texts shown at the end of a
 * scan. operatorMessage picks one operator message by priority, and scanResultsDisplay fills the
 * status fields by one of four cases. A field is left empty when no case applies.
 */
#include "link/serial/scan_display.h"
#include "common/cformat.h"

namespace kalto {

namespace {

std::string operatorMessage(const ScanResult& scan, const ScanOutcome& o) {
    // The checks run in priority order, so only the first problem found becomes the message,
    // always in the form "first|second|title".
    if (!scan.anyAvailable) return "There is no serial port available for|communication with radiometer!|No Port";
    if (o.choice.configuredUnavailable)
        return cformat("'COM%d' defined in 'KALTO.CFG' is not available on this host!|Select a different port!|"
                       "Port Not Available",
                       o.configuredPort);
    // A configured port that exists but failed the cable check; the scan result for that port
    // decides this, not the chosen port.
    if (o.configuredPort != kNoPort && scan.resultOf(o.configuredPort) == kPortNoCable)
        return cformat("'COM%d' defined in 'KALTO.CFG' has no cable attached to it!|Connect cable to radiometer!|"
                       "No Cable Attached",
                       o.configuredPort);
    if (scan.cabledPorts == 0) return "No data cable found on any port!|Connect data cable to Master radiometer.|No Data Cable";
    return {};
}

} // namespace

ScanDisplay scanResultsDisplay(const ScanResult& scan, const ScanOutcome& o) {
    ScanDisplay d;
    if (o.interfaceSerial) d.message = operatorMessage(scan, o);
    const int32_t port = o.choice.port;
    // With no port chosen and no connection mark this is the errors case, and it applies even when
    // the serial interface is not selected.
    if (port == kNoPort && !o.connectionMark) {
        d.messageField = "No serial port available!";
        d.modeField = "DISCONNECTED";
        d.comField = "NO PORT";
        d.scanField = "Errors Found";
        d.closeResults = true;
    } else if (!o.interfaceSerial) {
        d.closeResults = true;
    } else if (port != kNoPort && scan.resultOf(port) != kPortCabled) {
        d.messageField = "No cable connected to port!";
        d.modeField = "DISCONNECTED";
        d.comField = cformat("COM%d [%d]-NC", port, o.baud);
        d.scanField = "Errors Found";
        d.closeResults = true;
    } else if (port != kNoPort) {
        d.messageField = "Data cable connected to port";
        d.modeField = "Communication not yet established";
        d.comField = cformat("COM%d [%d]", port, o.baud);
        d.scanField = "COMs OK!";
    }
    return d;
}

} // namespace kalto

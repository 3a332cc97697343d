#pragma once
#include <cstdint>
#include <string>
#include "link/serial/port_scan.h"

namespace kalto {

// What the end of a scan shows: an operator message ("first|second|title", or empty),
// the main window's message, mode and COM fields and the interface dialog's scan field
// (each empty: left as it is), and whether the connection results window closes.
struct ScanDisplay {
    std::string message;
    std::string messageField;
    std::string modeField;
    std::string comField;
    std::string scanField;
    bool closeResults = false;
};

struct ScanOutcome {
    bool interfaceSerial = true;
    int32_t configuredPort = kNoPort; // before the scan
    PortChoice choice;
    int32_t baud = 115200;             // the rate of the set-up (115200 on two lines)
    bool connectionMark = false;
};

ScanDisplay scanResultsDisplay(const ScanResult& scan, const ScanOutcome& outcome);

} // namespace kalto

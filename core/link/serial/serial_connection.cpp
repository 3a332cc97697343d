/*
 * Runs a whole serial connection attempt on one opened port and maps how far it got to the results
 * window's text. Each failing step returns at once with its text, so later steps never run on a
 * port left unprepared.
 */
#include "link/serial/serial_connection.h"
#include "link/connection_procedure.h"
#include "link/serial/cable_check.h"
#include "link/serial/serial_transfer.h"

namespace kalto {

const char* serialResultsText(bool connected, bool twoLine) {
    // Two-line attempts share the general result texts; six-line ones name the baud-rate
    // programming.
    if (connected) return twoLine ? kResultsSuccess : kSerialResultsSuccessSixLine;
    return twoLine ? kResultsFailure : kSerialResultsFailureSixLine;
}

SerialConnectionOutcome connectSerialPort(SerialPort& port, DayClock& clock, std::mutex& portLock,
                                          const SerialConnectionSettings& settings,
                                          const std::function<void(const std::string&)>& progress) {
    SerialConnectionOutcome out;
    out.cabled = settings.skipCableCheck || cableAttached(port, clock);
    if (!out.cabled) {
        out.resultsText = kNoCableText;
        return out;
    }
    if (!setUpPort(port, clock, settings.cableMode, settings.baud, out.setUp)) {
        // The set-up failed before a detected cable kind exists, so the kind comes from the
        // configured mode, and auto mode counts as six lines.
        out.resultsText = serialResultsText(false, settings.cableMode == kCableTwoLine);
        return out;
    }
    SerialTransfer transfer(SerialLine{port, clock, out.setUp.pollBudget}, out.setUp.cable.twoLine);
    if (progress) progress(kResultsConnecting);
    // Identification runs only when programming succeeded; otherwise identity stays empty and
    // connected() is false.
    if (programBaudRate(transfer, port, clock, out.setUp))
        out.identity = runIdentification(transfer, portLock, settings.identification, progress);
    out.resultsText = serialResultsText(out.connected(), out.setUp.cable.twoLine);
    return out;
}

} // namespace kalto

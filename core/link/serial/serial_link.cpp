/*
 * Implements the serial branch of the connection procedure. establish scans the COM ports, chooses
 * one, opens and sets it up, and shows the outcome. connect then programs the baud rate and runs
 * identification on the port establish kept. Settings, COM map and last scan are guarded by mutex_
 * because connection threads read them, while port_ and setUp_ pass from establish to connect
 * without a lock. Every display change goes through com_.display, and the command queue serves
 * angle requests either over the LAN or from the held status.
 */
#include "link/serial/serial_link.h"
#include "link/command_codes.h"
#include "link/ethernet_com.h"
#include "link/serial/com_device.h"
#include "link/serial/scan_display.h"
#include "link/serial/serial_connection.h"
#include "link/serial/serial_transfer.h"

namespace kalto {

SerialLink::SerialLink(EthernetCom& com, DayClock& clock, PortOpener open)
    : com_(com), clock_(clock), open_(std::move(open)) {}

void SerialLink::setSettings(const SerialLinkSettings& settings) {
    std::lock_guard lock(mutex_);
    settings_ = settings;
}

SerialLinkSettings SerialLink::settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

void SerialLink::setComMap(const ComMap& map) {
    std::lock_guard lock(mutex_);
    map_ = map;
}

ComMap SerialLink::comMap() const {
    std::lock_guard lock(mutex_);
    return map_;
}

ScanResult SerialLink::lastScan() const {
    std::lock_guard lock(mutex_);
    return lastScan_;
}

bool SerialLink::selected() const { return settings().interfaceSerial; }

std::unique_ptr<SerialPort> SerialLink::openPort(int32_t port) const {
    // An injected opener wins; otherwise the COM map's device for the port is opened, and a port
    // without a device gives null.
    if (open_) return open_(port);
    const auto device = comMap().deviceOf(port);
    return device ? openComDevice(*device) : nullptr;
}

void SerialLink::showScanText(const std::string& text) {
    com_.display([&](LinkDisplay&) {
        if (views_.scanText) views_.scanText(text);
    });
}

bool SerialLink::establish(bool connect) {
    const SerialLinkSettings s = settings();
    // Cleared at the start, so a failed or abandoned scan never leaves an earlier connection
    // counted.
    serialConnected_ = false;
    std::string action = kScanningAction;
    std::string shortText = kScanningText;
    auto showTexts = [&] {
        com_.display([&](LinkDisplay& d) {
            d.showResultsAction(action);
            if (views_.scanText) views_.scanText(shortText);
        });
    };
    showTexts();
    // Each scan progress step adds a dot to both texts and shows them again.
    const ScanResult scan = scanPorts([this](int32_t port) { return openPort(port); }, clock_, s.skipCableCheck, [&] {
        action += '.';
        shortText += '.';
        showTexts();
    });
    {
        std::lock_guard lock(mutex_);
        lastScan_ = scan;
    }

    // The outcome starts with the configured rate and no port chosen; when the serial interface is
    // not selected it stays that way.
    ScanOutcome outcome{s.interfaceSerial, s.comPort, {}, s.baud, false};
    bool ready = false;
    if (s.interfaceSerial) {
        outcome.choice = choosePort(scan, s.comPort);
        if (outcome.choice.port != kNoPort) {
            // A new set-up closes the port of the previous one first.
            port_.reset();
            port_ = openPort(outcome.choice.port);
            if (port_ && setUpPort(*port_, clock_, s.cableMode, s.baud, setUp_)) {
                outcome.baud = setUp_.cable.baud;
                // A port whose set-up succeeded is ready for connect only if the scan found a
                // cable on it. The set-up's rate replaces the configured one in the outcome, e.g.
                // 115200 on two lines.
                ready = scan.resultOf(outcome.choice.port) == kPortCabled;
                action += '.';
                shortText += '.';
                const std::string cable = setUp_.cable.text;
                com_.display([&](LinkDisplay& d) {
                    d.showResultsAction(action);
                    d.showCableText(cable);
                    if (views_.scanText) views_.scanText(shortText);
                });
            } else {
                // A failed set-up drops the port, so a later connect reports failure.
                port_.reset();
            }
        }
    }

    const ScanDisplay shown = scanResultsDisplay(scan, outcome);
    com_.display([&](LinkDisplay& d) {
        // The chosen port and rate go out even when no port was chosen, as kNoPort.
        if (s.interfaceSerial && views_.portChosen) views_.portChosen(outcome.choice.port, outcome.baud);
        if (!shown.message.empty()) d.showMessage(shown.message);
        if (!shown.messageField.empty()) d.showStatusBar(shown.messageField, shown.modeField);
        if (!shown.comField.empty()) d.showCableText(shown.comField);
        if (!shown.scanField.empty() && views_.scanText) views_.scanText(shown.scanField);
        if (shown.closeResults) d.closeResultsWindow();
    });
    // establish(false) still scans and sets up, but never asks for a connection attempt.
    return connect && ready;
}

bool SerialLink::connect(std::string& resultsText) {
    // Without a port kept by establish there is nothing to program, and the six-line failure text
    // is given.
    if (!port_) {
        resultsText = serialResultsText(false, false);
        return false;
    }
    const SerialLinkSettings s = settings();
    const bool twoLine = setUp_.cable.twoLine;
    SerialTransfer transfer(SerialLine{*port_, clock_, setUp_.pollBudget}, twoLine);
    auto progress = [this](const std::string& text) {
        com_.display([&](LinkDisplay& d) { d.showResultsAction(text); });
    };
    std::optional<IdentificationResult> identity;
    if (programBaudRate(transfer, *port_, clock_, setUp_))
        identity = runIdentification(transfer, portLock_, s.identification, progress);
    resultsText = serialResultsText(identity.has_value(), twoLine);
    if (!identity) return false;

    // The LAN link's state holds what the radiometer told, whichever link it came over.
    com_.updateState([&](LinkState& state) {
        state.model = identity->model;
        state.status = identity->status;
    });
    // The snapshot is taken after the update, so the display shows the new model and status.
    const LinkState state = com_.snapshot();
    const std::string cable = setUp_.cable.text;
    com_.display([&](LinkDisplay& d) {
        d.showConnection(state);
        d.showStatus(state);
        d.showCableText(cable);
    });
    serialConnected_ = true;
    // The identity may ask for an angle request, which goes through commands_ to process on the
    // queue's thread.
    if (identity->queueAngleRequest) queueAngleRequest();
    return true;
}

void SerialLink::process(const TCommand::Entry& entry) {
    // Only angle requests are handled; any other entry is ignored.
    if (entry[0] != TCommand::kAngleRequest) return;
    // With the LAN up, the angles are asked of the radiometer over it. Otherwise the held
    // elevation and azimuth go to the views, but only after a successful serial identification.
    if (com_.linkUp()) {
        com_.Queue_Command(GET_EL_AZ);
    } else if (serialConnected_) {
        const StatusBlock status = com_.snapshot().status;
        com_.display([&](LinkDisplay&) {
            if (views_.angles) views_.angles(status.elevation, status.azimuth);
        });
    }
}

} // namespace kalto

#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include "link/connection_procedure.h"
#include "link/serial/com_map.h"
#include "link/serial/day_clock.h"
#include "link/serial/identification.h"
#include "link/serial/port_scan.h"
#include "link/serial/port_setup.h"
#include "link/serial/serial_port.h"
#include "link/serial/tcommand.h"

namespace kalto {

class EthernetCom;

// What the host configuration and the interface dialog say about the serial link.
struct SerialLinkSettings {
    bool interfaceSerial = false;
    int32_t comPort = kNoPort;
    int32_t baud = kTwoLineBaud;
    int32_t cableMode = kCableAuto;
    bool skipCableCheck = false;
    IdentificationSettings identification;
};

// Where the serial link's own texts go besides the link's display steps; all run on the
// user-interface thread. `scanText` is the interface dialog's scan field; `portChosen`
// tells the port a scan chose (kNoPort: none) and the rate of its set-up; `angles` gets
// the elevation and azimuth the program holds when an angle request is served without
// the LAN.
struct SerialViews {
    std::function<void(const std::string&)> scanText;
    std::function<void(int32_t port, int32_t baud)> portChosen;
    std::function<void(float elevation, float azimuth)> angles;
};

inline constexpr const char* kScanningAction = "Scanning COM ports for radiometer";
inline constexpr const char* kScanningText = "Scanning";

// The serial side of the connection procedure for the whole run: the scan, the port it
// sets up (open until the next set-up), the baud-rate programming and the identification
// sequence, whose channel model and status go into the LAN link's state, so that the main
// window shows them as it shows those of the LAN identity.
class SerialLink final : public SerialBranch {
public:
    // `open` opens COM port 1 ... 4; by default the device the COM map names.
    SerialLink(EthernetCom& com, DayClock& clock, PortOpener open = {});

    void setSettings(const SerialLinkSettings& settings);
    SerialLinkSettings settings() const;
    void setComMap(const ComMap& map);
    ComMap comMap() const;
    void setViews(SerialViews views) { views_ = std::move(views); }

    bool selected() const override;
    bool establish(bool connect) override;
    bool connect(std::string& resultsText) override;

    // The last identification sequence succeeded (cleared when a scan starts).
    bool serialConnected() const { return serialConnected_; }
    ScanResult lastScan() const;
    // The angle request of TCommand: GET_EL_AZ while the LAN link is up, else the held
    // angles to the views while the serial link is connected.
    bool queueAngleRequest() { return commands_.Queue_Command(TCommand::kAngleRequest); }
    bool waitUntilCommandsDone(std::chrono::milliseconds timeout) { return commands_.waitUntilIdle(timeout); }

private:
    std::unique_ptr<SerialPort> openPort(int32_t port) const;
    void showScanText(const std::string& text);
    void process(const TCommand::Entry& entry);

    EthernetCom& com_;
    DayClock& clock_;
    PortOpener open_;
    SerialViews views_;

    mutable std::mutex mutex_; // settings, map and scan result, read by the connection threads
    SerialLinkSettings settings_;
    ComMap map_;
    ScanResult lastScan_;

    // Used by one connection thread at a time: the scan hands the port to the attempt.
    std::unique_ptr<SerialPort> port_;
    PortSetUp setUp_;
    std::mutex portLock_;
    std::atomic<bool> serialConnected_{false};
    // Last, so that its thread ends before the rest goes.
    TCommand commands_{[this](const TCommand::Entry& entry) { process(entry); }};
};

} // namespace kalto

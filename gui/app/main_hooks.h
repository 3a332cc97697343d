#pragma once
#include <QString>
#include <functional>
#include <vector>

#include "app/host_config.h"

namespace kalto {

// A list of handlers run in the order they were added; empty until a subsystem fills it.
template <typename... Args>
class HookList {
public:
    void add(std::function<void(Args...)> handler) { handlers_.push_back(std::move(handler)); }
    void operator()(Args... args) const {
        for (const auto& h : handlers_) h(args...);
    }
    bool empty() const { return handlers_.empty(); }
private:
    std::vector<std::function<void(Args...)>> handlers_;
};

// Where the main window's timers and start-up hand work to the subsystems that own it.
// Subsystems fill these from installSubsystemWindows(); TForm1 only calls them.
struct MainHooks {
    // Start-up sequence, in the order the sequence runs them.
    HookList<> discoverHostAdapters;            // the host's current IP settings
    HookList<> startLanClient;                  // a loaded configuration selects LAN
    HookList<const HostConfig&> configLoaded;   // windows take their fields from the file
    HookList<> interfaceSetToLan;               // the interface is set to LAN after loading

    // Before every save: windows that edit fields in place write them into the settings.
    HookList<HostConfig&> collectConfig;

    // Timers.
    HookList<> archivingCheck;                  // LocTimeDate, seconds of day % 300 == 150
    HookList<const QString&> connectingText;    // Connecting: text with its animation dots
    HookList<> repeatLan;                       // RepeatLAN: queue the failed command again
    HookList<> measurementPoll;                 // MeasurementTimer: the poll of the radiometer

    // Link state asked by the guarded actions (DataTrans, StopPositioner).
    std::function<bool()> lanLinkUp = [] { return false; };
    std::function<bool()> serialLinkUp = [] { return false; };
    std::function<bool()> positionerPresent = [] { return false; };

    // True while this copy stores the samples of a running measurement: leaving then
    // stops the storing while the radiometer goes on measuring, and the question says so.
    std::function<bool()> storingSamples = [] { return false; };
};

} // namespace kalto

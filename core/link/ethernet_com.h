#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "app/operating_mode.h"
#include "common/clock.h"
#include "common/ui_bridge.h"
#include "link/client_life.h"
#include "link/command_arguments.h"
#include "link/command_queue.h"
#include "link/display_channel.h"
#include "link/dns_worker.h"
#include "link/link_display.h"
#include "link/link_flags.h"
#include "link/link_records.h"
#include "link/link_settings.h"
#include "link/link_state.h"
#include "link/reply_hooks.h"
#include "link/request_arguments.h"

namespace kalto {

// Time limits of one exchange; tests shorten the pauses, the program keeps these.
struct LinkTimings {
    std::chrono::milliseconds receiveTimeout{10000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds connectWait{5000};
    std::chrono::milliseconds sendPause{50};
    std::chrono::milliseconds hostIpPause{1000};
};

// The LAN command layer as the rest of the program sees it: the command queue every
// window queues into, the flags through which it sees the link, the settings and
// payload arguments, the hooks for replies, and the LAN client thread (TEthernetClient)
// that performs one exchange per queued command. Each concern is a part of its own;
// this class puts them together and keeps the link state.
class EthernetCom {
public:
    static constexpr size_t kMaxResolvedAddresses = LinkSettings::kMaxResolvedAddresses;

    EthernetCom() = default;
    ~EthernetCom();
    EthernetCom(const EthernetCom&) = delete;
    EthernetCom& operator=(const EthernetCom&) = delete;

    // Wiring, done once before the client starts. Without a bridge, display steps run
    // directly on the calling thread (one at a time).
    void setUiBridge(UiBridge* bridge) { display_.setUiBridge(bridge); }
    void setDisplay(LinkDisplay* display) { display_.setDisplay(display); }
    void setOperatingMode(OperatingMode* mode) { mode_ = mode; }
    void setClockSetter(ClockSetter* setter) { clockSetter_ = setter; } // nullptr: the clock is never set
    void setTimings(const LinkTimings& timings) { timings_ = timings; }
    OperatingMode& operatingMode() { return mode_ ? *mode_ : ownMode_; }
    // The end of the front end: waits for the LAN thread to end (dropping the display
    // steps it asks for meanwhile), then drops the display and the bridge, in that order.
    void detachFrontEnd();

    // Settings.
    void setRadiometerAddress(uint32_t address, uint16_t port);
    uint32_t radiometerAddress() const { return settings_.radiometerAddress(); }
    uint16_t radiometerPort() const { return settings_.radiometerPort(); }
    void setHostAddress(std::optional<uint32_t> address) { settings_.setHostAddress(address); }
    void setUserPasswordChecksum(int32_t checksum) { settings_.setUserPasswordChecksum(checksum); }
    int32_t userPasswordChecksum() const { return settings_.userPasswordChecksum(); }
    void setSyncToGpsClock(bool on) { settings_.setSyncToGpsClock(on); }
    void setUseDns(bool on) { settings_.setUseDns(on); }
    bool useDns() const { return settings_.useDns(); }
    void setDnsName(const std::string& name) { settings_.setDnsName(name); }
    std::string dnsName() const { return settings_.dnsName(); }
    // Resolves the DNS name (at most 10 addresses, all on the radiometer port) on the
    // look-up thread, then runs `shown` with the count as a display step.
    void Resolve_DNS_Name_Then(std::function<void(size_t count)> shown);
    void setResolvedAddresses(const std::vector<Destination>& list) { settings_.setResolvedAddresses(list); }
    std::vector<Destination> resolvedAddresses() const { return settings_.resolvedAddresses(); }
    // What happens when the host's IP settings are to be re-read (after a failed bind
    // or connection); the link itself forgets its chosen host address and resolves
    // the DNS name again on the look-up thread.
    void setHostIpRefresher(std::function<void()> refresher) { settings_.setHostIpRefresher(std::move(refresher)); }
    void Refresh_Host_IP_Settings();
    void setHostAddressChooser(std::function<std::optional<uint32_t>(uint32_t destination)> chooser) {
        settings_.setHostAddressChooser(std::move(chooser));
    }

    // Client life.
    void Start_LAN_Client();
    // Asks the LAN thread to end and waits until it has; display steps it asks for
    // meanwhile are dropped, so that this may run on the user-interface thread.
    void Stop_LAN_Client();
    bool clientStarted() const { return life_.started(); }
    // True while a LAN thread has not yet ended.
    bool workersRunning() const { return life_.running(); }

    // The queue. Returns whether the code was taken into the queue.
    bool Queue_Command(uint8_t code) { return queue_.push(code, flags_.clientBlocked); }
    // RepeatLAN: queues the command of the last failed attempt once more.
    void Queue_Retry_Command() { Queue_Command(retryCommand()); }
    uint8_t retryCommand() const { return queue_.retryCommand(); }
    // Wait-idle sequence: waits until the worker is idle, queues `code` and waits until
    // the worker has emptied the queue again. Never to be called on the UI thread.
    bool Run_Command_When_Idle(uint8_t code, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // "Quit Conn. Repetition".
    void Quit_Conn_Repetition() { flags_.stopRetry = true; }
    void Clear_Client_Blocked() { flags_.clientBlocked = false; }
    // The interface dialog's LAN test: exchange texts also go to the dialog's scan field.
    void setLanTestMark(bool on) { flags_.lanTest = on; }
    bool lanTestMark() const { return flags_.lanTest; }
    size_t pendingCommands() const { return queue_.pending(); }

    // Flags.
    bool linkUp() const { return flags_.linkUp; }
    bool clientBlocked() const { return flags_.clientBlocked; }
    bool bound() const { return flags_.bound; }
    bool connectedNow() const { return flags_.connectedNow; }
    bool workerIdle() const { return queue_.workerIdle(); }

    // A copy of the link state with the current flags.
    LinkState snapshot() const;

    // Payload values and extension points of the windows that own commands.
    void editArguments(const std::function<void(CommandArguments&)>& edit) { arguments_.edit(edit); }
    void setRequestPreparer(uint8_t code, RequestPreparer preparer) { arguments_.setPreparer(code, std::move(preparer)); }
    void addReplyListener(uint8_t code, ReplyListener listener) { hooks_.addListener(code, std::move(listener)); }
    void addReplyObserver(uint8_t code, ReplyObserver observer) { hooks_.addObserver(code, std::move(observer)); }
    void addFailureObserver(FailureObserver observer) { hooks_.addFailureObserver(std::move(observer)); }
    // Runs after UNLOCK_CLIENT: the connection procedure starts again.
    void setReconnect(std::function<void()> reconnect) { hooks_.setReconnect(std::move(reconnect)); }

    // --- used by the LAN thread and the reply handlers ---
    void display(const std::function<void(LinkDisplay&)>& step) { display_.show(step); }
    void updateState(const std::function<void(LinkState&)>& change);
    void setLinkUp(bool on) { flags_.linkUp = on; }
    void setClientBlocked(bool on) { flags_.clientBlocked = on; }
    // Runs the listeners of `code` on the user-interface thread.
    void notifyListeners(uint8_t code, const Reply& reply);
    bool syncToGpsClock() const { return settings_.syncToGpsClock(); }
    ClockSetter* clockSetter() const { return clockSetter_; }
    const LinkTimings& timings() const { return timings_; }
    // Sets the connection text in the state and shows it.
    void showConnectionText(const std::string& text);
    // Waits `duration` on the LAN thread unless the client is stopped meanwhile; false then.
    bool pauseUnlessStopped(std::chrono::milliseconds duration) const { return life_.pause(duration); }

private:
    CommandQueue queue_;
    LinkFlags flags_;
    LinkSettings settings_;
    RequestArguments arguments_;
    ReplyHooks hooks_;
    DisplayChannel display_;

    mutable std::mutex stateMutex_;
    LinkState state_;

    OperatingMode* mode_ = nullptr;
    OperatingMode ownMode_;
    ClockSetter* clockSetter_ = nullptr;
    LinkTimings timings_;

    // The threads go first when the layer ends; they use every part above.
    DnsWorker dns_;
    ClientLife life_;
};

// The program's one LAN command layer.
EthernetCom& ethernetCom();

} // namespace kalto

#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "app/operating_mode.h"
#include "common/clock.h"
#include "common/ui_bridge.h"
#include "link/command_arguments.h"
#include "link/link_display.h"
#include "link/link_records.h"
#include "link/link_state.h"
#include "link/sync_events.h"

namespace kalto {

class TEthernetClient;

// Time limits of one exchange; tests shorten the pauses, the program keeps these.
struct LinkTimings {
    std::chrono::milliseconds receiveTimeout{10000};
    std::chrono::milliseconds sendTimeout{30000};
    std::chrono::milliseconds connectWait{5000};
    std::chrono::milliseconds sendPause{50};
    std::chrono::milliseconds hostIpPause{1000};
};

// Runs on the user-interface thread after a reply of its code has been handled.
using ReplyListener = std::function<void(uint8_t code, const Reply& reply)>;
// Runs on the LAN thread right after a reply of its code has been taken into the link
// state, before the reply listeners; it must return at once (queue work, never wait).
using ReplyObserver = std::function<void(uint8_t code, const Reply& reply)>;
// Runs on the LAN thread right before the request of its code is built, so that the
// owner of the payload can put its values into the arguments.
using RequestPreparer = std::function<void(CommandArguments& args)>;

// Why an exchange ended without a usable reply.
enum class ExchangeFailure {
    NoConnection,    // no socket could be bound or connected
    NoReply,         // nothing received (or nothing to send)
    IncompleteReply, // fewer bytes than the reply's layout needs
    Refused,         // the reply is unusable: a count out of bounds, or another command's reply
    WrongPassword,   // PW_ERROR
    Occupied,        // COM_OCCUPIED: another client holds the radiometer
    Blocked,         // dropped without an exchange while the client is blocked
};
// Runs on the LAN thread when an exchange of `code` failed; it must return at once.
using FailureObserver = std::function<void(uint8_t code, ExchangeFailure why)>;

// The LAN command layer: the command queue every Part queues into, the flags through
// which the program sees the link, the addresses and password checksums, and the
// LAN client thread (TEthernetClient) that performs one exchange per queued command.
class EthernetCom {
public:
    static constexpr uint32_t kQueueSlots = 100;
    static constexpr size_t kMaxResolvedAddresses = 10;

    EthernetCom();
    ~EthernetCom();
    EthernetCom(const EthernetCom&) = delete;
    EthernetCom& operator=(const EthernetCom&) = delete;

    // Wiring, done once before the client starts. Without a bridge, display steps run
    // directly on the LAN thread (one at a time).
    void setUiBridge(UiBridge* bridge);
    void setDisplay(LinkDisplay* display);
    void setOperatingMode(OperatingMode* mode);
    void setClockSetter(ClockSetter* setter); // nullptr: the clock is never set
    void setTimings(const LinkTimings& timings);
    OperatingMode& operatingMode();

    // Settings.
    void setRadiometerAddress(uint32_t address, uint16_t port);
    uint32_t radiometerAddress() const;
    uint16_t radiometerPort() const;
    // A fixed host address to bind to; nothing: the address that routes to the radiometer.
    void setHostAddress(std::optional<uint32_t> address);
    void setUserPasswordChecksum(int32_t checksum);
    int32_t userPasswordChecksum() const;
    void setSyncToGpsClock(bool on);
    void setUseDns(bool on);
    bool useDns() const;
    void setDnsName(const std::string& name);
    std::string dnsName() const;
    // Resolves the DNS name (at most 10 addresses, all on the radiometer port); returns the count.
    size_t Resolve_DNS_Name();
    void setResolvedAddresses(const std::vector<std::pair<uint32_t, uint16_t>>& list);
    std::vector<std::pair<uint32_t, uint16_t>> resolvedAddresses() const;
    // What happens when the host's IP settings are to be re-read (after a failed bind
    // or connection); the link itself forgets its chosen host address and resolves
    // the DNS name again.
    void setHostIpRefresher(std::function<void()> refresher);
    void Refresh_Host_IP_Settings();

    // Client life.
    void Start_LAN_Client();
    void Stop_LAN_Client();
    bool clientStarted() const;
    // True while a stopped client thread has not yet ended.
    bool workersRunning() const;

    // The queue. Returns whether the code was taken into the queue.
    bool Queue_Command(uint8_t code);
    // RepeatLAN: queues the command of the last failed attempt once more.
    void Queue_Retry_Command();
    uint8_t retryCommand() const;
    // Wait-idle sequence: waits until the worker is idle, queues `code` and waits until
    // the worker has emptied the queue again. Never to be called on the UI thread.
    bool Run_Command_When_Idle(uint8_t code, std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // "Quit Conn. Repetition".
    void Quit_Conn_Repetition();
    void Clear_Client_Blocked();
    // The interface dialog's LAN test: exchange texts also go to the dialog's scan field.
    void setLanTestMark(bool on);
    bool lanTestMark() const;
    size_t pendingCommands() const;

    // Flags.
    bool linkUp() const { return linkUp_; }
    bool clientBlocked() const { return clientBlocked_; }
    bool bound() const { return bound_; }
    bool connectedNow() const { return connectedNow_; }
    bool workerIdle() const;

    // A copy of the link state with the current flags.
    LinkState snapshot() const;

    // Payload values and extension points of the Parts that own commands.
    void editArguments(const std::function<void(CommandArguments&)>& edit);
    void addReplyListener(uint8_t code, ReplyListener listener);
    void addReplyObserver(uint8_t code, ReplyObserver observer);
    void addFailureObserver(FailureObserver observer);
    void setRequestPreparer(uint8_t code, RequestPreparer preparer);
    // Runs after UNLOCK_CLIENT: the connection procedure starts again.
    void setReconnect(std::function<void()> reconnect);

    // --- used by the LAN thread and the reply handlers ---
    void display(const std::function<void(LinkDisplay&)>& step);
    void updateState(const std::function<void(LinkState&)>& change);
    void setLinkUp(bool on) { linkUp_ = on; }
    void setClientBlocked(bool on) { clientBlocked_ = on; }
    void notifyListeners(uint8_t code, const Reply& reply);
    void notifyObservers(uint8_t code, const Reply& reply);
    void notifyFailure(uint8_t code, ExchangeFailure why);
    bool syncToGpsClock() const { return syncToGps_; }
    ClockSetter* clockSetter() const { return clockSetter_; }
    const LinkTimings& timings() const { return timings_; }
    // Sets the connection text in the state and shows it.
    void showConnectionText(const std::string& text);

private:
    friend class TEthernetClient;

    struct Worker;

    // Worker side of the queue.
    bool takeCurrent(uint8_t& code);     // slot at the read count, without taking it
    uint8_t takeForRetry();              // slot at the read count, taken, becomes the retry command
    void countTaken();
    void finishExchange();               // signal the next command or become idle
    void emptyQueue();
    bool pendingLocked(uint8_t code) const;
    std::pair<uint32_t, uint16_t> nextDestination();
    uint32_t hostAddressFor(uint32_t destination);
    // Builds the request of `code` from the current arguments into `out`; returns its length.
    size_t buildRequestFor(uint8_t code, std::vector<uint8_t>& out);
    void joinFinishedWorkers();

    // Queue.
    mutable std::mutex queueMutex_;
    std::array<uint8_t, kQueueSlots> queue_{};
    uint32_t readCount_ = 0;
    uint32_t writeCount_ = 0;
    uint8_t currentCommand_ = 0;
    bool workerIdle_ = true;
    AutoResetEvent commandEvent_;
    ManualResetEvent idleEvent_{true};

    std::atomic<bool> linkUp_{false};
    std::atomic<bool> clientBlocked_{false};
    std::atomic<bool> bound_{false};
    std::atomic<bool> connectedNow_{false};
    std::atomic<bool> stopRetry_{false};
    std::atomic<bool> lanTest_{false};
    std::atomic<bool> syncToGps_{false};

    // Settings.
    mutable std::mutex settingsMutex_;
    uint32_t radiometerAddress_ = 0x0100A8C0;
    uint16_t radiometerPort_ = 7777;
    std::optional<uint32_t> fixedHostAddress_;
    std::map<uint32_t, uint32_t> chosenHostAddress_; // destination -> local address
    int32_t userChecksum_ = 0;
    bool useDns_ = false;
    std::string dnsName_;
    std::vector<std::pair<uint32_t, uint16_t>> resolved_;
    size_t resolvedIndex_ = 0;
    std::function<void()> hostIpRefresher_;
    std::function<void()> reconnect_;

    mutable std::mutex stateMutex_;
    LinkState state_;

    std::mutex argumentsMutex_;
    CommandArguments arguments_;
    std::mutex listenersMutex_;
    std::map<uint8_t, std::vector<ReplyListener>> listeners_;
    std::map<uint8_t, std::vector<ReplyObserver>> observers_;
    std::vector<FailureObserver> failureObservers_;
    std::map<uint8_t, RequestPreparer> preparers_;

    UiBridge* bridge_ = nullptr;
    DirectUiBridge ownBridge_;
    LinkDisplay* display_ = nullptr;
    LinkDisplay silentDisplay_;
    OperatingMode* mode_ = nullptr;
    OperatingMode ownMode_;
    ClockSetter* clockSetter_ = nullptr;
    LinkTimings timings_;

    mutable std::mutex workersMutex_;
    std::shared_ptr<Worker> current_;
    std::vector<std::shared_ptr<Worker>> workers_;
};

// The program's one LAN command layer.
EthernetCom& ethernetCom();

} // namespace kalto

#include "link/ethernet_com.h"
#include <sys/eventfd.h>
#include <unistd.h>
#include "link/command_codes.h"
#include "link/ethernet_client.h"
#include "link/host_address.h"
#include "link/lan_frame.h"

namespace kalto {

struct EthernetCom::Worker {
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    int wakeFd = -1;
    std::thread thread;
    ~Worker() {
        if (thread.joinable()) thread.join();
        if (wakeFd >= 0) ::close(wakeFd);
    }
};

EthernetCom::EthernetCom() = default;

EthernetCom::~EthernetCom() {
    Stop_LAN_Client();
    std::vector<std::shared_ptr<Worker>> all;
    {
        std::lock_guard lock(workersMutex_);
        all.swap(workers_);
    }
    all.clear(); // joins
}

void EthernetCom::setUiBridge(UiBridge* bridge) { bridge_ = bridge; }
void EthernetCom::setDisplay(LinkDisplay* display) { display_ = display; }
void EthernetCom::setOperatingMode(OperatingMode* mode) { mode_ = mode; }
void EthernetCom::setClockSetter(ClockSetter* setter) { clockSetter_ = setter; }
void EthernetCom::setTimings(const LinkTimings& timings) { timings_ = timings; }
OperatingMode& EthernetCom::operatingMode() { return mode_ ? *mode_ : ownMode_; }

void EthernetCom::setRadiometerAddress(uint32_t address, uint16_t port) {
    {
        std::lock_guard lock(settingsMutex_);
        radiometerAddress_ = address;
        radiometerPort_ = port;
    }
    updateState([&](LinkState& s) {
        s.radiometerAddress = address;
        s.radiometerPort = port;
    });
}

uint32_t EthernetCom::radiometerAddress() const {
    std::lock_guard lock(settingsMutex_);
    return radiometerAddress_;
}

uint16_t EthernetCom::radiometerPort() const {
    std::lock_guard lock(settingsMutex_);
    return radiometerPort_;
}

void EthernetCom::setHostAddress(std::optional<uint32_t> address) {
    std::lock_guard lock(settingsMutex_);
    fixedHostAddress_ = address;
}

void EthernetCom::setUserPasswordChecksum(int32_t checksum) {
    std::lock_guard lock(settingsMutex_);
    userChecksum_ = checksum;
}

int32_t EthernetCom::userPasswordChecksum() const {
    std::lock_guard lock(settingsMutex_);
    return userChecksum_;
}

void EthernetCom::setSyncToGpsClock(bool on) { syncToGps_ = on; }

void EthernetCom::setUseDns(bool on) {
    std::lock_guard lock(settingsMutex_);
    useDns_ = on;
}

bool EthernetCom::useDns() const {
    std::lock_guard lock(settingsMutex_);
    return useDns_;
}

void EthernetCom::setDnsName(const std::string& name) {
    std::lock_guard lock(settingsMutex_);
    dnsName_ = name;
}

std::string EthernetCom::dnsName() const {
    std::lock_guard lock(settingsMutex_);
    return dnsName_;
}

size_t EthernetCom::Resolve_DNS_Name() {
    const std::string name = dnsName();
    const auto addresses = resolveIpv4Addresses(name, kMaxResolvedAddresses);
    const uint16_t port = radiometerPort();
    std::vector<std::pair<uint32_t, uint16_t>> list;
    for (uint32_t a : addresses) list.emplace_back(a, port);
    setResolvedAddresses(list);
    return list.size();
}

void EthernetCom::setResolvedAddresses(const std::vector<std::pair<uint32_t, uint16_t>>& list) {
    std::lock_guard lock(settingsMutex_);
    resolved_.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(std::min(list.size(), kMaxResolvedAddresses)));
    resolvedIndex_ = 0;
}

std::vector<std::pair<uint32_t, uint16_t>> EthernetCom::resolvedAddresses() const {
    std::lock_guard lock(settingsMutex_);
    return resolved_;
}

void EthernetCom::setHostIpRefresher(std::function<void()> refresher) {
    std::lock_guard lock(settingsMutex_);
    hostIpRefresher_ = std::move(refresher);
}

void EthernetCom::Refresh_Host_IP_Settings() {
    std::function<void()> refresher;
    bool dns;
    {
        std::lock_guard lock(settingsMutex_);
        chosenHostAddress_.clear();
        refresher = hostIpRefresher_;
        dns = useDns_;
    }
    if (dns) Resolve_DNS_Name();
    if (refresher) refresher();
}

std::pair<uint32_t, uint16_t> EthernetCom::nextDestination() {
    std::lock_guard lock(settingsMutex_);
    if (useDns_ && !resolved_.empty()) {
        if (resolvedIndex_ >= resolved_.size()) resolvedIndex_ = 0;
        const auto destination = resolved_[resolvedIndex_];
        resolvedIndex_ = (resolvedIndex_ + 1) % resolved_.size();
        radiometerAddress_ = destination.first;
        radiometerPort_ = destination.second;
        std::lock_guard stateLock(stateMutex_);
        state_.radiometerAddress = destination.first;
        state_.radiometerPort = destination.second;
        return destination;
    }
    return {radiometerAddress_, radiometerPort_};
}

uint32_t EthernetCom::hostAddressFor(uint32_t destination) {
    {
        std::lock_guard lock(settingsMutex_);
        if (fixedHostAddress_) return *fixedHostAddress_;
        const auto it = chosenHostAddress_.find(destination);
        if (it != chosenHostAddress_.end()) return it->second;
    }
    // Without a route the bind takes any address and the connection attempt reports
    // the unreachable network.
    const uint32_t chosen = localAddressTowards(destination).value_or(0);
    std::lock_guard lock(settingsMutex_);
    chosenHostAddress_[destination] = chosen;
    return chosen;
}

void EthernetCom::setReconnect(std::function<void()> reconnect) {
    std::lock_guard lock(settingsMutex_);
    reconnect_ = std::move(reconnect);
}

// --- client life ---

void EthernetCom::Start_LAN_Client() {
    std::lock_guard lock(workersMutex_);
    if (current_) return;
    for (auto it = workers_.begin(); it != workers_.end();)
        it = (*it)->finished ? workers_.erase(it) : it + 1;
    auto worker = std::make_shared<Worker>();
    worker->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    Worker* raw = worker.get();
    worker->thread = std::thread([this, raw] {
        TEthernetClient client(*this, raw->stop, raw->wakeFd);
        client.run();
        raw->finished = true;
    });
    current_ = worker;
    workers_.push_back(std::move(worker));
}

void EthernetCom::Stop_LAN_Client() {
    std::shared_ptr<Worker> worker;
    {
        std::lock_guard lock(workersMutex_);
        worker.swap(current_);
    }
    if (!worker) return;
    worker->stop = true;
    if (worker->wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] auto n = ::write(worker->wakeFd, &one, sizeof one);
    }
    commandEvent_.wakeAll();
}

bool EthernetCom::clientStarted() const {
    std::lock_guard lock(workersMutex_);
    return current_ != nullptr;
}

bool EthernetCom::workersRunning() const {
    std::lock_guard lock(workersMutex_);
    for (const auto& w : workers_)
        if (!w->finished) return true;
    return false;
}

// --- queue ---

bool EthernetCom::pendingLocked(uint8_t code) const {
    for (uint32_t i = readCount_; i < writeCount_; ++i)
        if (queue_[i % kQueueSlots] == code) return true;
    return false;
}

static bool allowedWhileBlocked(uint8_t code) {
    return code == IDENTITY || code == PW_CHECK || code == GET_PW_STATUS || code == UNLOCK_CLIENT;
}

bool EthernetCom::Queue_Command(uint8_t code) {
    std::lock_guard lock(queueMutex_);
    if (pendingLocked(code)) return false;
    if (clientBlocked_ && !allowedWhileBlocked(code)) return false;
    // Every pending code is distinct, so the ring only fills up with codes outside the
    // catalogue; those are refused rather than overwriting pending commands.
    if (writeCount_ - readCount_ >= kQueueSlots) return false;
    queue_[writeCount_ % kQueueSlots] = code;
    ++writeCount_;
    if (workerIdle_) {
        workerIdle_ = false;
        commandEvent_.set();
    }
    return true;
}

void EthernetCom::Queue_Retry_Command() { Queue_Command(retryCommand()); }

uint8_t EthernetCom::retryCommand() const {
    std::lock_guard lock(queueMutex_);
    return currentCommand_;
}

bool EthernetCom::Run_Command_When_Idle(uint8_t code, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Waits in short steps so that a stopped client does not hold the caller for the
    // whole time limit.
    auto waitIdle = [&] {
        while (std::chrono::steady_clock::now() < deadline) {
            if (idleEvent_.waitFor(std::chrono::milliseconds(100))) return true;
            if (!clientStarted()) return false;
        }
        return false;
    };
    if (!waitIdle()) return false;
    {
        std::lock_guard lock(queueMutex_);
        idleEvent_.reset();
    }
    if (!Queue_Command(code)) {
        // Nothing was queued; do not leave the idle event reset while the worker rests.
        std::lock_guard lock(queueMutex_);
        if (workerIdle_) idleEvent_.set();
        return false;
    }
    return waitIdle();
}

void EthernetCom::Quit_Conn_Repetition() { stopRetry_ = true; }

void EthernetCom::Clear_Client_Blocked() { clientBlocked_ = false; }

void EthernetCom::setLanTestMark(bool on) { lanTest_ = on; }
bool EthernetCom::lanTestMark() const { return lanTest_; }

size_t EthernetCom::pendingCommands() const {
    std::lock_guard lock(queueMutex_);
    return writeCount_ - readCount_;
}

bool EthernetCom::workerIdle() const {
    std::lock_guard lock(queueMutex_);
    return workerIdle_;
}

bool EthernetCom::takeCurrent(uint8_t& code) {
    std::lock_guard lock(queueMutex_);
    if (readCount_ >= writeCount_) return false;
    currentCommand_ = queue_[readCount_ % kQueueSlots];
    code = currentCommand_;
    return true;
}

uint8_t EthernetCom::takeForRetry() {
    std::lock_guard lock(queueMutex_);
    if (readCount_ < writeCount_) {
        currentCommand_ = queue_[readCount_ % kQueueSlots];
        ++readCount_;
    }
    return currentCommand_;
}

void EthernetCom::countTaken() {
    std::lock_guard lock(queueMutex_);
    if (readCount_ < writeCount_) ++readCount_;
}

void EthernetCom::emptyQueue() {
    std::lock_guard lock(queueMutex_);
    readCount_ = 0;
    writeCount_ = 0;
}

void EthernetCom::finishExchange() {
    std::lock_guard lock(queueMutex_);
    if (readCount_ < writeCount_) {
        commandEvent_.set();
    } else {
        workerIdle_ = true;
        idleEvent_.set();
    }
}

// --- state, display, extension points ---

LinkState EthernetCom::snapshot() const {
    LinkState copy;
    {
        std::lock_guard lock(stateMutex_);
        copy = state_;
    }
    copy.linkUp = linkUp_;
    copy.clientBlocked = clientBlocked_;
    copy.bound = bound_;
    copy.connectedNow = connectedNow_;
    return copy;
}

void EthernetCom::updateState(const std::function<void(LinkState&)>& change) {
    std::lock_guard lock(stateMutex_);
    change(state_);
}

void EthernetCom::display(const std::function<void(LinkDisplay&)>& step) {
    LinkDisplay& target = display_ ? *display_ : silentDisplay_;
    UiBridge& bridge = bridge_ ? *bridge_ : ownBridge_;
    bridge.runSync([&] { step(target); });
}

void EthernetCom::showConnectionText(const std::string& text) {
    updateState([&](LinkState& s) { s.texts.connection = text; });
    display([&](LinkDisplay& d) { d.showConnectionText(text); });
}

void EthernetCom::editArguments(const std::function<void(CommandArguments&)>& edit) {
    std::lock_guard lock(argumentsMutex_);
    edit(arguments_);
}

size_t EthernetCom::buildRequestFor(uint8_t code, std::vector<uint8_t>& out) {
    RequestPreparer preparer;
    {
        std::lock_guard lock(listenersMutex_);
        const auto it = preparers_.find(code);
        if (it != preparers_.end()) preparer = it->second;
    }
    const int32_t checksum = userPasswordChecksum();
    std::lock_guard lock(argumentsMutex_);
    if (preparer) preparer(arguments_);
    return buildRequest(code, checksum, arguments_, out);
}

void EthernetCom::addReplyListener(uint8_t code, ReplyListener listener) {
    std::lock_guard lock(listenersMutex_);
    listeners_[code].push_back(std::move(listener));
}

void EthernetCom::addReplyObserver(uint8_t code, ReplyObserver observer) {
    std::lock_guard lock(listenersMutex_);
    observers_[code].push_back(std::move(observer));
}

void EthernetCom::addFailureObserver(FailureObserver observer) {
    std::lock_guard lock(listenersMutex_);
    failureObservers_.push_back(std::move(observer));
}

void EthernetCom::setRequestPreparer(uint8_t code, RequestPreparer preparer) {
    std::lock_guard lock(listenersMutex_);
    preparers_[code] = std::move(preparer);
}

void EthernetCom::notifyListeners(uint8_t code, const Reply& reply) {
    std::vector<ReplyListener> toCall;
    {
        std::lock_guard lock(listenersMutex_);
        const auto it = listeners_.find(code);
        if (it == listeners_.end()) return;
        toCall = it->second;
    }
    UiBridge& bridge = bridge_ ? *bridge_ : ownBridge_;
    bridge.runSync([&] {
        for (const auto& listener : toCall) listener(code, reply);
    });
}

void EthernetCom::notifyObservers(uint8_t code, const Reply& reply) {
    std::vector<ReplyObserver> toCall;
    {
        std::lock_guard lock(listenersMutex_);
        const auto it = observers_.find(code);
        if (it == observers_.end()) return;
        toCall = it->second;
    }
    for (const auto& observer : toCall) observer(code, reply);
}

void EthernetCom::notifyFailure(uint8_t code, ExchangeFailure why) {
    std::vector<FailureObserver> toCall;
    {
        std::lock_guard lock(listenersMutex_);
        toCall = failureObservers_;
    }
    for (const auto& observer : toCall) observer(code, why);
}

EthernetCom& ethernetCom() {
    static EthernetCom instance;
    return instance;
}

} // namespace kalto

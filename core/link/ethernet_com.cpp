/*
 * Implements the LAN command layer: it feeds settings into the shared link state, starts and stops
 * the LAN client thread, posts DNS look-ups to the look-up worker and holds the program's one
 * instance. The LAN thread is built inside the start callback with references to the queue, flags,
 * settings, arguments and hooks, so it shares those parts with callers on other threads. The link
 * state is guarded by stateMutex_, and the atomic flags are merged into a copy only when a
 * snapshot is taken.
 */
#include "link/ethernet_com.h"
#include "link/ethernet_client.h"

namespace kalto {

// The LAN thread holds references into this object, so it is stopped before any member is
// destroyed.
EthernetCom::~EthernetCom() { Stop_LAN_Client(); }

void EthernetCom::detachFrontEnd() {
    display_.close();
    // The display is closed before the stop, so steps the LAN thread asks for while ending are
    // dropped; it is detached only after the thread has ended.
    Stop_LAN_Client();
    display_.detach();
}

// Settings and state are kept in step: the settings go to the LAN thread through its parts, and
// the state copy is what snapshot() reports.
void EthernetCom::setRadiometerAddress(uint32_t address, uint16_t port) {
    settings_.setRadiometerAddress(address, port);
    updateState([&](LinkState& s) {
        s.radiometerAddress = address;
        s.radiometerPort = port;
    });
}

void EthernetCom::Resolve_DNS_Name_Then(std::function<void(size_t count)> shown) {
    dns_.post([this, shown = std::move(shown)] {
        const size_t count = settings_.resolveDnsName();
        display_.runOnUi([&] { shown(count); });
    });
}

void EthernetCom::Refresh_Host_IP_Settings() {
    const auto refresher = settings_.forgetHostAddresses();
    // The look-up may take seconds; on the look-up thread it never holds up a stop of
    // the LAN thread, and the pause after a failure gives it time.
    if (settings_.useDns()) dns_.post([this] { settings_.resolveDnsName(); });
    // The refresher handed back by forgetHostAddresses runs on the calling thread after the
    // look-up is posted; an empty one is skipped.
    if (refresher) refresher();
}

void EthernetCom::Start_LAN_Client() {
    life_.start([this](const StopSignal& stop) {
        // Each start builds a fresh client, and its buffers live only as long as run().
        TEthernetClient client(*this, {queue_, flags_, settings_, arguments_, hooks_}, stop);
        client.run();
    });
}

void EthernetCom::Stop_LAN_Client() {
    // The LAN thread may be waiting for a display step on the thread that stops it.
    display_.close();
    // The wake callback releases anything waiting on the queue, so the thread sees the stop
    // instead of sleeping on the command event.
    life_.stop([this] { queue_.wakeWaiters(); });
    // Reopened so that later display steps, including those of a restarted client, are shown
    // again.
    display_.open();
}

bool EthernetCom::Run_Command_When_Idle(uint8_t code, std::chrono::milliseconds timeout) {
    // The predicate lets the queue give up once no client is started, because nothing would then
    // empty the queue.
    return queue_.runWhenIdle(code, flags_.clientBlocked, timeout, [this] { return !clientStarted(); });
}

LinkState EthernetCom::snapshot() const {
    LinkState copy;
    {
        std::lock_guard lock(stateMutex_);
        copy = state_;
    }
    // The flags are atomics read after the lock is released, each one a separate read.
    copy.linkUp = flags_.linkUp;
    copy.clientBlocked = flags_.clientBlocked;
    copy.bound = flags_.bound;
    copy.connectedNow = flags_.connectedNow;
    return copy;
}

void EthernetCom::updateState(const std::function<void(LinkState&)>& change) {
    std::lock_guard lock(stateMutex_);
    change(state_);
}

void EthernetCom::showConnectionText(const std::string& text) {
    updateState([&](LinkState& s) { s.texts.connection = text; });
    display([&](LinkDisplay& d) { d.showConnectionText(text); });
}

void EthernetCom::notifyListeners(uint8_t code, const Reply& reply) {
    // The listeners are held by value, so the display step runs those registered at this moment.
    const std::vector<ReplyListener> toCall = hooks_.listenersOf(code);
    // Without listeners no display step is posted at all.
    if (toCall.empty()) return;
    display_.runOnUi([&] {
        for (const auto& listener : toCall) listener(code, reply);
    });
}

EthernetCom& ethernetCom() {
    // Built on first call with thread-safe initialisation; its destructor at program exit stops
    // the LAN thread.
    static EthernetCom instance;
    return instance;
}

} // namespace kalto

#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>
#include "link/link_records.h"

namespace kalto {

// Runs on the user-interface thread after a reply of its code has been handled.
using ReplyListener = std::function<void(uint8_t code, const Reply& reply)>;
// Runs on the LAN thread right after a reply of its code has been taken into the link
// state, before the reply listeners; it must return at once (queue work, never wait).
using ReplyObserver = std::function<void(uint8_t code, const Reply& reply)>;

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

// Who hears of replies and failed exchanges, and what runs after UNLOCK_CLIENT.
class ReplyHooks {
public:
    void addListener(uint8_t code, ReplyListener listener);
    void addObserver(uint8_t code, ReplyObserver observer);
    void addFailureObserver(FailureObserver observer);
    void setReconnect(std::function<void()> reconnect);

    std::vector<ReplyListener> listenersOf(uint8_t code) const;
    void observe(uint8_t code, const Reply& reply) const;
    void observeFailure(uint8_t code, ExchangeFailure why) const;
    std::function<void()> reconnect() const;

private:
    mutable std::mutex mutex_;
    std::map<uint8_t, std::vector<ReplyListener>> listeners_;
    std::map<uint8_t, std::vector<ReplyObserver>> observers_;
    std::vector<FailureObserver> failureObservers_;
    std::function<void()> reconnect_;
};

} // namespace kalto

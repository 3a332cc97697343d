/*
 * Keeps per-code reply listeners and observers, failure observers and a reconnect action behind
 * one mutex. Registration appends under the lock. Dispatch copies the relevant list under the lock
 * and calls it after releasing it, and the getters hand out copies, so the lock is never held
 * while hooks run.
 */
#include "link/reply_hooks.h"

namespace kalto {

void ReplyHooks::addListener(uint8_t code, ReplyListener listener) {
    std::lock_guard lock(mutex_);
    listeners_[code].push_back(std::move(listener));
}

void ReplyHooks::addObserver(uint8_t code, ReplyObserver observer) {
    std::lock_guard lock(mutex_);
    observers_[code].push_back(std::move(observer));
}

void ReplyHooks::addFailureObserver(FailureObserver observer) {
    std::lock_guard lock(mutex_);
    failureObservers_.push_back(std::move(observer));
}

void ReplyHooks::setReconnect(std::function<void()> reconnect) {
    std::lock_guard lock(mutex_);
    reconnect_ = std::move(reconnect);
}

std::vector<ReplyListener> ReplyHooks::listenersOf(uint8_t code) const {
    std::lock_guard lock(mutex_);
    const auto it = listeners_.find(code);
    // An unknown code yields an empty list rather than inserting an entry into the map.
    return it == listeners_.end() ? std::vector<ReplyListener>{} : it->second;
}

// The hooks run on copies, outside the lock, so that they may add hooks themselves.
void ReplyHooks::observe(uint8_t code, const Reply& reply) const {
    std::vector<ReplyObserver> toCall;
    {
        std::lock_guard lock(mutex_);
        const auto it = observers_.find(code);
        // A code without observers returns before any copy is made.
        if (it == observers_.end()) return;
        toCall = it->second;
    }
    for (const auto& observer : toCall) observer(code, reply);
}

void ReplyHooks::observeFailure(uint8_t code, ExchangeFailure why) const {
    std::vector<FailureObserver> toCall;
    {
        std::lock_guard lock(mutex_);
        toCall = failureObservers_;
    }
    for (const auto& observer : toCall) observer(code, why);
}

std::function<void()> ReplyHooks::reconnect() const {
    std::lock_guard lock(mutex_);
    // The copy is empty when setReconnect was never called.
    return reconnect_;
}

} // namespace kalto

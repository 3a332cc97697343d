/*
 * Owns at most one LAN thread at a time through shared Thread records guarded by mutex_. start
 * places a new one in current_. stop moves it out and joins it, or parks it in leftover_ when
 * called from that same thread. The next start or the destructor joins what was parked.
 */
#include "link/client_life.h"

namespace kalto {

ClientLife::~ClientLife() {
    stop();
    joinLeftover();
}

void ClientLife::joinLeftover() {
    std::shared_ptr<Thread> leftover;
    {
        std::lock_guard lock(mutex_);
        // The record is taken under the lock but joined outside it, so a finishing thread that
        // calls pause or running cannot deadlock against the join.
        leftover.swap(leftover_);
    }
    if (leftover && leftover->thread.joinable()) leftover->thread.join();
}

bool ClientLife::start(Body body) {
    joinLeftover();
    std::lock_guard lock(mutex_);
    if (current_) return false;
    auto t = std::make_shared<Thread>();
    Thread* raw = t.get();
    t->thread = std::thread([raw, body = std::move(body)] {
        body(raw->stop);
        raw->finished = true;
    });
    current_ = std::move(t);
    return true;
}

void ClientLife::stop(const std::function<void()>& wake) {
    std::shared_ptr<Thread> t;
    {
        std::lock_guard lock(mutex_);
        t.swap(current_);
    }
    if (!t) return;
    t->stop.request();
    if (wake) wake();
    // A thread cannot join itself (std::thread::join would throw), so it is parked instead.
    if (t->thread.get_id() == std::this_thread::get_id()) {
        std::lock_guard lock(mutex_);
        leftover_ = std::move(t);
        return;
    }
    t->thread.join();
}

bool ClientLife::started() const {
    std::lock_guard lock(mutex_);
    return current_ != nullptr;
}

bool ClientLife::running() const {
    std::lock_guard lock(mutex_);
    return (current_ && !current_->finished) || (leftover_ && !leftover_->finished);
}

bool ClientLife::pause(std::chrono::milliseconds duration) const {
    std::shared_ptr<Thread> t;
    {
        std::lock_guard lock(mutex_);
        t = current_;
    }
    return t && t->stop.sleepFor(duration);
}

} // namespace kalto

#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kalto {

// A signal that wakes one waiter and resets itself (the LAN client's command event).
class AutoResetEvent {
public:
    void set() {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_one();
    }
    // Waits until set or until `stop()` returns true; consumes the signal. Returns
    // false when it ended for the stop.
    template <typename Stop> bool wait(Stop stop) {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return signalled_ || stop(); });
        if (!signalled_) return false;
        signalled_ = false;
        return true;
    }
    // Wakes every waiter so that it looks at its stop condition.
    void wakeAll() {
        { std::lock_guard lock(mutex_); }
        cv_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_ = false;
};

// A signal that stays set until reset (the LAN client's idle event, the connection-done event).
class ManualResetEvent {
public:
    explicit ManualResetEvent(bool initiallySet = false) : signalled_(initiallySet) {}
    void set() {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        cv_.notify_all();
    }
    void reset() {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }
    bool isSet() const {
        std::lock_guard lock(mutex_);
        return signalled_;
    }
    void wait() {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [&] { return signalled_; });
    }
    bool waitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return cv_.wait_for(lock, timeout, [&] { return signalled_; });
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    bool signalled_;
};

} // namespace kalto

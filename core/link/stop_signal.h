#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace kalto {

// The request to end one LAN thread: a flag, a condition for timed pauses and an
// eventfd that wakes socket polls.
class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    void request();
    bool requested() const { return stop_; }
    int wakeFd() const { return wakeFd_; }
    // Waits `duration` (never less) unless stopped meanwhile; false when stopped.
    bool sleepFor(std::chrono::milliseconds duration) const;

private:
    std::atomic<bool> stop_{false};
    int wakeFd_ = -1;
    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
};

} // namespace kalto

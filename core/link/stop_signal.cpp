/*
 * Ends one LAN thread's waits: request sets the flag under the mutex, then wakes the condition
 * waiters and any poll watching the eventfd.
 */
#include "link/stop_signal.h"
#include <sys/eventfd.h>
#include <unistd.h>
#include <cstdint>

namespace kalto {

StopSignal::StopSignal() : wakeFd_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

StopSignal::~StopSignal() {
    if (wakeFd_ >= 0) ::close(wakeFd_);
}

void StopSignal::request() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    cv_.notify_all();
    if (wakeFd_ >= 0) {
        const uint64_t one = 1;
        // Writing 1 adds to the eventfd counter and makes it readable; a failed write is ignored,
        // since the flag and condition still carry the stop.
        [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
    }
}

bool StopSignal::sleepFor(std::chrono::milliseconds duration) const {
    std::unique_lock lock(mutex_);
    return !cv_.wait_for(lock, duration, [&] { return stop_.load(); });
}

} // namespace kalto

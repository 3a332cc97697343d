#pragma once
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include "link/stop_signal.h"

namespace kalto {

// The life of the LAN thread: started once, stopped by a request that it notices in
// every wait, and joined by whoever stops it.
class ClientLife {
public:
    using Body = std::function<void(const StopSignal& stop)>;

    ClientLife() = default;
    ~ClientLife();
    ClientLife(const ClientLife&) = delete;
    ClientLife& operator=(const ClientLife&) = delete;

    // Starts `body` on a new thread unless one runs. Returns whether it started one.
    bool start(Body body);
    // Asks the thread to end, runs `wake` (which wakes the thread's other waits) and
    // waits until it has ended. Called on the thread itself, it only asks; the thread
    // is then joined by the next start or the destructor.
    void stop(const std::function<void()>& wake = {});
    bool started() const;
    // True while a thread has not yet ended.
    bool running() const;
    // Waits `duration` unless the running thread is asked to end meanwhile (or none
    // runs); false then. For the waits of the reply handlers.
    bool pause(std::chrono::milliseconds duration) const;

private:
    struct Thread {
        StopSignal stop;
        std::atomic<bool> finished{false};
        std::thread thread;
    };
    void joinLeftover();

    mutable std::mutex mutex_;
    std::shared_ptr<Thread> current_;
    std::shared_ptr<Thread> leftover_; // stopped from within itself, not yet joined
};

} // namespace kalto

#pragma once
#include <functional>
#include <mutex>
#include <stop_token>

namespace kalto {

// The one way a worker thread asks the user-interface thread to show something.
// runSync runs the display step on the UI thread and returns when it has run; it is
// never called from the UI thread's own waits. post hands the step over and returns at
// once: for workers the UI thread may itself wait for (a worker that must never wait
// on a display). Front ends without windows run the step at once under a lock, so
// display steps never overlap.
class UiBridge {
public:
    virtual ~UiBridge() = default;
    virtual void runSync(const std::function<void()>& step) = 0;
    virtual void post(std::function<void()> step) = 0;
    // runSync for a worker that is being stopped: once `stop` is requested the step is
    // dropped, also while it still waits for the UI thread, and the call returns false.
    // The thread that stops the worker may then be the UI thread itself, waiting for it.
    virtual bool runSyncUnless(const std::function<void()>& step, std::stop_token stop) {
        if (stop.stop_requested()) return false;
        runSync(step);
        return true;
    }
};

class DirectUiBridge final : public UiBridge {
public:
    void runSync(const std::function<void()>& step) override {
        std::lock_guard lock(mutex_);
        step();
    }
    void post(std::function<void()> step) override { runSync(step); }
private:
    std::recursive_mutex mutex_;
};

} // namespace kalto

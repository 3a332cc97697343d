#pragma once
#include <functional>
#include <mutex>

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

#pragma once
#include <atomic>

namespace kalto {

// The operator's request to end the running long operation ("Terminate Action",
// the progress window's break button). Set on the user-interface thread, polled by
// the operation on whatever thread it runs; the operation clears it when it starts.
class BreakRequest {
public:
    void request() { flag_.store(true, std::memory_order_relaxed); }
    void clear() { flag_.store(false, std::memory_order_relaxed); }
    bool requested() const { return flag_.load(std::memory_order_relaxed); }
private:
    std::atomic<bool> flag_{false};
};

// The program's one break request.
inline BreakRequest& breakRequest() {
    static BreakRequest instance;
    return instance;
}

} // namespace kalto

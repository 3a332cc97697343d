#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace kalto {

// Runs name look-ups away from the user-interface thread, one after the other, on a
// thread of its own that starts with the first look-up.
class DnsWorker {
public:
    static constexpr const char* kThreadName = "DNS_Lookup_Thread";

    DnsWorker() = default;
    // Waits for the look-up under way; the ones not yet begun are dropped.
    ~DnsWorker();
    DnsWorker(const DnsWorker&) = delete;
    DnsWorker& operator=(const DnsWorker&) = delete;

    void post(std::function<void()> lookup);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::function<void()>> lookups_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace kalto

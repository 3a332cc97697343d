/*
 * Queues look-up callbacks and runs them in order on one thread, which the first post starts and
 * the destructor ends through the ending_ flag.
 */
#include "link/dns_worker.h"
#include <pthread.h>
#include <string>

namespace kalto {

DnsWorker::~DnsWorker() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    cv_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void DnsWorker::post(std::function<void()> lookup) {
    {
        std::lock_guard lock(mutex_);
        lookups_.push_back(std::move(lookup));
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    cv_.notify_one();
}

void DnsWorker::run() {
    pthread_setname_np(pthread_self(), std::string(kThreadName).substr(0, 15).c_str());
    for (;;) {
        std::function<void()> lookup;
        {
            std::unique_lock lock(mutex_);
            cv_.wait(lock, [&] { return ending_ || !lookups_.empty(); });
            // ending_ is checked before the queue, so look-ups still queued at destruction are
            // dropped, not run.
            if (ending_) return;
            lookup = std::move(lookups_.front());
            lookups_.pop_front();
        }
        // Runs outside the lock, so post can queue more while a look-up blocks.
        lookup();
    }
}

} // namespace kalto

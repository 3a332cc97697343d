#pragma once
// One thread that runs the jobs handed to it one after another, in the order they were
// handed over. Handing over never waits for a job; `drain` waits until every job handed
// over before it has run. The destructor runs what is still queued, then ends the thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kalto {

class OrderedWorker {
public:
    // name: the thread's name as the system shows it (15 characters kept).
    explicit OrderedWorker(std::string name);
    ~OrderedWorker();
    OrderedWorker(const OrderedWorker&) = delete;
    OrderedWorker& operator=(const OrderedWorker&) = delete;

    void submit(std::function<void()> job);
    // Never to be called from a job.
    void drain();
    bool onWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> jobs_;
    uint64_t submitted_ = 0;
    uint64_t finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace kalto

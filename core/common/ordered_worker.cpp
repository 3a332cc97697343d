#include "common/ordered_worker.h"

#include <pthread.h>

namespace kalto {

// thread_ is declared last, so the mutex, queue and counters already exist when run starts on the
// new thread.
OrderedWorker::OrderedWorker(std::string name) : name_(std::move(name)), thread_([this] { run(); }) {}

OrderedWorker::~OrderedWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void OrderedWorker::submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        ++submitted_;
    }
    wake_.notify_one();
}

void OrderedWorker::drain() {
    std::unique_lock lock(mutex_);
    const uint64_t target = submitted_;
    // drain waits on a snapshot of submitted_, so jobs handed over after it began are not waited
    // for.
    done_.wait(lock, [&] { return finished_ >= target; });
}

void OrderedWorker::run() {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return; // stopping, and everything handed over has run
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        // The job runs unlocked, so neither submit nor a job that submits further jobs blocks on
        // it.
        lock.unlock();
        job();
        lock.lock();
        ++finished_;
        done_.notify_all();
    }
}

} // namespace kalto

/*
 * Runs one worker thread over a ring of 100 fixed-size entries. Queue_Command fills the next slot
 * under the mutex and wakes the worker only if it was idle. The worker copies the oldest entry and
 * runs the callback without the lock, then advances and either signals itself again or sets the
 * idle event.
 */
#include "link/serial/tcommand.h"
#include <pthread.h>

namespace kalto {

TCommand::TCommand(std::function<void(const Entry&)> process) : process_(std::move(process)) {
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "Communication_T");
        TCommThread();
    });
}

TCommand::~TCommand() {
    stop_ = true;
    command_.wakeAll();
    thread_.join();
}

bool TCommand::Queue_Command(uint8_t code) {
    std::lock_guard lock(mutex_);
    // The scan starts at readCount_, which advances only after process_ returns, so a code that is
    // still being processed also refuses a new copy.
    for (uint32_t i = readCount_; i != writeCount_; ++i)
        if (entries_[i % kSlots][0] == code) return false;
    if (writeCount_ - readCount_ >= kSlots) return false;
    Entry& entry = entries_[writeCount_ % kSlots];
    entry.fill(0);
    entry[0] = code;
    ++writeCount_;
    if (idleFlag_) {
        idleFlag_ = false;
        idle_.reset();
        command_.set();
    }
    return true;
}

void TCommand::TCommThread() {
    while (command_.wait([this] { return stop_.load(); })) {
        Entry entry;
        {
            std::lock_guard lock(mutex_);
            entry = entries_[readCount_ % kSlots];
        }
        process_(entry);
        std::lock_guard lock(mutex_);
        ++readCount_;
        if (readCount_ != writeCount_) {
            command_.set();
        } else {
            idleFlag_ = true;
            idle_.set();
        }
    }
}

} // namespace kalto

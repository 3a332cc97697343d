/*
 * Keeps the ring of pending command codes that queuing threads and the LAN thread share, indexed
 * by read and write counters that only grow until clear resets both. push adds a code not already
 * pending and wakes the worker through the command event only when it was idle. The worker then
 * peeks or takes codes, counts them off and calls finishExchange, which either signals the command
 * event again for the next code or marks itself idle and sets the idle event. runWhenIdle builds a
 * synchronous call out of these two events.
 */
#include "link/command_queue.h"
#include "link/command_codes.h"

namespace kalto {

bool isAccessCommand(uint8_t code) {
    return code == IDENTITY || code == PW_CHECK || code == GET_PW_STATUS || code == UNLOCK_CLIENT;
}

// Scans only the unread part of the ring, from the read count up to the write count; the caller
// must already hold the mutex.
bool CommandQueue::pendingLocked(uint8_t code) const {
    for (uint32_t i = readCount_; i < writeCount_; ++i)
        if (slots_[i % kSlots] == code) return true;
    return false;
}

bool CommandQueue::push(uint8_t code, bool clientBlocked) {
    std::lock_guard lock(mutex_);
    if (pendingLocked(code)) return false;
    if (clientBlocked && !isAccessCommand(code)) return false;
    // Every pending code is distinct, so the ring only fills up with codes outside the
    // catalogue; those are refused rather than overwriting pending commands.
    if (writeCount_ - readCount_ >= kSlots) return false;
    slots_[writeCount_ % kSlots] = code;
    ++writeCount_;
    // The command event is set only on the change from idle to busy; a busy worker finds further
    // codes through finishExchange, which signals again while codes remain.
    if (workerIdle_) {
        workerIdle_ = false;
        commandEvent_.set();
    }
    return true;
}

uint8_t CommandQueue::retryCommand() const {
    std::lock_guard lock(mutex_);
    return current_;
}

size_t CommandQueue::pending() const {
    std::lock_guard lock(mutex_);
    return writeCount_ - readCount_;
}

bool CommandQueue::workerIdle() const {
    std::lock_guard lock(mutex_);
    return workerIdle_;
}

bool CommandQueue::runWhenIdle(uint8_t code, bool clientBlocked, std::chrono::milliseconds timeout,
                               const std::function<bool()>& gone) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Waits in short steps so that a stopped client does not hold the caller for the
    // whole time limit.
    auto waitIdle = [&] {
        while (std::chrono::steady_clock::now() < deadline) {
            if (idleEvent_.waitFor(std::chrono::milliseconds(100))) return true;
            if (gone()) return false;
        }
        return false;
    };
    if (!waitIdle()) return false;
    {
        std::lock_guard lock(mutex_);
        // Resetting the idle event before the push makes the second wait return only after this
        // code's exchange, when the worker sets it again in finishExchange or
        // restWithCommandPending.
        idleEvent_.reset();
    }
    if (!push(code, clientBlocked)) {
        // Nothing was queued; do not leave the idle event reset while the worker rests.
        std::lock_guard lock(mutex_);
        if (workerIdle_) idleEvent_.set();
        return false;
    }
    return waitIdle();
}

bool CommandQueue::waitForCommand(const std::function<bool()>& stop) { return commandEvent_.wait(stop); }

void CommandQueue::passOnSignal() { commandEvent_.set(); }

void CommandQueue::wakeWaiters() { commandEvent_.wakeAll(); }

bool CommandQueue::peek(uint8_t& code) {
    std::lock_guard lock(mutex_);
    if (readCount_ >= writeCount_) return false;
    // The code stays pending, so push refuses a duplicate of it until countTaken or takeForRetry
    // moves the read count past it.
    current_ = slots_[readCount_ % kSlots];
    code = current_;
    return true;
}

// On an empty ring nothing is taken and the last current code is returned unchanged.
uint8_t CommandQueue::takeForRetry() {
    std::lock_guard lock(mutex_);
    if (readCount_ < writeCount_) {
        current_ = slots_[readCount_ % kSlots];
        ++readCount_;
    }
    return current_;
}

void CommandQueue::countTaken() {
    std::lock_guard lock(mutex_);
    if (readCount_ < writeCount_) ++readCount_;
}

void CommandQueue::finishExchange() {
    std::lock_guard lock(mutex_);
    if (readCount_ < writeCount_) {
        commandEvent_.set();
    } else {
        workerIdle_ = true;
        idleEvent_.set();
    }
}

void CommandQueue::restWithCommandPending() {
    std::lock_guard lock(mutex_);
    workerIdle_ = true;
    idleEvent_.set();
}

// Resetting both counters to zero drops every pending code; current_ and the idle state stay as
// they are.
void CommandQueue::clear() {
    std::lock_guard lock(mutex_);
    readCount_ = 0;
    writeCount_ = 0;
}

} // namespace kalto

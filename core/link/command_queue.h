#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include "link/sync_events.h"

namespace kalto {

// IDENTITY and the password commands: the queue takes them while another client holds
// the radiometer, and the LAN thread sends them without identifying the radiometer first.
bool isAccessCommand(uint8_t code);

// The ring of pending command codes with its two events: the command event wakes the
// LAN thread for the next command, the idle event tells that it emptied the queue.
// Its lock is held only for the counters, never across a wait.
class CommandQueue {
public:
    static constexpr uint32_t kSlots = 100;

    // Queuing side (any thread). Returns whether the code was taken into the queue.
    bool push(uint8_t code, bool clientBlocked);
    // The command of the exchange in progress or of the last failed one.
    uint8_t retryCommand() const;
    size_t pending() const;
    bool workerIdle() const;
    // Waits until the LAN thread is idle, queues `code` and waits until it has emptied the
    // queue again. `gone` is asked every 100 ms; true ends the waits early (no LAN thread).
    bool runWhenIdle(uint8_t code, bool clientBlocked, std::chrono::milliseconds timeout,
                     const std::function<bool()>& gone);

    // LAN-thread side.
    // Waits for the command event; false when it ended because `stop` holds.
    bool waitForCommand(const std::function<bool()>& stop);
    // Hands an unused command signal on to the LAN thread that follows.
    void passOnSignal();
    void wakeWaiters();
    // The code at the read count, left in the queue; it becomes the retry command.
    bool peek(uint8_t& code);
    // The code at the read count, taken; it becomes the retry command and is returned.
    uint8_t takeForRetry();
    void countTaken();
    // After an exchange: signal the next command or become idle.
    void finishExchange();
    // Becomes idle with the command still pending (no socket for it).
    void restWithCommandPending();
    void clear();

private:
    bool pendingLocked(uint8_t code) const;

    mutable std::mutex mutex_;
    std::array<uint8_t, kSlots> slots_{};
    uint32_t readCount_ = 0;
    uint32_t writeCount_ = 0;
    uint8_t current_ = 0;
    bool workerIdle_ = true;
    AutoResetEvent commandEvent_;
    ManualResetEvent idleEvent_{true};
};

} // namespace kalto

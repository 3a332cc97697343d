#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include "link/sync_events.h"

namespace kalto {

// The serial link's own small command queue and its thread ("Communication_Thread"). Its
// one command is the angle request: over the LAN it becomes GET_EL_AZ, over the serial
// line it refreshes the angle displays from the values the program holds.
class TCommand {
public:
    static constexpr uint32_t kSlots = 100;
    static constexpr size_t kEntryBytes = 84;
    static constexpr uint8_t kAngleRequest = 56; // the code of GET_EL_AZ
    using Entry = std::array<uint8_t, kEntryBytes>;

    // `process` runs on the thread for every entry taken, without the queue lock.
    explicit TCommand(std::function<void(const Entry&)> process);
    ~TCommand();
    TCommand(const TCommand&) = delete;
    TCommand& operator=(const TCommand&) = delete;

    // Queues an entry whose first byte is `code`; nothing when one with that code is
    // pending. Returns whether it was queued.
    bool Queue_Command(uint8_t code);
    // Waits until the thread has processed everything queued.
    bool waitUntilIdle(std::chrono::milliseconds timeout) { return idle_.waitFor(timeout); }

private:
    void TCommThread();

    std::function<void(const Entry&)> process_;
    std::mutex mutex_;
    std::array<Entry, kSlots> entries_{};
    uint32_t readCount_ = 0;
    uint32_t writeCount_ = 0;
    bool idleFlag_ = true;
    AutoResetEvent command_;
    ManualResetEvent idle_{true};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace kalto

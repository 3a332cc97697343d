#pragma once
#include <array>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include "fileio/error_codes.h"
#include "fileio/files.h"

namespace kalto {

// State of the layer. The table lock is always taken before the log lock; both are
// re-entrant so that an operation holding the table lock may write a log entry.
struct Files::Impl {
    struct Slot {
        FileHandle handle = kInvalidHandle;
        std::string description;
        std::string routine; // the opener, named again when a flush or close of the file fails
        std::string name;
    };

    mutable std::recursive_mutex tableLock;
    mutable std::recursive_mutex logLock;
    std::array<Slot, kTableSize> table;
    int openCount = 0;
    std::string secondFileName; // target of the last failed move or copy; under the table lock
    std::string logDirectory;   // under the log lock
    std::atomic<const Clock*> clock{nullptr};
    std::atomic<bool> errorMark{false};
};

// The retry rule: a sharing violation (and, where asked, access denied) is retried every
// 200 ms, up to 10 further attempts. Each attempt runs under the table lock; the waits do
// not hold it, so that a thread of this process holding the file can close it meanwhile.
constexpr int kFurtherAttempts = 10;
constexpr std::chrono::milliseconds kRetryDelay{200};

template <typename Attempt>
int withRetries(std::recursive_mutex& tableLock, bool alsoOnAccessDenied, Attempt attempt) {
    for (int attempts = 0;; ++attempts) {
        int code;
        {
            std::lock_guard guard(tableLock);
            code = attempt();
        }
        const bool retry = code == kErrSharingViolation || (alsoOnAccessDenied && code == kErrAccessDenied);
        if (!retry || attempts == kFurtherAttempts) return code;
        std::this_thread::sleep_for(kRetryDelay);
    }
}

} // namespace kalto

#pragma once
// One program at a time stores live data through a temporary directory: a second one
// would rescue (move away) the temporary files the first is still appending to, and
// each poll for measurement data takes samples from the radiometer, so two pollers
// would split them. The lock is a file ".LIVE_STORAGE.LOCK" in the temporary directory
// (names beginning with "." are never listed, rescued or deleted), held with flock for
// the life of the object.
#include <string>

namespace kalto {

class StorageLock {
public:
    static constexpr const char* kFileName = ".LIVE_STORAGE.LOCK";

    enum class Outcome {
        Held,          // this object holds the lock
        HeldElsewhere, // another program (or object) holds it
        Unusable,      // the lock file cannot be made: the directory is missing or not writable
    };

    explicit StorageLock(const std::string& tempDirectory);
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    bool held() const { return fd_ >= 0; }
    Outcome outcome() const { return outcome_; }
    // Why the lock is not held, for the operator ("" while held).
    const std::string& reason() const { return reason_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Unusable;
    std::string reason_;
};

} // namespace kalto

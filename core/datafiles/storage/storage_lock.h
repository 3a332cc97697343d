#pragma once
// One program at a time stores live data through a temporary directory: a second one
// would rescue (move away) the temporary files the first is still appending to. The
// lock is a file ".LIVE_STORAGE.LOCK" in the temporary directory (names beginning with
// "." are never listed, rescued or deleted), held with flock for the life of the object.
#include <string>

namespace kalto {

class StorageLock {
public:
    static constexpr const char* kFileName = ".LIVE_STORAGE.LOCK";

    explicit StorageLock(const std::string& tempDirectory);
    ~StorageLock();
    StorageLock(const StorageLock&) = delete;
    StorageLock& operator=(const StorageLock&) = delete;

    // False when another holder has it (or the file cannot be made).
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace kalto

/*
 * Holds an exclusive flock on a lock file in the temporary directory for the object's lifetime,
 * closing the descriptor in the destructor; on failure the descriptor stays -1, the outcome stays
 * Unusable unless another holder is found, and reason explains why.
 */
#include "datafiles/storage/storage_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace kalto {

StorageLock::StorageLock(const std::string& tempDirectory) {
    const std::string path = tempDirectory + kFileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        reason_ = "the temporary directory " + tempDirectory + " cannot be written (" + std::strerror(errno) + ")";
        return;
    }
    // LOCK_NB makes a lock held through another descriptor fail at once with EWOULDBLOCK instead
    // of waiting; errno is saved first because close may change it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            outcome_ = Outcome::HeldElsewhere;
            reason_ = "another program stores live data in " + tempDirectory;
        } else {
            reason_ = "the lock in " + tempDirectory + " cannot be taken (" + std::strerror(error) + ")";
        }
        return;
    }
    fd_ = fd;
    outcome_ = Outcome::Held;
}

StorageLock::~StorageLock() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace kalto

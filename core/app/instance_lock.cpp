#include "app/instance_lock.h"
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kalto {

InstanceLock::InstanceLock(std::string directory) {
    if (directory.empty()) directory = defaultDirectory();
    if (directory.back() != '/') directory += '/';
    path_ = directory + kName;
    // O_NOFOLLOW: the fallback directory is shared by every user.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // Nothing to hold (for example another user's file in /tmp): no warning rather
        // than a false one.
        first_ = true;
        return;
    }
    int locked;
    do {
        locked = flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked == 0) {
        fd_ = fd;
        first_ = true;
        return;
    }
    const int err = errno;
    ::close(fd);
    // Only a lock held elsewhere means another instance; a file system without locks does not.
    first_ = err != EWOULDBLOCK;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) ::close(fd_);
}

std::string InstanceLock::defaultDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/";
    return "/tmp/";
}

} // namespace kalto

#pragma once
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalto::testing {

// Another process that opens a file exclusively, as another copy of the program would,
// and holds it for a while. The constructor returns once the child holds the lock.
class ChildHolder {
public:
    ChildHolder(const std::string& path, std::chrono::milliseconds hold) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            const int fd = ::open(path.c_str(), O_RDWR);
            if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
            const char signal = 'x';
            if (::write(ready[1], &signal, 1) != 1) _exit(1);
            std::this_thread::sleep_for(hold);
            _exit(0);
        }
        ::close(ready[1]);
        char signal = 0;
        holding_ = pid_ > 0 && ::read(ready[0], &signal, 1) == 1;
        ::close(ready[0]);
    }
    ~ChildHolder() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    ChildHolder(const ChildHolder&) = delete;
    ChildHolder& operator=(const ChildHolder&) = delete;

    bool holding() const { return holding_; }

private:
    pid_t pid_ = -1;
    bool holding_ = false;
};

} // namespace kalto::testing

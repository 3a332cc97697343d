/*
 * Starts the simulator binary as a child process with its standard output and error on pipes, and
 * talks to it over loopback TCP. The constructor forks and execs, then reads the "listening
 * ADDR:PORT" line to learn the port. wait and stop reap the child and clear pid_, which the
 * destructor checks before killing a process that still runs. exchange opens one connection per
 * request and reads until the server closes or a deadline passes.
 */
#include "sim_process.h"
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace kalto::sim::e2e {

namespace {
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}

SimProcess::SimProcess(std::vector<std::string> args, bool waitForListening) {
    // A pinned start time is added unless the test gives its own, so the simulated clock never
    // follows the host's clock.
    if (std::find(args.begin(), args.end(), "--start-time") == args.end())
        args.insert(args.end(), {"--start-time", kPinnedStartTime});
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) return;
    pid_ = ::fork();
    // In the child, stdout and stderr become the pipes' write ends; if execv fails the child exits
    // with 127.
    if (pid_ == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        ::close(out[0]), ::close(err[0]), ::close(out[1]), ::close(err[1]);
        std::vector<char*> argv;
        std::string binary = KALTO_SIM_BINARY;
        argv.push_back(binary.data());
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // The parent keeps only the read ends; with the write ends closed above, reads return EOF once
    // the child has exited.
    out_ = out[0];
    err_ = err[0];
    if (!waitForListening) return;
    const double deadline = now() + 10;
    while (now() < deadline && firstLine_.find('\n') == std::string::npos) {
        pollfd p{out_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c;
        // Reads one byte at a time, so reading stops right after the first newline and later
        // output stays in the pipe for stdoutText.
        if (::read(out_, &c, 1) != 1) break;
        firstLine_.push_back(c);
    }
    const auto colon = firstLine_.rfind(':');
    // The port is the number after the last colon, and std::stoi stops at the newline; without
    // such a line port_ stays 0.
    if (firstLine_.rfind("listening ", 0) == 0 && colon != std::string::npos)
        port_ = static_cast<uint16_t>(std::stoi(firstLine_.substr(colon + 1)));
}

SimProcess::~SimProcess() {
    if (pid_ > 0) stop(SIGKILL, 5);
    if (out_ >= 0) ::close(out_);
    if (err_ >= 0) ::close(err_);
}

std::optional<int> SimProcess::wait(double seconds) {
    if (pid_ <= 0) return std::nullopt;
    const double deadline = now() + seconds;
    while (now() < deadline) {
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // A process ended by a signal reports 128 plus the signal's number, e.g. SIGKILL (9)
            // gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::optional<int> SimProcess::stop(int signal, double seconds) {
    if (pid_ <= 0) return std::nullopt;
    ::kill(pid_, signal);
    return wait(seconds);
}

std::string SimProcess::drain(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        // A zero timeout takes only what is already in the pipe and never blocks, so output
        // written after the call is not included.
        if (::poll(&p, 1, 0) <= 0) break;
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    return text;
}

Exchange exchange(uint16_t port, const std::vector<uint8_t>& request, double timeoutSeconds) {
    Exchange e;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return e;
    }
    e.connected = true;
    ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    const double deadline = now() + timeoutSeconds;
    uint8_t buffer[65536];
    for (;;) {
        // The remaining time is recomputed each round, so timeoutSeconds bounds the whole read
        // rather than each recv.
        const int left = static_cast<int>((deadline - now()) * 1000);
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, left) <= 0) {
            e.timedOut = true;
            break;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // recv returning 0 means the server closed its side, the normal end of a reply.
        if (got <= 0) break;
        e.reply.insert(e.reply.end(), buffer, buffer + got);
    }
    ::close(fd);
    return e;
}

std::vector<uint8_t> request(uint8_t code, int32_t checksum, const std::vector<uint8_t>& payload) {
    // Sized once: growing a five-byte vector draws a false array-bounds warning from GCC.
    std::vector<uint8_t> r(5 + payload.size());
    r[0] = code;
    // The checksum fills the four bytes after the code, in host byte order.
    std::memcpy(r.data() + 1, &checksum, 4);
    std::copy(payload.begin(), payload.end(), r.begin() + 5);
    return r;
}

} // namespace kalto::sim::e2e

/*
 * Serves the two-line serial radiometer on a pseudo-terminal. open() creates and unlocks the
 * master, then opens the slave end, whose name is kept in path_, and sets it raw; the station
 * keeps the slave open itself. start() runs a thread that reads messages from the master through
 * PtyLine. That thread sends back the replies that answerSerialMessage builds from the shared
 * Radiometer. The destructor stops and joins the thread before closing either end.
 */
#include "serial/pty_station.h"
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "radiometer.h"
#include "serial/serial_answer.h"
#include "serial/two_line_radiometer.h"

namespace kalto::sim {

namespace {

// This bounds how long run() goes without checking stop_.
constexpr int kIdlePollMs = 200;

// The master side of the terminal as the radiometer's end of the cable.
class PtyLine final : public ByteLine {
public:
    explicit PtyLine(int fd) : fd_(fd) {}
    bool write(std::span<const uint8_t> bytes) override {
        // Loops over partial writes: the master is non-blocking, so a full buffer gives EAGAIN and
        // a wait of up to 10 ms for room before retrying.
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd p{fd_, POLLOUT, 0};
                ::poll(&p, 1, 10);
            } else {
                // Zero bytes written, or any other error, ends the write as failed.
                return false;
            }
        }
        return true;
    }
    std::optional<uint8_t> readByte(int timeoutMs) override {
        pollfd p{fd_, POLLIN, 0};
        // A timeout, a poll error, or readiness without POLLIN (e.g. only POLLHUP) all count as no
        // byte.
        if (::poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) return std::nullopt;
        uint8_t byte = 0;
        // One byte is read per call, and a failed read after a ready poll also yields nothing.
        return ::read(fd_, &byte, 1) == 1 ? std::optional<uint8_t>(byte) : std::nullopt;
    }

private:
    int fd_;
};

} // namespace

PtyStation::PtyStation(Radiometer& radiometer, SerialSettings settings, bool verbose)
    : radiometer_(radiometer), settings_(settings), verbose_(verbose) {}

PtyStation::~PtyStation() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    // Both ends are closed only after the join, since the thread reads and writes master_.
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool PtyStation::open(std::string& error) {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Each failure leaves its errno text in error; descriptors already opened stay with the
    // station for the destructor to close.
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error = std::strerror(errno);
        return false;
    }
    const char* name = ::ptsname(master_);
    if (!name) {
        error = std::strerror(errno);
        return false;
    }
    path_ = name;
    // O_NOCTTY keeps the terminal from becoming the process's controlling terminal.
    slave_ = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave_ < 0) {
        error = std::strerror(errno);
        return false;
    }
    // Raw until the host sets the port up: no echo of what the radiometer sends.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    // The master is non-blocking: reads are gated by poll, and writes retry on EAGAIN.
    const int flags = ::fcntl(master_, F_GETFL);
    ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
    return true;
}

void PtyStation::start() {
    thread_ = std::thread([this] { run(); });
}

void PtyStation::run() {
    PtyLine line(master_);
    TwoLineRadiometer radiometer(line, settings_);
    while (!stop_) {
        // An empty result just loops back to the stop_ check.
        const auto message = radiometer.receive(kIdlePollMs);
        if (!message) continue;
        const auto replies = answerSerialMessage(radiometer_, session_, *message, verbose_);
        // As on the null-modem station, a failed send drops the remaining replies.
        for (const auto& reply : replies)
            if (!radiometer.send(reply)) break;
    }
}

} // namespace kalto::sim

/*
 * Serves the six-line serial radiometer on a listening Unix socket. open() binds the socket, and
 * start() runs the accept loop on its own thread, which serves one host at a time until it goes or
 * a stop is requested. The destructor sets stop_, joins the thread, then closes and unlinks the
 * socket. The SerialSession belongs to the station, so a baud rate one host programmed carries
 * over to the next connection.
 */
#include "serial/null_modem_station.h"
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include "serial/null_modem_line.h"
#include "serial/serial_answer.h"
#include "serial/six_line_radiometer.h"

namespace kalto::sim {

namespace {
// This bounds how long stop_ goes unchecked in both the accept loop and the serve loop.
constexpr int kIdlePollMs = 200;
}

NullModemStation::NullModemStation(Radiometer& radiometer, SerialSettings settings, bool verbose)
    : radiometer_(radiometer), settings_(std::move(settings)), verbose_(verbose) {}

NullModemStation::~NullModemStation() {
    // Set before the join, so run() and serve() leave within about one poll period.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) {
        ::close(listener_);
        ::unlink(settings_.nullModemPath.c_str());
    }
}

bool NullModemStation::open(std::string& error) {
    sockaddr_un address{};
    const std::string& path = settings_.nullModemPath;
    // sun_path must hold the path and its NUL, so a path of exactly its size is refused too, as is
    // an empty path.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        error = "socket path too long";
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    // Backlog 1: one more connection can wait in the queue while the current host is served.
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 1) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

void NullModemStation::start() {
    thread_ = std::thread([this] { run(); });
}

void NullModemStation::run() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // A timeout only leads back to the stop_ check.
        if (::poll(&p, 1, kIdlePollMs) <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        // Serving runs inline, so no further host is accepted until this one ends.
        serve(fd);
        ::close(fd);
    }
}

void NullModemStation::serve(int fd) {
    NullModemLine line(fd);
    SixLineRadiometer radiometer(line, settings_);
    while (!stop_ && !line.gone()) {
        int32_t baud = 0;
        const auto message = radiometer.receive(kIdlePollMs, baud);
        // A non-zero baud reports a rate the host has just programmed; it is kept in the session
        // that the answers use.
        if (baud != 0) {
            session_.programmedBaud = baud;
            if (verbose_) std::fprintf(stderr, "kalto-sim: serial baud rate %d\n", baud);
        }
        if (!message) continue;
        // Replies go out in order, and the first send that fails drops the rest.
        for (const auto& reply : answerSerialMessage(radiometer_, session_, *message, verbose_))
            if (!radiometer.send(reply)) break;
    }
}

} // namespace kalto::sim

/*
 * Runs a fake radiometer on a loopback TCP port: a background thread accepts one connection at a
 * time, reads a single request, records it, and sends back the segments its responder returns
 * before closing. Tests read the port, the recorded requests and the connection count, and the
 * destructor stops the thread through an eventfd.
 */
#include "link/fake_radiometer.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <stdexcept>

namespace kalto::test {

namespace {
int loopbackSocket(uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sa.sin_port = 0;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0)
        throw std::runtime_error("cannot bind a loopback port");
    socklen_t length = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &length);
    port = ntohs(sa.sin_port);
    return fd;
}
}

// The socket is closed at once, so nothing listens on the returned port and a connection to it is
// expected to fail.
uint16_t unusedLoopbackPort() {
    uint16_t port = 0;
    const int fd = loopbackSocket(port);
    ::close(fd);
    return port;
}

FakeRadiometer::FakeRadiometer(Responder responder) : responder_(std::move(responder)) {
    listenFd_ = loopbackSocket(port_);
    ::listen(listenFd_, 16);
    wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { serve(); });
}

// Setting stop_ alone would leave serve() blocked in poll; the eventfd write wakes it so join can
// return.
FakeRadiometer::~FakeRadiometer() {
    stop_ = true;
    const uint64_t one = 1;
    [[maybe_unused]] auto n = ::write(wakeFd_, &one, sizeof one);
    thread_.join();
    ::close(listenFd_);
    ::close(wakeFd_);
}

std::vector<FakeRadiometer::Bytes> FakeRadiometer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<uint8_t> FakeRadiometer::requestCodes() const {
    std::vector<uint8_t> codes;
    for (const auto& r : requests())
        if (!r.empty()) codes.push_back(r[0]);
    return codes;
}

void FakeRadiometer::serve() {
    while (!stop_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
        // A wakeup from the eventfd returns here with stop_ set, which ends the loop before
        // accept.
        if (::poll(fds, 2, -1) <= 0 || stop_) continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++connections_;
        // The host sends its request in one piece; a short quiet period ends it.
        Bytes request;
        uint8_t buffer[65536];
        for (;;) {
            pollfd in{fd, POLLIN, 0};
            // Waits up to two seconds for the first bytes, then treats 20 ms without data or a
            // closed peer as the end; an empty request is still recorded and given to the
            // responder.
            if (::poll(&in, 1, request.empty() ? 2000 : 20) <= 0) break;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            request.insert(request.end(), buffer, buffer + n);
        }
        {
            std::lock_guard lock(mutex_);
            // Recorded before replying, so requestCodes includes requests that got no answer.
            requests_.push_back(request);
        }
        const auto segments = responder_(request);
        // segmentPause_ separates consecutive segments in time; an empty list sends nothing and
        // the connection is just closed.
        for (size_t i = 0; i < segments.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(segmentPause_);
            ::send(fd, segments[i].data(), segments[i].size(), MSG_NOSIGNAL);
        }
        ::shutdown(fd, SHUT_WR);
        ::close(fd);
    }
}

} // namespace kalto::test

/*
 * Speaks the two-byte message protocol over a connected Unix socket. Received bytes collect in
 * partial_, and step() decodes whole pairs: 'D' payloads are queued in data_ and an 'L' pair
 * updates RTS/DTR, with decoding stopping right after a line change. readByte and waitFor both
 * loop on receive() until their condition holds, the deadline passes or the peer has closed.
 * Outgoing data, line states and breaks are sent as pairs.
 */
#include "serial/null_modem_line.h"
#include <poll.h>
#include <sys/socket.h>
#include <cerrno>
#include <chrono>

namespace kalto::sim {

namespace {
double nowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
}

// Applies buffered messages up to and including the next change of the host's lines, so
// that a wait sees every change, also one the host undid at once.
bool NullModemLine::step() {
    size_t at = 0;
    bool lines = false;
    // The `at + 1 < size` test keeps an odd trailing byte in partial_ until its partner arrives,
    // e.g. 5 buffered bytes decode two pairs and keep one.
    for (; at + 1 < partial_.size() && !lines; at += 2) {
        // Pairs with any other tag are consumed without effect.
        if (partial_[at] == 'D') {
            data_.push_back(partial_[at + 1]);
        } else if (partial_[at] == 'L') {
            rts_ = (partial_[at + 1] & 1) != 0;
            dtr_ = (partial_[at + 1] & 2) != 0;
            lines = true;
        }
    }
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(at));
    // True when anything was consumed, which lets receive() return without touching the socket.
    return at > 0;
}

bool NullModemLine::receive(int timeoutMs) {
    // Messages already buffered are decoded before any poll.
    if (step()) return true;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    uint8_t raw[4096];
    const ssize_t n = ::recv(fd_, raw, sizeof raw, MSG_DONTWAIT);
    // A zero-length read means the host closed, and any error other than EAGAIN or EINTR also
    // marks the line gone, which ends waitFor and readByte.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        gone_ = true;
        return false;
    }
    // On EAGAIN or EINTR nothing was read, and the caller's loop retries until its deadline.
    if (n < 0) return false;
    partial_.insert(partial_.end(), raw, raw + n);
    return step();
}

bool NullModemLine::waitFor(const std::function<bool(const NullModemLine&)>& holds, int timeoutMs) {
    const double end = nowMs() + timeoutMs;
    while (!holds(*this)) {
        const double left = end - nowMs();
        if (left <= 0 || gone_) return false;
        // The extra millisecond keeps a remainder such as 0.4 ms from becoming a zero poll
        // timeout.
        receive(static_cast<int>(left) + 1);
    }
    return true;
}

std::optional<uint8_t> NullModemLine::readByte(int timeoutMs) {
    const double end = nowMs() + timeoutMs;
    while (data_.empty()) {
        const double left = end - nowMs();
        if (left <= 0 || gone_) return std::nullopt;
        receive(static_cast<int>(left) + 1);
    }
    const uint8_t b = data_.front();
    data_.pop_front();
    return b;
}

bool NullModemLine::sendLines() {
    // Bit 0 carries CTS and bit 1 RI, so with both on the message is 'L', 3; both lines are always
    // sent together.
    const uint8_t message[2] = {'L', static_cast<uint8_t>((cts_ ? 1 : 0) | (ri_ ? 2 : 0))};
    return ::send(fd_, message, 2, MSG_NOSIGNAL) == 2;
}

void NullModemLine::setCts(bool on) {
    cts_ = on;
    sendLines();
}

void NullModemLine::setRi(bool on) {
    ri_ = on;
    sendLines();
}

void NullModemLine::sendBreak() {
    const uint8_t message[2] = {'B', 0};
    ::send(fd_, message, 2, MSG_NOSIGNAL);
}

bool NullModemLine::write(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> messages;
    for (uint8_t b : bytes) {
        messages.push_back('D');
        messages.push_back(b);
    }
    // Each data byte doubles, so n bytes become 2n, and success needs the whole buffer to go out
    // in one send.
    return ::send(fd_, messages.data(), messages.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(messages.size());
}

} // namespace kalto::sim

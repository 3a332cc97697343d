/*
 * Emulates a serial port over a Unix stream socket to the simulator. Outgoing data and line
 * changes become two-byte messages. Incoming messages are parsed in receive, which turns data and
 * breaks into driver-mark form for MarkedInput and stores line changes in cts_ and ri_. read,
 * modemStatus and purge all pull from the socket first.
 */
#include "link/serial/null_modem_port.h"
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <cstring>

namespace kalto {

std::unique_ptr<NullModemPort> NullModemPort::open(const std::string& socketPath) {
    sockaddr_un address{};
    // The path and its terminating zero must fit in sun_path.
    if (socketPath.size() >= sizeof address.sun_path) return nullptr;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<NullModemPort> port(new NullModemPort(fd));
    // Tells the simulator the initial RTS and DTR levels, both off.
    port->sendLines();
    return port;
}

NullModemPort::~NullModemPort() { ::close(fd_); }

bool NullModemPort::configure(const PortSettings& settings) {
    // The baud rate is ignored; only the two-line flag is kept, for read.
    twoLine_ = settings.twoLine;
    return true;
}

bool NullModemPort::sendLines() {
    const uint8_t message[2] = {'L', static_cast<uint8_t>((rts_ ? 1 : 0) | (dtr_ ? 2 : 0))};
    return ::send(fd_, message, 2, MSG_NOSIGNAL) == 2;
}

bool NullModemPort::write(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> messages;
    messages.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        messages.push_back('D');
        messages.push_back(b);
    }
    size_t done = 0;
    while (done < messages.size()) {
        const ssize_t n = ::send(fd_, messages.data() + done, messages.size() - done, MSG_NOSIGNAL);
        // EINTR with nothing sent is retried; any other failure raises a line error.
        if (n <= 0 && errno != EINTR) {
            events_.error = true;
            return false;
        }
        if (n > 0) done += static_cast<size_t>(n);
    }
    return true;
}

void NullModemPort::receive(int waitMs) {
    // Waits only when no complete two-byte message is already buffered.
    if (waitMs > 0 && partial_.size() < 2) {
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, waitMs);
    }
    std::array<uint8_t, 4096> raw{};
    for (;;) {
        const ssize_t n = ::recv(fd_, raw.data(), raw.size(), MSG_DONTWAIT);
        if (n == 0) events_.error = true; // the simulator has gone: a dead line
        if (n <= 0) break;
        partial_.insert(partial_.end(), raw.begin(), raw.begin() + n);
    }
    size_t at = 0;
    // Data bytes and breaks keep their order through the driver-mark form.
    std::vector<uint8_t> marked;
    for (; at + 1 < partial_.size(); at += 2) {
        const uint8_t kind = partial_[at];
        const uint8_t value = partial_[at + 1];
        if (kind == 'D') {
            marked.push_back(value);
            // A data 0xFF is doubled so that MarkedInput reads it as data, not as the start of a
            // mark.
            if (value == 0xFF) marked.push_back(0xFF);
        } else if (kind == 'L') {
            // One change of the lines per look, as a status read of a real port sees
            // them: a change and its undoing must not merge into no change.
            cts_ = (value & 1) != 0;
            ri_ = (value & 2) != 0;
            // The break skips the loop's own step, so the 'L' pair is counted here; later messages
            // stay for the next look.
            at += 2;
            break;
        } else if (kind == 'B') {
            marked.insert(marked.end(), {0xFF, 0x00, 0x00});
        }
    }
    // An odd trailing byte stays for the next receive, and unknown message kinds are skipped in
    // pairs.
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<std::ptrdiff_t>(at));
    input_.feed(marked);
}

size_t NullModemPort::read(std::span<uint8_t> into) {
    if (input_.empty()) receive(0);
    // A six-line port gives the simulator one more millisecond before reporting no data.
    if (input_.empty() && !twoLine_) receive(1);
    return input_.take(into, events_);
}

ModemStatus NullModemPort::modemStatus() {
    receive(0);
    return {cts_, dtr_, ri_};
}

void NullModemPort::setRts(bool on) {
    rts_ = on;
    sendLines();
}

void NullModemPort::setDtr(bool on) {
    dtr_ = on;
    sendLines();
}

void NullModemPort::purge() {
    receive(0);
    input_.clear();
}

LineEvents NullModemPort::takeLineEvents() {
    // Events are reported once and then cleared.
    const LineEvents e = events_;
    events_ = {};
    return e;
}

} // namespace kalto

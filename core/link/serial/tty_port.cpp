#include "link/serial/tty_port.h"
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <array>
#include <cerrno>

namespace kalto {

namespace {

speed_t speedOf(int32_t baud) {
    switch (baud) {
    case 38400: return B38400;
    case 57600: return B57600;
    default: return B115200;
    }
}

} // namespace

std::unique_ptr<TtyPort> TtyPort::open(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // Another program of ours holds the lock; a program that does not lock is kept out
    // by the exclusive mode.
    if (!::isatty(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<TtyPort> port(new TtyPort(fd));
    if (!port->configure(PortSettings{})) return nullptr;
    return port;
}

TtyPort::~TtyPort() {
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
}

bool TtyPort::configure(const PortSettings& settings) {
    termios t{};
    if (::tcgetattr(fd_, &t) != 0) return false;
    ::cfmakeraw(&t);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | IGNBRK | BRKINT | IGNPAR | INPCK | ISTRIP);
    t.c_iflag |= PARMRK;
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | CSTOPB | CRTSCTS | HUPCL);
    t.c_cflag |= CS8 | CREAD | CLOCAL;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    ::cfsetispeed(&t, speedOf(settings.baud));
    ::cfsetospeed(&t, speedOf(settings.baud));
    if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
    twoLine_ = settings.twoLine;
    readCounters(true);
    return true;
}

bool TtyPort::write(std::span<const uint8_t> bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd p{fd_, POLLOUT, 0};
            ::poll(&p, 1, 10);
        } else {
            events_.error = true;
            return false;
        }
    }
    return true;
}

// Takes what the driver holds; a six-line port waits up to a millisecond for it.
void TtyPort::fetch(int waitMs) {
    if (waitMs > 0) {
        pollfd p{fd_, POLLIN, 0};
        ::poll(&p, 1, waitMs);
    }
    std::array<uint8_t, 1024> raw{};
    for (;;) {
        const ssize_t n = ::read(fd_, raw.data(), raw.size());
        if (n > 0) {
            input_.feed(std::span(raw).first(static_cast<size_t>(n)));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) events_.error = true;
        break;
    }
}

size_t TtyPort::read(std::span<uint8_t> into) {
    if (input_.empty()) fetch(twoLine_ ? 0 : 1);
    return input_.take(into, events_);
}

ModemStatus TtyPort::modemStatus() {
    int bits = 0;
    if (::ioctl(fd_, TIOCMGET, &bits) != 0) return {};
    return {(bits & TIOCM_CTS) != 0, (bits & TIOCM_DSR) != 0, (bits & TIOCM_RI) != 0};
}

void TtyPort::setRts(bool on) {
    int bit = TIOCM_RTS;
    ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

void TtyPort::setDtr(bool on) {
    int bit = TIOCM_DTR;
    ::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit);
}

// Only what has arrived is dropped. Bytes written are let go out: the procedures purge
// right after writing their last answer, and discarding the driver's output queue then
// would lose that answer before the other side has it.
void TtyPort::purge() {
    ::tcflush(fd_, TCIFLUSH);
    input_.clear();
}

// Overruns are not marked in the data; the driver counts them (a pseudo-terminal has no
// counters, and none are needed there).
void TtyPort::readCounters(bool baseline) {
    serial_icounter_struct counts{};
    countersKnown_ = ::ioctl(fd_, TIOCGICOUNT, &counts) == 0;
    if (!countersKnown_) return;
    if (!baseline && (counts.overrun != overruns_ || counts.buf_overrun != bufferOverruns_)) events_.error = true;
    overruns_ = counts.overrun;
    bufferOverruns_ = counts.buf_overrun;
}

LineEvents TtyPort::takeLineEvents() {
    if (countersKnown_) readCounters(false);
    const LineEvents e = events_;
    events_ = {};
    return e;
}

} // namespace kalto

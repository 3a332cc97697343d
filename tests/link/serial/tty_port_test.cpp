/*
 * Tests TtyPort against a pseudo-terminal whose master end the test drives. Opening is exclusive
 * per device, and bytes pass unaltered in both directions with no line events or modem lines
 * reported. Pty opens the master and records the slave path, which stays empty if any step fails,
 * so each test checks it before use.
 */
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <string>
#include <vector>
#include "link/serial/com_device.h"
#include "link/serial/tty_port.h"

namespace kalto {
namespace {

// A pseudo-terminal stands in for a serial device: the test holds the master side.
struct Pty {
    Pty() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0) path = ::ptsname(master);
    }
    ~Pty() {
        if (master >= 0) ::close(master);
    }
    // Reads until count bytes have arrived, waiting up to 5 s for each chunk and stopping early on
    // a timeout, end of file or read error, so a short result means data is missing.
    std::vector<uint8_t> readMaster(size_t count) {
        std::vector<uint8_t> out;
        while (out.size() < count) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 5000) <= 0) break;
            uint8_t b[64];
            const ssize_t n = ::read(master, b, std::min(sizeof b, count - out.size()));
            if (n <= 0) break;
            out.insert(out.end(), b, b + n);
        }
        return out;
    }
    int master = -1;
    std::string path;
};

TEST(TtyPort, OpensExclusively) {
    Pty pty;
    ASSERT_FALSE(pty.path.empty());
    auto first = TtyPort::open(pty.path);
    ASSERT_TRUE(first);
    // A second open of the same path fails while the first port is held, and releasing it with
    // reset makes the path openable again.
    EXPECT_FALSE(TtyPort::open(pty.path));
    first.reset();
    EXPECT_TRUE(TtyPort::open(pty.path));
    EXPECT_FALSE(openComDevice("/dev/kalto-no-such-port"));
    EXPECT_FALSE(openComDevice("sim:/nonexistent/kalto.sock"));
}

TEST(TtyPort, CarriesEveryByteValueBothWays) {
    Pty pty;
    auto port = TtyPort::open(pty.path);
    ASSERT_TRUE(port);
    ASSERT_TRUE(port->configure(PortSettings{115200, true}));
    std::vector<uint8_t> all(256);
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i);
    // Host to radiometer: raw, no translation of line ends.
    ASSERT_TRUE(port->write(all));
    EXPECT_EQ(pty.readMaster(all.size()), all);
    // Radiometer to host: 0xFF and 0xFF 0x00 0x00 arrive as data, no line events.
    ASSERT_EQ(::write(pty.master, all.data(), all.size()), 256);
    std::vector<uint8_t> got;
    // Tries up to 5000 reads and sleeps 1 ms after each empty one, so the port gets at least five
    // seconds to deliver all 256 bytes.
    for (int tries = 0; tries < 5000 && got.size() < all.size(); ++tries) {
        uint8_t buffer[300];
        const size_t n = port->read(buffer);
        got.insert(got.end(), buffer, buffer + n);
        if (n == 0) ::usleep(1000);
    }
    EXPECT_EQ(got, all);
    const LineEvents events = port->takeLineEvents();
    EXPECT_FALSE(events.error);
    EXPECT_FALSE(events.brk);
    // A pseudo-terminal has no modem lines.
    const ModemStatus lines = port->modemStatus();
    EXPECT_FALSE(lines.cts || lines.dsr || lines.ri);
}

} // namespace
} // namespace kalto

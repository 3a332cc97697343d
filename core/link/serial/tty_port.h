#pragma once
#include <memory>
#include <string>
#include "link/serial/marked_input.h"
#include "link/serial/serial_port.h"

namespace kalto {

// A COM port on a Linux terminal device (/dev/ttyS0, /dev/ttyUSB0, a pseudo-terminal):
// opened exclusively (TIOCEXCL and a lock on the file, so a second program finds it not
// available), raw 8N1 without flow control, modem lines through TIOCMGET/TIOCMBIS/
// TIOCMBIC, line errors and breaks from the driver's marks and its error counters.
class TtyPort final : public SerialPort {
public:
    // Nothing when the device cannot be opened or another program holds it.
    static std::unique_ptr<TtyPort> open(const std::string& path);
    ~TtyPort() override;
    TtyPort(const TtyPort&) = delete;
    TtyPort& operator=(const TtyPort&) = delete;

    bool configure(const PortSettings& settings) override;
    bool write(std::span<const uint8_t> bytes) override;
    size_t read(std::span<uint8_t> into) override;
    ModemStatus modemStatus() override;
    void setRts(bool on) override;
    void setDtr(bool on) override;
    void purge() override;
    LineEvents takeLineEvents() override;

private:
    explicit TtyPort(int fd) : fd_(fd) {}
    void fetch(int waitMs);
    void readCounters(bool baseline);

    int fd_;
    bool twoLine_ = true;
    MarkedInput input_;
    LineEvents events_;
    bool countersKnown_ = false;
    int overruns_ = 0;
    int bufferOverruns_ = 0;
};

} // namespace kalto

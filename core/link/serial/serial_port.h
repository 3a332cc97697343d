#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace kalto {

// Input lines of the port as the host reads them.
struct ModemStatus {
    bool cts = false;
    bool dsr = false;
    bool ri = false;
};

// What the driver reported on the line since the last call: a receive overrun, parity or
// framing error or an I/O error (all count as one line error here), and a break.
struct LineEvents {
    bool error = false;
    bool brk = false;
};

// Port settings of a set-up: the two-line cable makes reads return at once with what
// has arrived and sets abort-on-error; six-line reads wait at most a millisecond.
struct PortSettings {
    int32_t baud = 115200;
    bool twoLine = false;
};

// One open COM port. The transfer procedures and the connection threads know only this;
// a real tty and the simulator's virtual null-modem implement it.
class SerialPort {
public:
    virtual ~SerialPort() = default;
    virtual bool configure(const PortSettings& settings) = 0;
    // Writes all bytes; false when the driver refused (a line error is then pending).
    virtual bool write(std::span<const uint8_t> bytes) = 0;
    // Copies what the driver holds, up to the span's size, without waiting beyond the
    // port's own read time-out. A break stops the read before the bytes that follow it.
    virtual size_t read(std::span<uint8_t> into) = 0;
    virtual ModemStatus modemStatus() = 0;
    virtual void setRts(bool on) = 0;
    virtual void setDtr(bool on) = 0;
    // Drops what is queued in both directions.
    virtual void purge() = 0;
    // Returns and clears the line events.
    virtual LineEvents takeLineEvents() = 0;
};

} // namespace kalto

#pragma once
// A serial port that plays the fuzz input as what the radiometer sends: the bytes pass the
// driver-mark decoding (so 0xFF 0x00 0x00 is a break and 0xFF 0x00 X a line error), the
// host's writes go nowhere, every empty read moves the clock on by a millisecond and RI
// changes with every status read, so each handshake wait succeeds at its second read.
#include <cstddef>
#include <cstdint>
#include <span>
#include "link/serial/day_clock.h"
#include "link/serial/marked_input.h"
#include "link/serial/serial_port.h"

namespace kalto::fuzz {

class ReplayPort final : public SerialPort, public DayClock {
public:
    ReplayPort(const uint8_t* data, size_t size) { input_.feed(std::span(data, size)); }

    bool configure(const PortSettings&) override { return true; }
    bool write(std::span<const uint8_t>) override { return true; }
    size_t read(std::span<uint8_t> into) override {
        const size_t got = input_.take(into, events_);
        if (got == 0) now_ = (now_ + 1) % kMillisecondsPerDay;
        return got;
    }
    ModemStatus modemStatus() override {
        ri_ = !ri_;
        return {true, false, ri_};
    }
    void setRts(bool) override {}
    void setDtr(bool) override {}
    void purge() override {}
    LineEvents takeLineEvents() override {
        const LineEvents e = events_;
        events_ = {};
        return e;
    }
    int32_t millisecondsOfDay() override { return now_; }
    void pause(int32_t ms) override { now_ = (now_ + ms) % kMillisecondsPerDay; }

private:
    MarkedInput input_;
    LineEvents events_;
    bool ri_ = false;
    int32_t now_ = kMillisecondsPerDay - 3000; // the limits run across midnight
};

} // namespace kalto::fuzz

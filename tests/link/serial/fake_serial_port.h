#pragma once
#include <cstdint>
#include <deque>
#include <span>
#include <vector>
#include "link/serial/day_clock.h"
#include "link/serial/serial_port.h"

namespace kalto::test {

class FakeSerialPort;

// The other end of the fake cable: it reacts at once to what the host does, so a whole
// transfer runs on the test's thread in a fixed order.
class FakePeer {
public:
    virtual ~FakePeer() = default;
    virtual void onRts(FakeSerialPort& port, bool on) {}
    virtual void onDtr(FakeSerialPort& port, bool on) {}
    virtual void onWrite(FakeSerialPort& port, std::span<const uint8_t> bytes) {}
    virtual void onPoll(FakeSerialPort& port) {}
};

// An in-memory port whose clock stands still except where the host waits: an empty read
// moves it on by a millisecond, a pause by its length.
class FakeSerialPort final : public SerialPort, public DayClock {
public:
    explicit FakeSerialPort(FakePeer* peer = nullptr, int32_t startMs = 12 * 3600 * 1000)
        : peer_(peer), now_(startMs) {}
    void attach(FakePeer* peer) { peer_ = peer; }

    // What the peer drives.
    ModemStatus lines;
    void deliver(std::span<const uint8_t> bytes);
    void deliverBreak() { inbound_.push_back({Item::Break, 0}); }
    void deliverError() { inbound_.push_back({Item::Error, 0}); }
    // Host writes refused from now on, until the count is used up.
    int refuseWrites = 0;

    // What the host did.
    bool rts = false;
    bool dtr = false;
    std::vector<std::vector<uint8_t>> writes;
    int purges = 0;
    int64_t polls = 0;
    PortSettings settings;

    bool configure(const PortSettings& s) override { settings = s; return true; }
    bool write(std::span<const uint8_t> bytes) override;
    size_t read(std::span<uint8_t> into) override;
    ModemStatus modemStatus() override;
    void setRts(bool on) override;
    void setDtr(bool on) override;
    void purge() override;
    LineEvents takeLineEvents() override;

    int32_t millisecondsOfDay() override { return now_; }
    void pause(int32_t ms) override { advance(ms); }
    void advance(int32_t ms) { now_ = (now_ + ms) % kMillisecondsPerDay; }

private:
    struct Item {
        enum Kind { Byte, Break, Error } kind;
        uint8_t byte;
    };
    FakePeer* peer_;
    int32_t now_;
    std::deque<Item> inbound_;
    LineEvents events_;
};

} // namespace kalto::test

#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace kalto::sim {

// The radiometer's end of the virtual null-modem (a connected Unix socket): two-byte
// messages 'D' data, 'L' lines (from the host bit 0 RTS, bit 1 DTR; to the host bit 0
// CTS, bit 1 RI) and 'B' break. It follows the host's lines and queues its data bytes.
class NullModemLine {
public:
    explicit NullModemLine(int fd) : fd_(fd) {}

    bool rts() const { return rts_; }
    bool dtr() const { return dtr_; }
    // Waits until `holds` is true of the host's lines, taking in what arrives; false at
    // the time-out or when the host has gone.
    bool waitFor(const std::function<bool(const NullModemLine&)>& holds, int timeoutMs);
    std::optional<uint8_t> readByte(int timeoutMs);
    void setCts(bool on);
    void setRi(bool on);
    bool write(std::span<const uint8_t> bytes);
    void sendBreak();
    bool gone() const { return gone_; }

private:
    bool step();
    bool receive(int timeoutMs);
    bool sendLines();

    int fd_;
    bool rts_ = false, dtr_ = false;
    bool cts_ = false, ri_ = false;
    bool gone_ = false;
    std::vector<uint8_t> partial_;
    std::deque<uint8_t> data_;
};

} // namespace kalto::sim

#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>
#include "link/serial/serial_port.h"

namespace kalto {

// The terminal driver marks what it received wrongly within the data (PARMRK): 0xFF 0x00
// 0x00 is a break, 0xFF 0x00 X a byte with a parity or framing error, and 0xFF 0xFF a
// data byte 0xFF. This turns the marked stream back into data bytes and line events, in
// the order they arrived, keeping an incomplete mark for the next read.
class MarkedInput {
public:
    // Takes raw bytes from the driver.
    void feed(std::span<const uint8_t> raw);
    // Data bytes up to the next event, at most into.size(); an event found at the head is
    // raised in `events` and ends the read.
    size_t take(std::span<uint8_t> into, LineEvents& events);
    void clear() { pending_.clear(); head_ = 0; }
    bool empty() const { return head_ >= pending_.size(); }

private:
    struct Item {
        enum Kind : uint8_t { Byte, Break, Error } kind;
        uint8_t byte;
    };
    std::vector<uint8_t> partial_; // an unfinished mark
    std::vector<Item> pending_;
    size_t head_ = 0;
};

} // namespace kalto

#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>
#include "link/serial/message_channel.h"
#include "link/serial/serial_line.h"

namespace kalto {

// One message over the set-up port, by the procedures of the cable in use.
class SerialTransfer final : public MessageChannel {
public:
    SerialTransfer(SerialLine line, bool twoLine) : line_(line), twoLine_(twoLine) {}

    bool Send_Message(std::span<const uint8_t> data) override;
    std::optional<std::vector<uint8_t>> Receive_Message() override;

    bool twoLine() const { return twoLine_; }
    SerialLine& line() { return line_; }

private:
    SerialLine line_;
    bool twoLine_;
};

} // namespace kalto

#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kalto {

// One message each way at a time: the serial transfer, or a scripted radiometer in tests.
class MessageChannel {
public:
    virtual ~MessageChannel() = default;
    virtual bool Send_Message(std::span<const uint8_t> data) = 0;
    virtual std::optional<std::vector<uint8_t>> Receive_Message() = 0;
};

} // namespace kalto

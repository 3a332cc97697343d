#pragma once
#include <cstdint>
#include <span>
#include <string>
#include "protocol/command_table.h"

namespace kalto::sim {

// A request as far as it has arrived. Requests carry no length: the command's own layout
// tells when the last byte is in, so the server reads until the layout is satisfied.
struct FramedRequest {
    ParseStatus status = ParseStatus::Incomplete;
    ParsedRequest request;
    std::string problem; // why a malformed request cannot be read
};

FramedRequest frameRequest(std::span<const uint8_t> bytes);

constexpr size_t kMaxRequestSize = 10000000;
constexpr size_t kRequestHeaderSize = 5;

} // namespace kalto::sim

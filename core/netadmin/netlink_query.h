#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace kalto {

// Asks the kernel of this network namespace for a routing-netlink dump (RTM_GETLINK,
// RTM_GETADDR or RTM_GETROUTE, IPv4) and returns all answer messages as received.
// Nothing when the socket, the request or the answer failed.
std::optional<std::vector<uint8_t>> netlinkDump(uint16_t requestType);

} // namespace kalto

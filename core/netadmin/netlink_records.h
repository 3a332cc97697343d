#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kalto {

// What the kernel reports of one network interface (RTM_NEWLINK).
struct KernelLink {
    int index = 0;
    uint16_t hardwareType = 0;      // ARPHRD_*
    uint32_t flags = 0;             // IFF_*
    std::string name;
    std::string kind;               // the link kind of virtual interfaces ("veth", "bridge"), else empty
    std::vector<uint8_t> hardwareAddress;
};

// One IPv4 address of an interface (RTM_NEWADDR).
struct KernelAddress {
    int index = 0;
    uint8_t prefixLength = 0;
    uint32_t address = 0;           // IPv4 word, first octet in the lowest byte
    // The address has no lifetime: set by hand or a static configuration. A DHCP
    // client gives its addresses the lease's lifetime.
    bool permanent = true;
};

// One IPv4 route of the main routing table (RTM_NEWROUTE).
struct KernelRoute {
    uint32_t destination = 0;
    uint8_t prefixLength = 0;
    uint32_t gateway = 0;           // 0: on link
    int outputIndex = 0;
    uint8_t type = 0;               // RTN_*
    uint8_t protocol = 0;           // RTPROT_*: who installed the route
    uint32_t metric = 0;
};

} // namespace kalto

#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kalto {

// The kinds of adapter the host lists, numbered as the adapter tables of the program
// always numbered them; point-to-point links count only when VPN use is allowed.
enum class AdapterKind : int { Ethernet = 6, PointToPoint = 23, Wireless = 71 };

struct AdapterAddress {
    uint32_t address = 0;
    uint32_t mask = 0;
};

// One active host adapter (IPv4 words, first octet in the lowest byte).
struct HostAdapter {
    std::string name;               // the system's name, used to change its settings
    std::string description;
    std::string signature;          // interface index and hardware address
    int index = 0;                  // the kernel's interface index
    std::vector<uint8_t> hardwareAddress; // at most kMaxHardwareAddress bytes
    bool dhcpEnabled = false;
    uint32_t address = 0;           // the first IPv4 address, 0 when it has none
    uint32_t mask = 0;
    uint32_t gateway = 0;
    uint32_t dns = 0;
    AdapterKind kind = AdapterKind::Ethernet;
    std::vector<AdapterAddress> addresses; // every IPv4 address, the first one above

    static constexpr size_t kMaxHardwareAddress = 8;
};

// "Dynamic IP" or "Static IP".
const char* adapterTypeText(const HostAdapter& adapter);
// Two-digit upper-case hex bytes joined by "-".
std::string hardwareAddressText(const std::vector<uint8_t>& bytes);
// The mask of a prefix length as an IPv4 word.
uint32_t maskOfPrefix(uint8_t prefixLength);

} // namespace kalto

#pragma once
#include <cstdint>
#include <span>
#include <vector>
#include "netadmin/netlink_records.h"

namespace kalto {

// Readers of the answers of a routing-netlink dump: a sequence of netlink messages as
// the kernel sends them. Messages of other types are skipped; a message or attribute
// whose length does not fit ends the reading, keeping what was read before it.
std::vector<KernelLink> parseLinkDump(std::span<const uint8_t> bytes);
std::vector<KernelAddress> parseAddressDump(std::span<const uint8_t> bytes);
// IPv4 routes of the main table only, as the host's routing table shows them.
std::vector<KernelRoute> parseRouteDump(std::span<const uint8_t> bytes);

} // namespace kalto

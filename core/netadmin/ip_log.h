#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "netadmin/host_adapter.h"
#include "netadmin/network_snapshot.h"

namespace kalto {

inline constexpr const char* kIpLogName = "Get_IP.LOG";

// The radiometer's DNS name and what it resolved to, when "Use DNS" is set.
struct DnsLookup {
    std::string name;
    std::vector<uint32_t> addresses;
};

// Route types in the numbering the log has always used.
enum class RouteType : int { Other = 1, Invalid = 2, Local = 3, Remote = 4 };
RouteType routeTypeOf(const KernelRoute& route);
const char* routeTypeText(RouteType type);

// The text of "Get_IP.LOG": the adapter enumeration, the routing table, the adapters'
// addresses, the network parameters and the name look-up, each line ending in CR LF.
// Operators and support compare these logs, so the texts never change.
std::string ipLogText(const NetworkSnapshot& snapshot, const std::vector<HostAdapter>& adapters,
                      const std::optional<DnsLookup>& lookup);

} // namespace kalto

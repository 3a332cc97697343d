#pragma once
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>
#include "netadmin/host_adapter.h"
#include "netadmin/ip_log.h"
#include "netadmin/network_snapshot.h"

namespace kalto {

class Files;

// What one discovery is asked to do besides reading the adapters.
struct DiscoveryRequest {
    bool writeLog = false;
    std::string logDirectory;           // LOG/, where "Get_IP.LOG" goes
    std::optional<std::string> dnsName; // set with "Use DNS": the radiometer's name to resolve
};

// The host's active adapters as the program last found them (the adapter table of the
// LAN command layer), refreshed on demand. Any thread.
class HostAdapters {
public:
    // Reads the system, keeps the active adapters (point-to-point links with VPN use),
    // resolves the name and writes the log when asked. Returns the adapters found.
    std::vector<HostAdapter> Get_Current_IP_Settings(const DiscoveryRequest& request, Files& files);

    std::vector<HostAdapter> adapters() const;
    void setVpnAllowed(bool on);
    bool vpnAllowed() const;
    void setSources(SystemSources sources);

private:
    mutable std::mutex mutex_;
    std::vector<HostAdapter> adapters_;
    bool vpnAllowed_ = false;
    SystemSources sources_;
};

// The program's one adapter table.
HostAdapters& hostAdapters();

// The host address to bind to for the radiometer at `destination`: the address of the
// first adapter whose subnet holds the destination, as a cable or a LAN to the
// radiometer gives one; nothing when no adapter is on its subnet (the routed choice then).
std::optional<uint32_t> adapterAddressTowards(const std::vector<HostAdapter>& adapters, uint32_t destination);

} // namespace kalto

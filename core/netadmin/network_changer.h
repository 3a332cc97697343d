#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalto {

// The settings "Apply" gives one host adapter (IPv4 words).
struct AdapterChange {
    std::string name;
    uint32_t address = 0;
    uint32_t mask = 0;
    uint32_t gateway = 0;
    int metric = 1;
};

// The result of a change: on failure an operator message ("line|line|title").
struct ChangeOutcome {
    bool applied = false;
    std::string message;
};

// Changes a host adapter's IPv4 settings through one of the system's tools.
class HostNetworkChanger {
public:
    virtual ~HostNetworkChanger() = default;
    virtual ChangeOutcome apply(const AdapterChange& change) = 0;
};

// The prefix length of a contiguous mask; nothing for a mask with holes.
std::optional<uint8_t> prefixOfMask(uint32_t mask);

// The `ip` calls of a change: the adapter's IPv4 addresses replaced by the new one,
// then the default route through the gateway with the metric. A gateway of 0 or the
// adapter's own address (a peer-to-peer cable) sets no default route: the peer is on
// the link. Empty when the mask has holes.
std::vector<std::vector<std::string>> ipCommandsFor(const AdapterChange& change);

// The `nmcli` calls of a change for the NetworkManager connection `connection` of the
// adapter; an empty name adds a connection of the program's own for the adapter.
// Empty when the mask has holes.
std::vector<std::vector<std::string>> nmcliCommandsFor(const AdapterChange& change, const std::string& connection);

// Reads `nmcli -t -g GENERAL.STATE,GENERAL.CONNECTION device show IF`: the active
// connection's name (possibly empty) when NetworkManager manages the device, nothing
// when it leaves it alone ("10 (unmanaged)") or the answer is not of that form.
std::optional<std::string> nmcliManagedConnection(const std::string& output);

// Whether this process may change the network (CAP_NET_ADMIN, which root holds).
bool mayChangeNetwork();

// Runs `ip`. Without the right to change the network it says so and runs nothing.
class IpCommandChanger final : public HostNetworkChanger {
public:
    ChangeOutcome apply(const AdapterChange& change) override;
};

// Runs `nmcli` on the device's connection, so that NetworkManager keeps the settings
// instead of restoring its own behind the operator's back.
class NmcliChanger final : public HostNetworkChanger {
public:
    explicit NmcliChanger(std::string connection) : connection_(std::move(connection)) {}
    ChangeOutcome apply(const AdapterChange& change) override;

private:
    std::string connection_;
};

// Per adapter: nmcli when NetworkManager manages the adapter, `ip` otherwise.
class SystemNetworkChanger final : public HostNetworkChanger {
public:
    ChangeOutcome apply(const AdapterChange& change) override;
};

} // namespace kalto

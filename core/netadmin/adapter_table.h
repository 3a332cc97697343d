#pragma once
#include <optional>
#include <vector>
#include "netadmin/host_adapter.h"
#include "netadmin/network_snapshot.h"

namespace kalto {

// The kind of adapter a link is, or nothing when the host does not list it (loopback,
// tunnels without VPN use, kinds of no use to reach the radiometer).
std::optional<AdapterKind> adapterKindOf(const KernelLink& link, const InterfaceDetails& details, bool vpnAllowed);

// A link is active when it is up and its carrier is there.
bool linkActive(const KernelLink& link);

// The active adapters of the snapshot in interface-index order: their first IPv4
// address and its mask, the gateway of their default route of lowest metric, the first
// name server, DHCP when the kernel holds their first address with a lease's lifetime.
std::vector<HostAdapter> activeAdapters(const NetworkSnapshot& snapshot, bool vpnAllowed);

} // namespace kalto

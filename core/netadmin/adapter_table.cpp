/*
 * Builds the list of active host network adapters from a kernel snapshot of links, addresses,
 * routes and resolver settings. activeAdapters walks the links in index order and keeps those that
 * adapterKindOf classifies and linkActive passes. It fills each adapter from that link's
 * addresses, its default route and the resolver's first name server. adapter_report also uses
 * hardwareAddressText and adapterTypeText.
 */
#include "netadmin/adapter_table.h"
#include <net/if_arp.h>
#include <net/if.h>
#include <algorithm>
#include "common/cformat.h"

namespace kalto {

namespace {

constexpr const char* kindText(AdapterKind kind) {
    switch (kind) {
    case AdapterKind::Ethernet: return "Ethernet adapter";
    case AdapterKind::Wireless: return "wireless adapter";
    case AdapterKind::PointToPoint: return "point-to-point link";
    }
    // Reached only for a value outside the three named kinds.
    return "";
}

// Hardware types of links without an Ethernet frame that carry IP to one peer.
constexpr uint16_t kPointToPointTypes[] = {ARPHRD_PPP, ARPHRD_NONE, ARPHRD_TUNNEL, ARPHRD_IPGRE, ARPHRD_SIT};

std::string descriptionOf(const KernelLink& link, const InterfaceDetails& details, AdapterKind kind) {
    // The details' driver takes precedence over the link kind: driver "xyz" on an Ethernet link
    // gives "xyz Ethernet adapter". With neither, only the kind text remains.
    const std::string& driver = !details.driver.empty() ? details.driver : link.kind;
    return driver.empty() ? kindText(kind) : driver + " " + kindText(kind);
}

uint32_t gatewayOf(const NetworkSnapshot& snapshot, int index) {
    const KernelRoute* best = nullptr;
    // Only default routes (prefix 0) that have a gateway and leave through this link count. The
    // lowest metric wins, and on a tie the first one found is kept.
    for (const KernelRoute& route : snapshot.routes)
        if (route.prefixLength == 0 && route.gateway != 0 && route.outputIndex == index &&
            (!best || route.metric < best->metric))
            best = &route;
    return best ? best->gateway : 0;
}

} // namespace

const char* adapterTypeText(const HostAdapter& adapter) { return adapter.dhcpEnabled ? "Dynamic IP" : "Static IP"; }

std::string hardwareAddressText(const std::vector<uint8_t>& bytes) {
    std::string text;
    // Bytes {0x00, 0x1A, 0x2B} give "00-1A-2B"; no bytes give an empty text.
    for (size_t i = 0; i < bytes.size(); ++i) text += cformat(i ? "-%02X" : "%02X", bytes[i]);
    return text;
}

uint32_t maskOfPrefix(uint8_t prefixLength) {
    const unsigned bits = std::min<unsigned>(prefixLength, 32);
    // Prefix 0 is handled separately because shifting a 32-bit value by 32 is undefined, and
    // prefixes above 32 are clamped. Prefix 24 gives 0xFFFFFF00 here and 0x00FFFFFF after the
    // swap, so the lowest byte holds the first octet, 255.
    const uint32_t hostOrder = bits == 0 ? 0 : ~uint32_t(0) << (32 - bits);
    // First octet in the lowest byte.
    return (hostOrder >> 24) | ((hostOrder >> 8) & 0xFF00) | ((hostOrder << 8) & 0xFF0000) | (hostOrder << 24);
}

std::optional<AdapterKind> adapterKindOf(const KernelLink& link, const InterfaceDetails& details, bool vpnAllowed) {
    // Loopback links are never adapters. Point-to-point links count only when vpnAllowed; any
    // other link counts only with the Ethernet hardware type, wireless or not.
    if ((link.flags & IFF_LOOPBACK) || link.hardwareType == ARPHRD_LOOPBACK) return std::nullopt;
    const bool pointToPoint = (link.flags & IFF_POINTOPOINT) ||
                              std::ranges::find(kPointToPointTypes, link.hardwareType) != std::end(kPointToPointTypes);
    if (pointToPoint) return vpnAllowed ? std::optional(AdapterKind::PointToPoint) : std::nullopt;
    if (link.hardwareType != ARPHRD_ETHER) return std::nullopt;
    return details.wireless ? AdapterKind::Wireless : AdapterKind::Ethernet;
}

bool linkActive(const KernelLink& link) { return (link.flags & IFF_UP) && (link.flags & IFF_RUNNING); }

std::vector<HostAdapter> activeAdapters(const NetworkSnapshot& snapshot, bool vpnAllowed) {
    std::vector<const KernelLink*> links;
    for (const KernelLink& link : snapshot.links) links.push_back(&link);
    std::ranges::sort(links, {}, &KernelLink::index);

    std::vector<HostAdapter> adapters;
    for (const KernelLink* link : links) {
        const auto found = snapshot.details.find(link->index);
        // A link with no entry in the details map is classified and described with
        // default-constructed details.
        const InterfaceDetails details = found != snapshot.details.end() ? found->second : InterfaceDetails{};
        const auto kind = adapterKindOf(*link, details, vpnAllowed);
        if (!kind || !linkActive(*link)) continue;
        HostAdapter adapter;
        adapter.name = link->name;
        adapter.kind = *kind;
        adapter.index = link->index;
        adapter.description = descriptionOf(*link, details, *kind);
        // The hardware address is cut to HostAdapter::kMaxHardwareAddress bytes. The signature
        // then joins the index and that text, for example "3/00-1A-2B".
        const size_t hardwareLength = std::min(link->hardwareAddress.size(), HostAdapter::kMaxHardwareAddress);
        adapter.hardwareAddress.assign(link->hardwareAddress.begin(), link->hardwareAddress.begin() + hardwareLength);
        adapter.signature = cformat("%d/%s", link->index, hardwareAddressText(adapter.hardwareAddress).c_str());
        bool first = true;
        for (const KernelAddress& address : snapshot.addresses) {
            if (address.index != link->index) continue;
            adapter.addresses.push_back({address.address, maskOfPrefix(address.prefixLength)});
            // DHCP is judged by the link's first address only: an address that is not permanent
            // means a dynamic IP.
            if (first) adapter.dhcpEnabled = !address.permanent;
            first = false;
        }
        if (!adapter.addresses.empty()) {
            adapter.address = adapter.addresses.front().address;
            adapter.mask = adapter.addresses.front().mask;
        }
        adapter.gateway = gatewayOf(snapshot, link->index);
        // Every adapter gets the same DNS server, the resolver's first. With no name server, the
        // field keeps its default.
        if (!snapshot.resolver.nameServers.empty()) adapter.dns = snapshot.resolver.nameServers.front();
        adapters.push_back(std::move(adapter));
    }
    return adapters;
}

} // namespace kalto

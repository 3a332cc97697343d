/*
 * Builds the text of the IP log from a network snapshot, the adapters kept from it and an optional
 * name look-up. A Lines object gathers each line with CR LF. ipLogText calls the section writers
 * in a fixed order: enumeration result, routing table, per-adapter addresses, network parameters,
 * then the look-up. routeTypeOf and routeTypeText turn a kernel route's type into the log's route
 * kinds.
 */
#include "netadmin/ip_log.h"
#include <linux/rtnetlink.h>
#include "common/cformat.h"
#include "common/ipv4.h"

namespace kalto {

namespace {

constexpr const char* kRoutingHeader = "_________________Determine Routing Settings________________";
const std::string kUnderscores(59, '_');
const std::string kDashes(59, '-');

class Lines {
public:
    // Without arguments the format is appended as it stands, so a '%' in it is not treated as a
    // conversion; with arguments it goes through cformat.
    template <typename... Args> void add(const char* format, Args... args) {
        if constexpr (sizeof...(Args) == 0) text_ += format;
        else text_ += cformat(format, args...);
        text_ += "\r\n";
    }
    // For text already built from data, such as a dotted name server, appended without any
    // formatting.
    void add(const std::string& line) { text_ += line + "\r\n"; }
    // Moves the gathered text out, so it is meant as the last call on the object.
    std::string take() { return std::move(text_); }

private:
    std::string text_;
};

std::string dotted(uint32_t word) { return ipv4ToText(word); }

// Seven lines per route of the snapshot, in its order; the mask is rebuilt from the prefix length
// and the age is always 0.
void routingLines(Lines& log, const NetworkSnapshot& snapshot) {
    log.add(kRoutingHeader);
    for (const KernelRoute& route : snapshot.routes) {
        log.add("NextHop: %s", dotted(route.gateway).c_str());
        log.add("Mask: %s", dotted(maskOfPrefix(route.prefixLength)).c_str());
        log.add("IfIndex: %d", route.outputIndex);
        log.add("Type: %s", routeTypeText(routeTypeOf(route)));
        log.add("Protocol: %d", int(route.protocol));
        log.add("Age: %d", 0); // the kernel keeps no age of a route
        log.add("Metric1: %d", static_cast<int>(route.metric));
    }
    log.add(kUnderscores);
}

void adapterLines(Lines& log, const std::vector<HostAdapter>& adapters) {
    for (size_t i = 0; i < adapters.size(); ++i) {
        const HostAdapter& adapter = adapters[i];
        // Adapters are numbered from 1, and each address line carries "(adapter,address)" with
        // both numbers counted from 1.
        const int number = static_cast<int>(i + 1);
        log.add("Active Adapter Found: YES(%d)", number);
        log.add("Adapter Name: %s", adapter.name.c_str());
        log.add("Adapter Descript.: %s", adapter.description.c_str());
        log.add("Adapter Signature: %s", adapter.signature.c_str());
        log.add("Adapter Index: %d", adapter.index);
        for (size_t k = 0; k < adapter.addresses.size(); ++k) {
            const int n = static_cast<int>(k + 1);
            log.add("IP Address (%d,%d): %s", number, n, dotted(adapter.addresses[k].address).c_str());
            log.add("Subnet Mask (%d,%d): %s", number, n, dotted(adapter.addresses[k].mask).c_str());
            // Every address of an adapter shows the adapter's interface index as context and the
            // adapter's one gateway; an adapter without addresses prints only its name lines.
            log.add("IP Context (%d,%d): %d", number, n, adapter.index);
            log.add("Std. Gateway (%d,%d): %s", number, n, dotted(adapter.gateway).c_str());
        }
    }
}

void networkParameterLines(Lines& log, const NetworkSnapshot& snapshot) {
    // The failure line appears only when neither the resolver nor a host name was read; with a
    // host name alone the section still prints, with an empty domain and no servers.
    if (!snapshot.resolverRead && snapshot.hostName.empty()) {
        log.add("Call to GetNetworkParams failed");
    } else {
        log.add("Host Name: %s", snapshot.hostName.c_str());
        log.add("Domain Name: %s", snapshot.resolver.domainName.c_str());
        log.add("DNS Servers:");
        for (uint32_t server : snapshot.resolver.nameServers) log.add(dotted(server));
    }
    log.add(kDashes);
}

void lookupLines(Lines& log, const DnsLookup& lookup) {
    log.add("Trying to Resolve DNS Name...");
    // An empty result is logged as a failure naming the looked-up name, and no SUCCESS line
    // follows.
    if (lookup.addresses.empty()) {
        log.add("Could not resolve DNS address: %s", lookup.name.c_str());
        return;
    }
    for (size_t i = 0; i < lookup.addresses.size(); ++i)
        log.add("Resolved Address %d: %s", static_cast<int>(i + 1), dotted(lookup.addresses[i]).c_str());
    log.add("SUCCESS");
}

} // namespace

RouteType routeTypeOf(const KernelRoute& route) {
    switch (route.type) {
    // A unicast route with a gateway reaches a remote network; without one its destination is on
    // the link.
    case RTN_UNICAST: return route.gateway != 0 ? RouteType::Remote : RouteType::Local;
    // Routes that reject or drop packets count as invalid; every other kernel type, such as local
    // or broadcast, is OTHER.
    case RTN_UNREACHABLE:
    case RTN_BLACKHOLE:
    case RTN_PROHIBIT:
    case RTN_THROW: return RouteType::Invalid;
    default: return RouteType::Other;
    }
}

const char* routeTypeText(RouteType type) {
    switch (type) {
    case RouteType::Remote: return "REMOTE ROUTE";
    case RouteType::Local: return "LOCAL ROUTE";
    case RouteType::Invalid: return "INVALID ROUTE";
    case RouteType::Other: return "OTHER";
    }
    // Reached only by a value outside the enumerators, as from a cast.
    return "OTHER";
}

std::string ipLogText(const NetworkSnapshot& snapshot, const std::vector<HostAdapter>& adapters,
                      const std::optional<DnsLookup>& lookup) {
    Lines log;
    // Both the link read and the address read must have worked, and the same flag gives both
    // enumeration lines.
    const bool enumerated = snapshot.linksRead && snapshot.addressesRead;
    log.add(enumerated ? "GetAdaptersAddresses: SUCCESS" : "GetAdaptersAddresses: FAILED");
    // A summary before the routing section; the per-adapter lines later say YES with each
    // adapter's number.
    log.add(adapters.empty() ? "Active Adapter Found: NO" : "Active Adapter Found: Yes");
    routingLines(log, snapshot);
    log.add(enumerated ? "GetAdaptersInfo: SUCCESS" : "GetAdaptersInfo: FAILED");
    adapterLines(log, adapters);
    networkParameterLines(log, snapshot);
    if (lookup) lookupLines(log, *lookup);
    return log.take();
}

} // namespace kalto

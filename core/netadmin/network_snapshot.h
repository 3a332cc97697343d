#pragma once
#include <map>
#include <string>
#include <vector>
#include "netadmin/netlink_records.h"
#include "netadmin/resolver_conf.h"

namespace kalto {

// What the system's tools tell of an interface beyond the kernel's link record.
struct InterfaceDetails {
    bool wireless = false;          // answers the wireless extensions' name request
    std::string driver;             // the driver's name, empty when it does not say
};

// Everything adapter discovery reads from this computer's network namespace, before
// any choice is made; each part says whether it could be read.
struct NetworkSnapshot {
    bool linksRead = false;
    bool addressesRead = false;
    bool routesRead = false;
    bool resolverRead = false;
    std::vector<KernelLink> links;
    std::vector<KernelAddress> addresses;
    std::vector<KernelRoute> routes;
    std::map<int, InterfaceDetails> details; // by interface index
    ResolverSettings resolver;
    std::string hostName;
};

// Where the resolver configuration is read: the first file that exists. With
// systemd-resolved the host's /etc/resolv.conf names only its local stub, so the
// resolver's own list of upstream servers comes first.
struct SystemSources {
    std::vector<std::string> resolverFiles{"/run/systemd/resolve/resolv.conf", "/etc/resolv.conf"};
};

NetworkSnapshot readNetworkSnapshot(const SystemSources& sources);

} // namespace kalto

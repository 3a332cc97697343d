/*
 * Reads the network state of this namespace in one pass: kernel links, addresses and routes
 * through netlink dumps, wireless and driver details for each interface through ioctl requests,
 * the resolver configuration from the first readable file, and the host name. Each part is read on
 * its own, so a failed dump leaves its list empty and its flag false while the other parts still
 * fill in. Details are looked up only for links the link dump returned, and they are keyed by
 * interface index.
 */
#include "netadmin/network_snapshot.h"
#include <linux/ethtool.h>
#include <linux/rtnetlink.h>
#include <linux/sockios.h>
#include <linux/wireless.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cstring>
#include <fstream>
#include <sstream>
#include "netadmin/netlink_parse.h"
#include "netadmin/netlink_query.h"

namespace kalto {

namespace {

// The interface requests go through any socket of this namespace.
InterfaceDetails detailsOf(int fd, const std::string& name) {
    InterfaceDetails details;
    // The request is zero-initialised, so copying a name shorter than IFNAMSIZ leaves it
    // terminated; names that are longer or empty get default details.
    if (name.empty() || name.size() >= IFNAMSIZ) return details;
    iwreq wireless{};
    std::memcpy(wireless.ifr_name, name.data(), name.size());
    // Only success matters here: an interface that answers the wireless-extensions name request
    // counts as wireless.
    details.wireless = ::ioctl(fd, SIOCGIWNAME, &wireless) == 0;

    ethtool_drvinfo info{};
    info.cmd = ETHTOOL_GDRVINFO;
    ifreq request{};
    std::memcpy(request.ifr_name, name.data(), name.size());
    request.ifr_data = reinterpret_cast<char*>(&info);
    // A full driver field need not be terminated, so strnlen bounds its length.
    if (::ioctl(fd, SIOCETHTOOL, &request) == 0) details.driver = std::string(info.driver, strnlen(info.driver, sizeof info.driver));
    return details;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

} // namespace

NetworkSnapshot readNetworkSnapshot(const SystemSources& sources) {
    NetworkSnapshot snapshot;
    if (const auto bytes = netlinkDump(RTM_GETLINK)) {
        snapshot.links = parseLinkDump(*bytes);
        snapshot.linksRead = true;
    }
    if (const auto bytes = netlinkDump(RTM_GETADDR)) {
        snapshot.addresses = parseAddressDump(*bytes);
        snapshot.addressesRead = true;
    }
    if (const auto bytes = netlinkDump(RTM_GETROUTE)) {
        snapshot.routes = parseRouteDump(*bytes);
        snapshot.routesRead = true;
    }
    // One datagram socket serves every interface request and is closed after the loop.
    if (const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0); fd >= 0) {
        for (const KernelLink& link : snapshot.links) snapshot.details[link.index] = detailsOf(fd, link.name);
        ::close(fd);
    }
    for (const std::string& path : sources.resolverFiles) {
        std::string text;
        // Unreadable files are skipped; the first readable one is parsed and ends the search, so
        // resolverRead stays false only when none could be read.
        if (!readFile(path, text)) continue;
        snapshot.resolver = parseResolverConf(text);
        snapshot.resolverRead = true;
        break;
    }
    char name[256] = {};
    // The buffer is zeroed and one byte is held back, so even a truncated name stays terminated.
    if (::gethostname(name, sizeof name - 1) == 0) snapshot.hostName = name;
    return snapshot;
}

} // namespace kalto
